#pragma once

#include "project/ReadProgress.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QSemaphore>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>

// One load of a document's project on the loading thread. The thread that started it
// keeps away from the store meanwhile; what the loading thread reports reaches it as
// progressed() signals, in order.
class DocumentLoad : public QObject, public ReadProgress
{
    Q_OBJECT

public:
    explicit DocumentLoad(std::function<void(DocumentLoad &)> work, QObject *parent = nullptr);
    // Cancels a load still running and waits for its end.
    ~DocumentLoad() override;

    // Runs the work on the loading thread and returns once it is done. With
    // keepEventLoop the caller's event loop runs meanwhile (a window repaints and
    // answers its Cancel button); else the caller just waits. An exception the work
    // throws (std::bad_alloc) is thrown again here, on the caller's thread: on the
    // loading thread it would end the process.
    void run(bool keepEventLoop);
    // From any thread: the work stops at its next look at isCancelled().
    void cancel() { m_cancelled = true; }
    bool isCancelled() const override { return m_cancelled; }

    // Loading thread: how many (File, language) pairs are about to be read.
    void setFileCount(qsizetype count) { m_fileCount = count; }
    void willReadFile(const File *file, const Language *language) override;
    // Loading thread: every pair is read.
    void didReadAllFiles();

signals:
    void progressed(qsizetype filesRead, qsizetype fileCount, const QString &currentFile);
    // Queued once the work returned.
    void workReturned();

private:
    struct Report
    {
        qsizetype filesRead;
        qsizetype fileCount;
        QString currentFile;
    };
    void report(qsizetype filesRead, const QString &currentFile);
    // Caller's thread: emits every report made since the last delivery, in order.
    void deliverReports();

    std::function<void(DocumentLoad &)> m_work;
    bool m_running = false;
    std::atomic_bool m_returned = false;
    QSemaphore m_workDone;
    std::atomic_bool m_cancelled = false;
    // Set by the loading thread before it releases m_workDone.
    std::exception_ptr m_failure;
    // Touched by the loading thread only.
    qsizetype m_fileCount = 0;
    qsizetype m_filesStarted = 0;
    // Reports wait here until the caller's thread fetches all of them, so that a
    // thousand small files do not wake that thread a thousand times.
    QMutex m_reportsMutex;
    QList<Report> m_reports;
};

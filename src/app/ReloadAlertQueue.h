#pragma once

#include "project/Alert.h"
#include "project/AlertPresenter.h"

#include <QList>
#include <QObject>

class File;
class FileObservingDocument;

// The alerts about files changed by other programs, shown one at a time as sheets (the
// head of the queue is on screen); reloading deletes a file's tokens and reads it again.
class ReloadAlertQueue : public QObject
{
    Q_OBJECT

public:
    enum class Button { DoNotReload = 0, ReloadFromDisk = 1 };

    explicit ReloadAlertQueue(FileObservingDocument &document, QObject *parent = nullptr);

    // The alert for a change of the path, with the name of the File's language whose
    // path it is (file may be nullptr).
    static Alert reloadAlert(const QString &path, const File *file);

    void queueAlert(const Alert &alert, File *file);
    // No question waits for an answer.
    bool isEmpty() const { return m_alerts.isEmpty(); }

private:
    struct Entry
    {
        Alert alert;
        File *file;
    };

    void showAlert();
    void reloadFileSheetDidEnd(const AlertPresenter::Response &response, File *file);
    QList<File *> queuedFiles() const;
    QString applyToAllTitle() const;

    FileObservingDocument &m_document;
    QList<Entry> m_alerts;
};

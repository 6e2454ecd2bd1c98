#pragma once

#include "project/Alert.h"
#include "project/AlertPresenter.h"

#include <QList>
#include <QObject>

class File;
class FileObservingDocument;
class Language;

// The alerts about files changed by other programs, shown one at a time as sheets (the
// head of the queue is on screen); reloading reads the changed file of its language again.
class ReloadAlertQueue : public QObject
{
    Q_OBJECT

public:
    enum class Button { DoNotReload = 0, ReloadFromDisk = 1 };

    explicit ReloadAlertQueue(FileObservingDocument &document, QObject *parent = nullptr);

    // The alert for a change of the path, with the name of the language whose file it is
    // (may be nullptr).
    static Alert reloadAlert(const QString &path, const Language *language);
    // Asks whether to reload the File (may be nullptr) after a change of its path, the
    // file of the language (nullptr: none of its languages, all are read again).
    void queueChange(const QString &path, File *file, Language *language);
    // No question waits for an answer.
    bool isEmpty() const { return m_alerts.isEmpty(); }

private:
    struct Entry
    {
        Alert alert;
        File *file;
        // The File's language whose path changed; nullptr when none matches.
        Language *language;
    };

    void showAlert();
    void reloadFileSheetDidEnd(const AlertPresenter::Response &response, File *file, Language *language);
    QString applyToAllTitle() const;

    FileObservingDocument &m_document;
    QList<Entry> m_alerts;
};

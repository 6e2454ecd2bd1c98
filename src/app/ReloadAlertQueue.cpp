#include "app/ReloadAlertQueue.h"

#include "app/FileObservingDocument.h"
#include "model/File.h"
#include "model/Language.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {
// " (de)" when the path is the File's in the language de; empty when no language matches.
QString languageSuffix(const QString &path, const File *file)
{
    if (!file)
        return {};
    const QString changedPath = QDir::cleanPath(path);
    for (const Language *language : file->languages()) {
        if (file->absolutePathForLanguage(language) == changedPath)
            return ReloadAlertQueue::tr(" (%1)").arg(language->name());
    }
    return {};
}
} // namespace

ReloadAlertQueue::ReloadAlertQueue(FileObservingDocument &document, QObject *parent)
    : QObject(parent), m_document(document)
{ }

Alert ReloadAlertQueue::reloadAlert(const QString &path, const File *file)
{
    Alert alert;
    alert.messageText
        = tr("\"%1\"%2 has been changed on disk.").arg(QFileInfo(path).fileName(), languageSuffix(path, file));
    alert.informativeText = tr("Do you want to reload the file?\n\n(Reloading overwrites any changes you made since "
                               "the last save.)");
    alert.buttonTitles = { tr("Do Not Reload"), tr("Reload from Disk") };
    return alert;
}

void ReloadAlertQueue::queueAlert(const Alert &alert, File *file)
{
    m_alerts.append({ alert, file });
    if (m_alerts.size() == 1) {
        showAlert();
        return;
    }
    // The alert on screen offers its answer for every alert queued behind it.
    Alert &onScreen = m_alerts.first().alert;
    onScreen.suppressionButtonTitle = applyToAllTitle();
    m_document.updateAlertSheet(onScreen);
}

void ReloadAlertQueue::showAlert()
{
    Entry &head = m_alerts.first();
    head.alert.suppressionButtonTitle = m_alerts.size() >= 2 ? applyToAllTitle() : QString();
    // The document may close (and drop the queue) while the sheet is up.
    m_document.beginAlertSheet(
        head.alert, [queue = QPointer(this), file = head.file](const AlertPresenter::Response &response) {
            if (queue)
                queue->reloadFileSheetDidEnd(response, file);
        });
}

void ReloadAlertQueue::reloadFileSheetDidEnd(const AlertPresenter::Response &response, File *file)
{
    const bool applyToAll = !m_alerts.first().alert.suppressionButtonTitle.isEmpty() && response.suppressionChecked;
    if (Button(response.buttonIndex) == Button::ReloadFromDisk) {
        for (File *each : applyToAll ? queuedFiles() : QList<File *> { file }) {
            if (each)
                m_document.reloadFile(each);
        }
    }
    if (applyToAll)
        m_alerts.clear();
    else
        m_alerts.removeFirst();
    if (!m_alerts.isEmpty())
        showAlert();
    else
        m_document.reloadQuestionsAnswered();
}

QList<File *> ReloadAlertQueue::queuedFiles() const
{
    // A File changed in two languages is read again once.
    QList<File *> files;
    for (const Entry &entry : m_alerts) {
        if (!files.contains(entry.file))
            files.append(entry.file);
    }
    return files;
}

QString ReloadAlertQueue::applyToAllTitle() const
{
    return tr("Apply action to all files (%1 more).").arg(m_alerts.size() - 1);
}

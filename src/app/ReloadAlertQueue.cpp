/*
 * Shows reload questions one at a time as sheets on the document; the head of m_alerts is the one
 * on screen. The first queued change is shown at once. Later ones only update the on-screen
 * alert's "apply to all" check box with the count waiting behind it. When the user answers, the
 * head (or every entry, if the box was checked) is reloaded or left as it is and then dropped. The
 * next entry is then shown, or the document is told that every question was answered.
 */
#include "app/ReloadAlertQueue.h"

#include "app/FileObservingDocument.h"
#include "model/File.h"
#include "model/Language.h"

#include <QFileInfo>
#include <QPointer>

ReloadAlertQueue::ReloadAlertQueue(FileObservingDocument &document, QObject *parent)
    : QObject(parent), m_document(document)
{ }

Alert ReloadAlertQueue::reloadAlert(const QString &path, const Language *language)
{
    Alert alert;
    // Without a language, the file name stands alone: "\"Localizable.strings\" has been changed on
    // disk."
    alert.messageText = tr("\"%1\"%2 has been changed on disk.")
                            .arg(QFileInfo(path).fileName(), language ? tr(" (%1)").arg(language->name()) : QString());
    alert.informativeText = tr("Do you want to reload the file?\n\n(Reloading overwrites any changes you made since "
                               "the last save.)");
    // The title order matches Button: index 0 is DoNotReload and index 1 is ReloadFromDisk.
    alert.buttonTitles = { tr("Do Not Reload"), tr("Reload from Disk") };
    return alert;
}

void ReloadAlertQueue::queueChange(const QString &path, File *file, Language *language)
{
    m_alerts.append({ reloadAlert(path, language), file, language });
    // A size of 1 means the queue was empty, so no sheet is on screen yet.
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
    // An alert shown alone gets an empty title, which leaves out the check box. With 3 entries
    // queued, the title reads "(2 more)".
    head.alert.suppressionButtonTitle = m_alerts.size() >= 2 ? applyToAllTitle() : QString();
    // The document may close (and drop the queue) while the sheet is up.
    m_document.beginAlertSheet(head.alert,
        [queue = QPointer(this), file = head.file, language = head.language](const AlertPresenter::Response &response) {
            if (queue)
                queue->reloadFileSheetDidEnd(response, file, language);
        });
}

void ReloadAlertQueue::reloadFileSheetDidEnd(const AlertPresenter::Response &response, File *file, Language *language)
{
    // The check box counts only if it was offered, so a checked state on an alert shown alone is
    // ignored.
    const bool applyToAll = !m_alerts.first().alert.suppressionButtonTitle.isEmpty() && response.suppressionChecked;
    if (Button(response.buttonIndex) == Button::ReloadFromDisk) {
        // A file changed twice is read again once; a change that names no language of
        // the File reads all of them.
        QList<std::pair<File *, Language *>> reloads;
        // Without apply-to-all, only the answered change is reloaded; it is wrapped as a one-entry
        // list with an empty alert.
        for (const Entry &each : applyToAll ? m_alerts : QList<Entry> { { {}, file, language } }) {
            const std::pair reload { each.file, each.language };
            // A null File is skipped. Equal pairs reload once, but (F, nullptr) and (F, de) are
            // distinct and both run.
            if (each.file && !reloads.contains(reload))
                reloads.append(reload);
        }
        for (const auto &[changed, changedLanguage] : std::as_const(reloads))
            m_document.reloadFile(changed, changedLanguage);
    }
    // Changes queued while the sheet was up are in m_alerts too, so apply-to-all also answers
    // them.
    if (applyToAll)
        m_alerts.clear();
    else
        m_alerts.removeFirst();
    if (!m_alerts.isEmpty())
        showAlert();
    else
        m_document.reloadQuestionsAnswered();
}

QString ReloadAlertQueue::applyToAllTitle() const
{
    // Counts the entries behind the head: with 4 queued, the title reads "(3 more)".
    return tr("Apply action to all files (%1 more).").arg(m_alerts.size() - 1);
}

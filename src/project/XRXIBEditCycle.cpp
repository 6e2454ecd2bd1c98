/*
 * Carries a main language's interface file into a File's other languages, either by plain copy
 * (synchronizeXIBWithFile) or by the edit cycle. In the edit cycle, editXIBWithFile writes the
 * File, copies the main file into a private temporary folder, opens it and records the edit state.
 * The sheet's answer then calls editingXIBAlertDidEnd, which runs mergeXIBAtPath and drops the
 * folder, so that state must stay put until the answer comes. Every write into the project goes
 * through replaceLanguageFile. The copy path ends by writing the File's texts back through the
 * controller, and the merge path ends by re-parsing it.
 */
#include "project/XRXIBEditCycle.h"

#include "formats/XRIBToolTask.h"
#include "formats/XRTemporaryFile.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/ProjectDocumentInterface.h"
#include "platform/TextFile.h"
#include "project/AlertPresenter.h"
#include "project/DocumentLog.h"
#include "project/LocalizationDocument.h"
#include "project/XRLocalizationController.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

// The domain text is the controller's class name, not this class's, so every error made here
// carries that domain.
const QString XRXIBEditCycle::ErrorDomain = QStringLiteral("XRLocalizationController");

namespace {

// One MergeFailed error serves every failed copy, whatever the cause: a read, a write or making
// the temporary folder. The target goes in as the error's file path.
Error copyError(const QString &source, const QString &target, const QString &reason)
{
    return Error(XRXIBEditCycle::ErrorDomain, int(XRXIBEditCycle::ErrorCode::MergeFailed),
        { { Error::LocalizedDescriptionKey,
              XRXIBEditCycle::tr("Could not copy %1 to %2: %3").arg(source, target, reason) },
            { Error::FilePathKey, target } });
}

// Copies through the program's reading and writing doors: only a regular file is read,
// and the target is replaced whole, only within the scope. `willWrite` runs once the
// source is read.
bool copyFile(const QString &source, const QString &target, const WriteScope &scope, Error *error,
    const std::function<void()> &willWrite = {})
{
    Error failure;
    const std::optional<QByteArray> content = TextFile::readBytes(source, &failure);
    // willWrite runs only after a successful read, so the document is told to ignore a change only
    // when a write is actually about to happen.
    if (content && willWrite)
        willWrite();
    if (content && TextFile::writeBytes(target, scope, *content, &failure))
        return true;
    // The reason is whatever the failing read or write left in `failure`; after a failed read the
    // write is never tried.
    return Error::set(
        error, copyError(source, target, failure.userInfoValue(Error::LocalizedFailureReasonKey).toString()));
}

} // namespace

XRXIBEditCycle::XRXIBEditCycle(
    XRLocalizationController &controller, LocalizationDocument &document, DocumentLog &log, FileOpener openFile)
    : m_controller(controller), m_document(document), m_log(log), m_openFile(std::move(openFile))
{ }

XRXIBEditCycle::~XRXIBEditCycle() = default;

// An empty language list gives null. Example: {fr, Base, de} gives Base even when fr is primary.
// {fr, de} with primary de gives de, and with primary en gives fr, the first.
Language *XRXIBEditCycle::sourceLanguageOfFile(File *file, ManagedObjectContext *context)
{
    const QList<Language *> &languages = file->languages();
    if (languages.isEmpty())
        return nullptr;
    const auto base
        = std::find_if(languages.begin(), languages.end(), [](const Language *language) { return language->isBase(); });
    if (base != languages.end())
        return *base;
    Language *primary = Language::primaryTranslationLanguageInContext(context);
    return languages.contains(primary) ? primary : languages.constFirst();
}

// The ignore mark is set after the source is read and before the write, so the document skips the
// change this write causes. The write scope comes from the File's own store.
bool XRXIBEditCycle::replaceLanguageFile(File *file, Language *language, const QString &source, Error *error)
{
    // The project's own file: written only inside the project, links resolved.
    return copyFile(source, file->absolutePathForLanguage(language),
        ProjectDocumentInterface::writeScopeOf(file->persistentStoreCoordinator()), error,
        [&] { m_document.ignoreNextChangeOfFile(file, language); });
}

// Stops at the first language whose copy fails; languages replaced before it stay replaced and the
// File is not written. The info line is logged only after every copy succeeded, and it names the
// languages in the File's order.
bool XRXIBEditCycle::copyMainLanguageOver(File *file, Language *mainLanguage, Error *error)
{
    const QString source = file->absolutePathForLanguage(mainLanguage);
    QStringList replaced;
    for (Language *language : file->languages()) {
        if (language == mainLanguage)
            continue;
        if (!replaceLanguageFile(file, language, source, error))
            return false;
        replaced.append(language->name());
    }
    if (!replaced.isEmpty()) {
        const QString message
            = tr("%1 synchronized: the %2 copy replaced those of %3")
                  .arg(QFileInfo(file->path()).fileName(), mainLanguage->name(), replaced.join(QStringLiteral(", ")));
        m_log.logError(Error(ErrorDomain, int(ErrorCode::Synchronized), { { Error::LocalizedDescriptionKey, message } })
                           .setSeverity(Error::Severity::Info)
                           .setSubject({ file, nullptr, nullptr }));
    }
    return m_controller.writeFile(file, error);
}

bool XRXIBEditCycle::synchronizeXIBWithFile(File *file, Language *mainLanguage, Error *error)
{
    const QString source = file->absolutePathForLanguage(mainLanguage);
    // Fails before touching anything when the main language is not one of the File's, or when its
    // file is not a regular file on disk.
    if (!file->languages().contains(mainLanguage) || !QFileInfo(source).isFile()) {
        return Error::set(error,
            Error(ErrorDomain, int(ErrorCode::MergeFailed),
                { { Error::LocalizedDescriptionKey,
                      tr("Could not synchronize %1: %2 does not exist.").arg(file->path(), source) },
                    { Error::FilePathKey, source } }));
    }
    QStringList targets;
    // Only languages whose file already exists are listed, since only those lose layout.
    // copyMainLanguageOver still writes a copy for the languages that have no file.
    for (const Language *language : file->languages()) {
        if (language != mainLanguage && QFile::exists(file->absolutePathForLanguage(language)))
            targets.append(language->name());
    }
    AlertPresenter *presenter = m_document.alertPresenter();
    // When nothing would be lost, or there is no presenter to ask, the copy runs at once and its
    // result is returned.
    if (targets.isEmpty() || !presenter)
        return copyMainLanguageOver(file, mainLanguage, error);
    const QString name = QFileInfo(file->path()).fileName();
    const Alert alert { tr("Replace the translated copies of %1?").arg(name),
        tr("The %1 copy of %2 replaces those of %3. Their texts are written back into it; any other change "
           "made to their layout is lost.")
            .arg(mainLanguage->name(), name, targets.join(QStringLiteral(", "))),
        { tr("Synchronize"), tr("Cancel") }, {} };
    // True here means only that the question was asked; a failure after the answer goes to the
    // log. The lambda holds raw File and Language pointers, so both must outlive the sheet.
    presenter->beginSheet(alert, [this, file, mainLanguage](const AlertPresenter::Response &response) {
        Error copyError;
        if (response.buttonIndex == 0 && !copyMainLanguageOver(file, mainLanguage, &copyError))
            m_log.logError(copyError);
    });
    return true;
}

bool XRXIBEditCycle::editXIBWithFile(File *file, Language *mainLanguage, Error *error)
{
    // The File is written first, so the main language's file on disk holds the current texts
    // before it is copied.
    if (!m_controller.writeFile(file, error))
        return false;
    const QString mainPath = file->absolutePathForLanguage(mainLanguage);
    auto folder = std::make_unique<QTemporaryDir>();
    // Named as the original, so that the editor shows the file's own name.
    const QString temporaryPath = folder->filePath(QFileInfo(mainPath).fileName());
    // The folder's path is used only for the message when the folder could not be made.
    if (!folder->isValid())
        return Error::set(error, copyError(mainPath, temporaryPath, folder->errorString()));
    if (!copyFile(mainPath, temporaryPath, WriteScope::insideFolder(folder->path()), error))
        return false;
    // When no editor opens, the local folder is deleted on return and the earlier edit state is
    // left as it was.
    if (!m_openFile(temporaryPath)) {
        return Error::set(error,
            Error(ErrorDomain, int(ErrorCode::NoEditor),
                { { Error::LocalizedDescriptionKey,
                      tr("No application could open %1 for editing; install an editor for interface files.")
                          .arg(QFileInfo(mainPath).fileName()) },
                    { Error::FilePathKey, mainPath } }));
    }
    // The state is recorded only after the editor opened, because editingXIBAlertDidEnd reads it.
    // A second edit started before the first sheet answers overwrites it, and the move deletes the
    // earlier folder.
    m_currentlyEditedLanguage = mainLanguage;
    m_currentlyEditedFile = file;
    m_temporaryXIBFilePath = temporaryPath;
    m_editingFolder = std::move(folder);
    const Alert alert { tr("Editing XIBs"),
        tr("Please save your XIB in interfacebuilder before pressing continue to automagically merge the XIB files"),
        { tr("Continue"), tr("Cancel") }, {} };
    // Without a presenter no sheet comes, so nothing calls editingXIBAlertDidEnd and the folder
    // stays until the next edit or until this object goes.
    if (AlertPresenter *presenter = m_document.alertPresenter()) {
        presenter->beginSheet(
            alert, [this](const AlertPresenter::Response &response) { editingXIBAlertDidEnd(response.buttonIndex); });
    }
    return true;
}

void XRXIBEditCycle::editingXIBAlertDidEnd(int buttonIndex)
{
    // Index 0 is Continue; any other index only drops the folder.
    if (buttonIndex == 0) {
        Error error;
        if (!mergeXIBAtPath(m_temporaryXIBFilePath, m_currentlyEditedFile, m_currentlyEditedLanguage, &error))
            m_log.logError(error);
    }
    // The copy and its folder go whatever happened: they are ours, not the user's.
    m_editingFolder.reset();
}

bool XRXIBEditCycle::mergeXIBAtPath(const QString &editedPath, File *file, Language *mainLanguage, Error *error)
{
    const std::unique_ptr<XRIBToolTask> tool = XRIBToolTask::task(file);
    // Null means the tool for this File could not be made.
    if (!tool) {
        return Error::set(error,
            Error(ErrorDomain, int(ErrorCode::NoTool),
                { { Error::LocalizedDescriptionKey,
                    tr("The interface-file tool could not be run; check its path in the "
                       "preferences.") } }));
    }
    // The main language's file is replaced in the loop too: every language is merged
    // against the file as it was before the edit.
    const QString mainPath = file->absolutePathForLanguage(mainLanguage);
    // Example: with languages Base and fr, Base's own file is replaced first, so fr must still be
    // merged against this saved copy of Base's old layout.
    const XRTemporaryFile previousCopy(QStringLiteral(".xib"));
    const QString previous = previousCopy.path();
    if (!copyFile(mainPath, previous, WriteScope::insideFolder(previousCopy.folder()), error))
        return false;
    for (Language *language : file->languages()) {
        const QString incremental = file->absolutePathForLanguage(language);
        const XRTemporaryFile output(QStringLiteral(".xib"));
        Error runError;
        // Each run takes the saved old main file as the base, the language's current file as the
        // one to update and the edited copy as the new layout. It writes to a fresh temporary
        // file, so the language's file is replaced only after the run.
        const bool ran = tool->runDirectIBToolWithParameters(
            { QStringLiteral("--previous-file"), previous, QStringLiteral("--incremental-file"), incremental,
                QStringLiteral("--localize-incremental"), QStringLiteral("--write"), output.path(),
                QStringLiteral("--"), editedPath },
            &runError);
        // Any text the tool prints, on either stream, counts as failure even when it ran. A
        // failure stops the loop: languages merged before stay merged and the File is not
        // re-parsed.
        const QString complaint = !ran ? tr("Could not merge changes in XIB with XIB")
                                       : (tool->standardOut() + tool->standardError()).trimmed();
        if (!complaint.isEmpty()) {
            return Error::set(error,
                Error(ErrorDomain, int(ErrorCode::MergeFailed),
                    { { Error::LocalizedDescriptionKey,
                          tr("The change to %1 did not reach %2: %3")
                              .arg(QFileInfo(mainPath).fileName(), incremental, complaint) },
                        { Error::FilePathKey, incremental } }));
        }
        if (!replaceLanguageFile(file, language, output.path(), error))
            return false;
    }
    // The edited copy is removed only after every language merged; in the edit cycle its folder
    // goes in editingXIBAlertDidEnd.
    QFile::remove(editedPath);
    // Re-reads the File, so the model takes in the texts the merge left in each language's file.
    return m_controller.parseFile(file, error);
}

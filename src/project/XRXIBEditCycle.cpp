#include "project/XRXIBEditCycle.h"

#include "formats/XRIBToolTask.h"
#include "formats/XRTemporaryFile.h"
#include "model/File.h"
#include "model/Language.h"
#include "project/AlertPresenter.h"
#include "project/DocumentLog.h"
#include "project/LocalizationDocument.h"
#include "project/XRLocalizationController.h"

#include <QFile>
#include <QFileInfo>

const QString XRXIBEditCycle::ErrorDomain = QStringLiteral("XRLocalizationController");

namespace {

Error copyError(const QString &source, const QString &target, const QString &reason)
{
    return Error(XRXIBEditCycle::ErrorDomain, int(XRXIBEditCycle::ErrorCode::MergeFailed),
        { { Error::LocalizedDescriptionKey,
              XRXIBEditCycle::tr("Could not copy %1 to %2: %3").arg(source, target, reason) },
            { Error::FilePathKey, target } });
}

} // namespace

XRXIBEditCycle::XRXIBEditCycle(
    XRLocalizationController &controller, LocalizationDocument &document, DocumentLog &log, FileOpener openFile)
    : m_controller(controller), m_document(document), m_log(log), m_openFile(std::move(openFile))
{ }

XRXIBEditCycle::~XRXIBEditCycle() = default;

QString XRXIBEditCycle::freeTemporaryPath(const QString &mainPath)
{
    // A dangling link is no free name: the copy would be written where it points.
    const auto taken = [](const QString &candidate) {
        const QFileInfo info(candidate);
        return info.exists() || info.isSymLink();
    };
    QString path = mainPath + QStringLiteral(".verbosaediting.xib");
    for (qint64 number = 1; taken(path); ++number)
        path = mainPath + QStringLiteral(".verbosaediting~%1.xib").arg(number);
    return path;
}

bool XRXIBEditCycle::replaceLanguageFile(File *file, Language *language, const QString &source, Error *error)
{
    const QString target = file->absolutePathForLanguage(language);
    if (QFile::exists(target)) {
        m_document.ignoreNextChangeOfFile(file, language);
        QFile::remove(target);
    }
    m_document.ignoreNextChangeOfFile(file, language);
    QFile copy(source);
    if (!copy.copy(target))
        return Error::set(error, copyError(source, target, copy.errorString()));
    return true;
}

bool XRXIBEditCycle::synchronizeXIBWithFile(File *file, Language *mainLanguage, Error *error)
{
    const QString source = file->absolutePathForLanguage(mainLanguage);
    for (Language *language : file->languages()) {
        if (language != mainLanguage && !replaceLanguageFile(file, language, source, error))
            return false;
    }
    return m_controller.writeFile(file, error);
}

bool XRXIBEditCycle::editXIBWithFile(File *file, Language *mainLanguage, Error *error)
{
    if (!m_controller.writeFile(file, error))
        return false;
    const QString mainPath = file->absolutePathForLanguage(mainLanguage);
    const QString temporaryPath = freeTemporaryPath(mainPath);
    QFile main(mainPath);
    if (!main.copy(temporaryPath))
        return Error::set(error, copyError(mainPath, temporaryPath, main.errorString()));
    m_currentlyEditedLanguage = mainLanguage;
    m_currentlyEditedFile = file;
    m_temporaryXIBFilePath = temporaryPath;
    m_openFile(temporaryPath);
    const Alert alert { tr("Editing XIBs"),
        tr("Please save your XIB in interfacebuilder before pressing continue to automagically merge the XIB files"),
        { tr("Continue"), tr("Cancel") }, {} };
    if (AlertPresenter *presenter = m_document.alertPresenter()) {
        presenter->beginSheet(
            alert, [this](const AlertPresenter::Response &response) { editingXIBAlertDidEnd(response.buttonIndex); });
    }
    return true;
}

void XRXIBEditCycle::editingXIBAlertDidEnd(int buttonIndex)
{
    if (buttonIndex == 0) {
        Error error;
        if (!mergeXIBAtPath(m_temporaryXIBFilePath, m_currentlyEditedFile, m_currentlyEditedLanguage, &error))
            m_log.logError(error);
    }
    // The copy goes whatever happened: it is ours, not the user's.
    if (QFile::exists(m_temporaryXIBFilePath) && !QFile::remove(m_temporaryXIBFilePath)) {
        m_log.logError(Error(ErrorDomain, int(ErrorCode::MergeFailed),
            { { Error::LocalizedDescriptionKey, tr("Could not remove %1.").arg(m_temporaryXIBFilePath) },
                { Error::FilePathKey, m_temporaryXIBFilePath } }));
    }
}

bool XRXIBEditCycle::mergeXIBAtPath(const QString &editedPath, File *file, Language *mainLanguage, Error *error)
{
    const std::unique_ptr<XRIBToolTask> tool = XRIBToolTask::task();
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
    const XRTemporaryFile previousCopy(QStringLiteral(".xib"));
    const QString previous = previousCopy.path();
    if (QFile main(mainPath); !main.copy(previous))
        return Error::set(error, copyError(mainPath, previous, main.errorString()));
    for (Language *language : file->languages()) {
        const QString incremental = file->absolutePathForLanguage(language);
        const XRTemporaryFile output(QStringLiteral(".xib"));
        Error runError;
        const bool ran = tool->runDirectIBToolWithParameters(
            { QStringLiteral("--previous-file"), previous, QStringLiteral("--incremental-file"), incremental,
                QStringLiteral("--localize-incremental"), QStringLiteral("--write"), output.path(),
                QStringLiteral("--"), editedPath },
            &runError);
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
    QFile::remove(editedPath);
    return m_controller.parseFile(file, error);
}

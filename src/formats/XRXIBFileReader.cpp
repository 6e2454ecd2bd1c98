#include "formats/XRXIBFileReader.h"

#include "formats/XRIBToolExtraction.h"
#include "formats/XRIBToolTask.h"
#include "formats/XRTemporaryFile.h"
#include "model/File.h"
#include "model/Language.h"
#include "platform/InputFile.h"
#include "platform/TextFile.h"
#include "platform/XmlEntityGuard.h"

#include <QFile>

std::optional<QString> XRXIBFileReader::contentOfFile(File *file, Language *language, Error *error)
{
    // A file that is missing or unreadable is a read failure with its path, not a
    // failure of the tool.
    const QString path = file->absolutePathForLanguage(language);
    QFile interfaceFile;
    QString reason;
    if (!InputFile::open(interfaceFile, path, reason)) {
        Error::set(error,
            readError(file, language,
                Error(TextFile::ErrorDomain, int(TextFile::ErrorCode::ReadFailed),
                    { { Error::FilePathKey, path }, { Error::LocalizedFailureReasonKey, reason } })));
        return std::nullopt;
    }
    // Whatever tool "ibtoolPath" names never sees a file that declares entities.
    if (const std::optional<XmlEntityGuard::Refusal> refusal = XmlEntityGuard::checkProlog(&interfaceFile)) {
        Error::set(error,
            Error(XRIBToolTask::ErrorDomain, int(ErrorCode::ExtractionFailed),
                { { Error::FilePathKey, path },
                    { Error::LocalizedDescriptionKey,
                        tr("Could not extract strings from %1, line %2, column %3: %4")
                            .arg(file->relativePathForLanguage(language))
                            .arg(refusal->line)
                            .arg(refusal->column)
                            .arg(refusal->reason) } }));
        return std::nullopt;
    }
    interfaceFile.close();

    if (const XRIBToolExtraction::Extracted *extracted
        = m_extraction ? m_extraction->extractedForPath(path) : nullptr) {
        if (extracted->text)
            return extracted->text;
        Error::set(error,
            generateErrorForFile(
                file, language, extracted->standardError, extracted->standardOut, extracted->runError));
        return std::nullopt;
    }
    const XRTemporaryFile stringsFile(QStringLiteral(".strings"));
    std::unique_ptr<XRIBToolTask> task = XRIBToolTask::task(file);
    // The tool's messages of a run that wrote the strings file are not reported. "--" ends
    // the options: no file name is ever read as one.
    Error runError;
    if (task
        && task->runIBToolWithParameters(
            { QStringLiteral("--generate-strings-file"), stringsFile.path(), QStringLiteral("--"), path }, &runError)) {
        if (std::optional<TextFile> strings = TextFile::read(stringsFile.path()))
            return strings->text();
    }
    Error::set(error, generateErrorForFile(file, language, task.get(), runError));
    return std::nullopt;
}

Error XRXIBFileReader::generateErrorForFile(
    const File *file, const Language *language, const XRIBToolTask *ibtoolTask, const Error &runError)
{
    return generateErrorForFile(file, language, ibtoolTask ? ibtoolTask->standardError() : QString(),
        ibtoolTask ? ibtoolTask->standardOut() : QString(), runError);
}

Error XRXIBFileReader::generateErrorForFile(const File *file, const Language *language, QString standardError,
    const QString &standardOut, const Error &runError)
{
    // A tool that was stopped or did not start says nothing itself.
    if (runError.code() == int(XRIBToolTask::ErrorCode::ToolDidNotRun))
        standardError += runError.localizedDescription();
    // The file's real place: a file outside any language folder has no ".lproj" part.
    const QString description = tr("Could not extract strings from %1 with ibtool: %2 %3")
                                    .arg(file->relativePathForLanguage(language), standardError, standardOut);
    return Error(XRIBToolTask::ErrorDomain, int(ErrorCode::ExtractionFailed),
        { { Error::LocalizedDescriptionKey, description } });
}

#include "formats/XRXIBFileReader.h"

#include "formats/XRIBToolTask.h"
#include "formats/XRTemporaryFile.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "platform/TextFile.h"

std::optional<QString> XRXIBFileReader::contentOfFile(File *file, Language *language, Error *error)
{
    const XRTemporaryFile stringsFile(QStringLiteral(".strings"));
    std::unique_ptr<XRIBToolTask> task = XRIBToolTask::task();
    // The tool's messages of a run that wrote the strings file are not reported.
    if (task
        && task->runIBToolWithParameters({ QStringLiteral("--generate-strings-file"), stringsFile.path(),
            file->absolutePathForLanguage(language) })) {
        if (std::optional<TextFile> strings = TextFile::read(stringsFile.path()))
            return strings->text();
    }
    Error::set(error, generateErrorForFile(file, language, task.get()));
    return std::nullopt;
}

Error XRXIBFileReader::generateErrorForFile(const File *file, const Language *language, const XRIBToolTask *ibtoolTask)
{
    const QString directory = file->localizedDirectory() ? file->localizedDirectory()->relativePath() : QString();
    const QString standardError = ibtoolTask ? ibtoolTask->standardError() : QString();
    const QString standardOut = ibtoolTask ? ibtoolTask->standardOut() : QString();
    const QString description = tr("Could not extract strings from %1/%2.lproj/%3 with ibtool: %4 %5")
                                    .arg(directory, language->name(), file->path(), standardError, standardOut);
    return Error(XRIBToolTask::ErrorDomain, int(ErrorCode::ExtractionFailed),
        { { Error::LocalizedDescriptionKey, description } });
}

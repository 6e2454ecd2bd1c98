#include "app/DerevireduvuZurevaStringsDocument.h"

#include "formats/XRTranslationStringsFileWriter.h"
#include "model/Language.h"
#include "project/XRLocalizationController.h"

#include <QFileInfo>
#include <QUrl>

bool DerevireduvuZurevaStringsDocument::saveToURL(const QUrl &url, Error *error)
{
    if (!QFileInfo::exists(projectDirectoryPath()))
        return DerevireduvuZurevaTranslationDocument::saveToURL(url, error);
    return localizationController().writeStringsDocument(projectDirectoryPath(), url.toLocalFile(), error);
}

bool DerevireduvuZurevaStringsDocument::readTranslationFile(const QString &path, Error *error)
{
    const bool read = localizationController().parseStringsFileWithPath(path, error);
    // The primary language's blocks come first when saving, the others by name.
    Language::reorderLanguagesInContext(managedObjectContext());
    return read;
}

QString DerevireduvuZurevaStringsDocument::parseErrorDescription() const
{
    return tr("Error parsing translation file.");
}

QString DerevireduvuZurevaStringsDocument::contentForFiles(
    const QList<File *> &files, const QList<Language *> &languages) const
{
    XRTranslationStringsFileWriter writer;
    QString content;
    for (Language *language : languages)
        content += writer.contentForFiles(files, nullptr, language, XRStringsFileWriter::ExportType::All);
    return content;
}

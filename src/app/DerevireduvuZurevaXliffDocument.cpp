#include "app/DerevireduvuZurevaXliffDocument.h"

#include "formats/XRStringsFileWriter.h"
#include "formats/XliffFileWriter.h"
#include "project/XRLocalizationController.h"

bool DerevireduvuZurevaXliffDocument::readTranslationFile(const QString &path, Error *error)
{
    // The reader numbers the languages as it meets them, the source language first.
    return localizationController().parseXliffFileWithPath(path, error);
}

QString DerevireduvuZurevaXliffDocument::parseErrorDescription() const
{
    return tr("Error parsing XLIFF file.");
}

QString DerevireduvuZurevaXliffDocument::contentForFiles(
    const QList<File *> &files, const QList<Language *> &languages) const
{
    const Language *source = languages.isEmpty() ? nullptr : languages.first();
    const Language *target = languages.size() == 2 ? languages.last() : nullptr;
    return XliffFileWriter().contentForFiles(files, source, target, int(XRStringsFileWriter::ExportType::All));
}

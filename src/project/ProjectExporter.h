#pragma once

#include "platform/Error.h"

#include <QList>
#include <QString>

class File;
class Language;
class ManagedObjectContext;

// Writes files for translators out of a project: what the user chose on the export page
// (for a file or a translation service) or, for the benchmarks, the whole project.
class ProjectExporter
{
public:
    enum class Format { TranslationStrings, Xliff };

    // What to export. The export type takes XRStringsFileWriter::ExportType's tags
    // (1 missing, 2 translated, else all).
    struct Choices
    {
        Format format = Format::Xliff;
        QList<File *> files;
        // A translation .strings export without a source language has no source blocks.
        Language *sourceLanguage = nullptr;
        Language *targetLanguage = nullptr;
        int exportType = 0;
    };

    // The export's text; warnings gets what the writer left out (characters XML cannot
    // carry), one per key.
    static QString content(const Choices &choices, QList<Error> *warnings = nullptr);
    // Writes the text atomically in UTF-8, making its folder; the user chose the path.
    static bool write(const QString &path, const QString &content, Error *error = nullptr);

    // The files and bytes a whole-project export wrote, and what went wrong.
    struct Result
    {
        qint64 files = 0;
        qint64 bytes = 0;
        QString error;
        QList<Error> warnings;
    };
    // FOLDER/<language>.xliff for every language that can be a target other than the
    // primary one, holding every file with the primary language as source. Stops at the
    // first file that cannot be written.
    static Result exportXliff(ManagedObjectContext *context, const QString &folder);
    // One translation .strings file holding every file in every language, block by block.
    static Result exportTranslationStrings(ManagedObjectContext *context, const QString &path);

private:
    static bool write(const QString &path, const QString &content, Result &result);
};

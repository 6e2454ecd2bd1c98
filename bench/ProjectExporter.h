#pragma once

#include "platform/Error.h"

#include <QList>
#include <QString>

class ManagedObjectContext;

// Exports a whole open project through the real writers, as files for translators.
class ProjectExporter
{
public:
    struct Result
    {
        qint64 files = 0;
        qint64 bytes = 0;
        QString error;
        // What the writers left out, for the document's log.
        QList<Error> warnings;
    };

    // As the Export command does for each target: OUT/<language>.xliff for every
    // language other than the primary one, holding every file with the primary
    // language as source. Stops at the first file that cannot be written.
    static Result exportXliff(ManagedObjectContext *context, const QString &folder);
    // One translation .strings file holding every file in every language, block by
    // block, as a translation .strings document saves.
    static Result exportTranslationStrings(ManagedObjectContext *context, const QString &path);

private:
    // Writes the text atomically in UTF-8, making its folder, and counts it into the result.
    static bool write(const QString &path, const QString &text, Result &result);
};

#pragma once

#include <QString>

class ManagedObjectContext;

// Exports a whole project as the Export command would for each target: one XLIFF file
// per language other than the primary one, holding every file with the primary
// language as source.
class XliffProjectExporter
{
public:
    struct Result
    {
        qint64 files = 0;
        qint64 bytes = 0;
        QString error;
    };

    // Writes OUT/<language>.xliff in UTF-8; stops at the first file that cannot be written.
    static Result exportProject(ManagedObjectContext *context, const QString &folder);
};

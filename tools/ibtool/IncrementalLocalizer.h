#pragma once

#include <QString>

// Carries the texts of an old localized interface document into a new base document
// wherever the base text did not change; new and changed base texts stay as they are.
class IncrementalLocalizer
{
public:
    static bool localize(const QString &previousBasePath, const QString &localizedPath, const QString &newBasePath,
        const QString &outputPath, QString *error);
};

#pragma once

#include <QString>

// Path arithmetic shared by the model and the file formats.
class PathUtilities
{
public:
    // `path` relative to the directory `baseDirPath`, component by component, with
    // ".." for every base component left over; a leading tilde is expanded in both.
    // The empty string when nothing is left (the same path). /a/b/c from /a/d: ../b/c.
    static QString relativePathFromBaseDirPath(const QString &path, const QString &baseDirPath);
    // A leading "~" or "~/" becomes the home directory.
    static QString expandingTildeInPath(const QString &path);
    // `path` and `component` joined by one slash; `path` alone for an empty component.
    static QString appendingPathComponent(const QString &path, const QString &component);
};

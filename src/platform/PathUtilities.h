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

    // Whether a path named inside a file stays below the folder it is relative to:
    // neither absolute nor climbing out with "..", once normalised.
    static bool staysInsideFolder(const QString &relativePath);
    // Whether `path`, with every link resolved (dangling ones too, which a write would
    // follow), is `folder` itself or lies below it. Parts that do not exist yet count as
    // plain names.
    static bool isInsideFolder(const QString &path, const QString &folder);
    // The canonical form of `path` where parts of it may not exist yet; empty when a
    // link cannot be resolved.
    static QString canonicalPathAllowingMissing(const QString &path);
};

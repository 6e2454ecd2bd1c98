#pragma once

#include <QString>

// Path arithmetic on plain path strings, as the project scanners and writers need it.
namespace PathText {

// `path` relative to the directory `baseDirPath`: /a/b/c relative to /a/d is ../b/c.
// A leading tilde stands for the home folder; empty components (doubled or trailing
// slashes) are ignored; the same path gives the empty string.
QString relativePathFromBaseDirPath(const QString &path, const QString &baseDirPath);

} // namespace PathText

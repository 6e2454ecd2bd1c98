/*
 * Computes one path relative to another on strings alone, without touching the file system: both
 * paths are split into components, their shared leading components are dropped, and each base
 * component left over becomes "..".
 */
#include "formats/PathText.h"

#include <QDir>
#include <QStringList>

namespace {

QString expandingTilde(const QString &path)
{
    // Only "~" alone or followed by a slash is expanded; "~name/x" stays as it is.
    if (path == u"~" || path.startsWith(u"~/"))
        return QDir::homePath() + path.sliced(1);
    return path;
}

// The components of a path; an absolute path starts with the component "/".
QStringList pathComponents(const QString &path)
{
    const QString expanded = expandingTilde(path);
    QStringList components = expanded.split(u'/', Qt::SkipEmptyParts);
    if (expanded.startsWith(u'/'))
        components.prepend(QStringLiteral("/"));
    return components;
}

} // namespace

namespace PathText {

QString relativePathFromBaseDirPath(const QString &path, const QString &baseDirPath)
{
    const QStringList components = pathComponents(path);
    const QStringList baseComponents = pathComponents(baseDirPath);
    qsizetype common = 0;
    // Example: for path /a and base /a/b/c, the components are ["/","a"] and ["/","a","b","c"],
    // common becomes 2, and the result is "../..".
    while (common < components.size() && common < baseComponents.size() && components[common] == baseComponents[common])
        ++common;

    QStringList relative;
    for (qsizetype i = common; i < baseComponents.size(); ++i)
        relative.append(QStringLiteral(".."));
    relative.append(components.sliced(common));
    // Joining a leading "/" would give "//a/b" for /a/b against an empty base.
    if (!relative.isEmpty() && relative.first() == u"/")
        return u'/' + relative.sliced(1).join(u'/');
    return relative.join(u'/');
}

} // namespace PathText

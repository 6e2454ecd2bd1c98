/*
 * Does string arithmetic on slash-separated paths (tilde expansion, joining, relative paths) and
 * two containment checks; the second check uses the file system to resolve links and then compares
 * canonical paths.
 */
#include "platform/PathUtilities.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

QString PathUtilities::expandingTildeInPath(const QString &path)
{
    // Only a bare "~" or a "~/" prefix is expanded; "~user" comes back unchanged.
    if (path == QLatin1String("~"))
        return QDir::homePath();
    if (path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

QString PathUtilities::relativePathFromBaseDirPath(const QString &path, const QString &baseDirPath)
{
    // Components as the platform splits them: a leading "/" is a component of its own,
    // empty components (doubled or trailing slashes) are dropped.
    const auto components = [](const QString &text) {
        QStringList result;
        if (text.startsWith(QLatin1Char('/')))
            result.append(QStringLiteral("/"));
        for (const QString &part : text.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            result.append(part);
        return result;
    };
    QStringList target = components(expandingTildeInPath(path));
    QStringList base = components(expandingTildeInPath(baseDirPath));
    // Drops the shared leading components: /a/b/c against /a/d shares "/" and "a", which leaves
    // target [b, c] and base [d].
    while (!target.isEmpty() && !base.isEmpty() && target.first() == base.first()) {
        target.removeFirst();
        base.removeFirst();
    }
    // One ".." for each leftover base component, then the target: [d] and [b, c] give "../b/c".
    QStringList result(base.size(), QStringLiteral(".."));
    result.append(target);
    // A leftover root component (absolute path against a relative base) would otherwise join as
    // "//x".
    if (!result.isEmpty() && result.first() == QLatin1String("/"))
        return QLatin1Char('/') + result.mid(1).join(QLatin1Char('/'));
    return result.join(QLatin1Char('/'));
}

QString PathUtilities::appendingPathComponent(const QString &path, const QString &component)
{
    if (component.isEmpty())
        return path;
    if (path.isEmpty())
        return component;
    QString result = path;
    // Trailing slashes are stripped but a lone "/" is kept, so "/" plus "a" gives "/a" and "a//"
    // plus "b" gives "a/b".
    while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result + component;
}

bool PathUtilities::staysInsideFolder(const QString &relativePath)
{
    if (QDir::isAbsolutePath(relativePath))
        return false;
    const QString clean = QDir::cleanPath(relativePath);
    // cleanPath folds "a/../.." to "..", so the climb shows only after normalising; "a/../b" stays
    // inside.
    return clean != QLatin1String("..") && !clean.startsWith(QLatin1String("../"));
}

QString PathUtilities::canonicalPathAllowingMissing(const QString &path)
{
    // As many links as the system itself follows before it gives up.
    constexpr int MaximumLinks = 40;
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    int links = 0;
    for (;;) {
        const QFileInfo info(existing);
        // canonicalFilePath is empty for a dangling link, so the link is followed by hand; the
        // count ends a cycle of links.
        if (info.isSymLink() && !info.exists()) {
            if (++links > MaximumLinks)
                return {};
            existing = QDir::cleanPath(info.symLinkTarget());
            continue;
        }
        const QString canonical = info.canonicalFilePath();
        // The deepest resolvable part is made canonical and the missing names are added back
        // unchanged: if /d links to /e and /d/x is missing, /d/x gives /e/x.
        if (!canonical.isEmpty())
            return appendingPathComponent(canonical, missing.join(QLatin1Char('/')));
        const QString parent = info.path();
        // The parent of the root is the root itself: nothing resolved, so the result is empty.
        if (parent == existing)
            return {};
        missing.prepend(info.fileName());
        existing = parent;
    }
}

bool PathUtilities::isInsideFolder(const QString &path, const QString &folder)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = canonicalPathAllowingMissing(path);
    if (canonicalFolder.isEmpty() || canonicalPath.isEmpty())
        return false;
    // Everything lies under "/"; below, the added slash keeps /ab from counting as inside /a.
    if (canonicalPath == canonicalFolder || canonicalFolder == QLatin1String("/"))
        return true;
    return canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'));
}

#include "platform/PathUtilities.h"

#include <QDir>
#include <QStringList>

QString PathUtilities::expandingTildeInPath(const QString &path)
{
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
    while (!target.isEmpty() && !base.isEmpty() && target.first() == base.first()) {
        target.removeFirst();
        base.removeFirst();
    }
    QStringList result(base.size(), QStringLiteral(".."));
    result.append(target);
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
    while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result + component;
}

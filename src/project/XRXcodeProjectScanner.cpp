/*
 * Reads project.pbxproj as a property list, finds the root object's main group and walks group
 * children recursively. Each file reference becomes an absolute path, built from its sourceTree
 * and the enclosing group's path. sourceFiles also records the root's developmentRegion and
 * knownRegions. One set of expanded group ids is shared by the whole walk, and a depth counter
 * bounds the recursion.
 */
#include "project/XRXcodeProjectScanner.h"

#include "platform/PropertyList.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString IsaKey = QStringLiteral("isa");
const QString ChildrenKey = QStringLiteral("children");
const QString PathKey = QStringLiteral("path");
const QString SourceTreeKey = QStringLiteral("sourceTree");
constexpr int MaximumGroupDepth = 256;

// An empty component adds nothing: ("/p/App", "") gives "/p/App", and ("/p/App", "../Shared/a.m")
// gives "/p/Shared/a.m" after cleanPath.
QString joinedPath(const QString &base, const QString &component)
{
    return component.isEmpty() ? QDir::cleanPath(base) : QDir::cleanPath(base + u'/' + component);
}
} // namespace

// For "/p/App.xcodeproj/", cleanPath drops the trailing slash and the project folder becomes "/p";
// the .xcodeproj path itself is kept as given.
XRXcodeProjectScanner::XRXcodeProjectScanner(const QString &xcodeProjectPath)
    : XRProjectDirectoryScanner(QFileInfo(QDir::cleanPath(xcodeProjectPath)).path())
{
    setXcodeProjectPath(xcodeProjectPath);
}

QStringList XRXcodeProjectScanner::sourceFiles(Error *error)
{
    Error readError;
    const QVariantMap project
        = PropertyList::readFile(xcodeProjectPath() + QStringLiteral("/project.pbxproj"), &readError).toMap();
    // Only the read error is checked. A readable file that lacks these keys gives empty maps, and
    // so an empty list with no error.
    if (!readError.isNull()) {
        Error::set(error, readError);
        return {};
    }
    const QVariantMap objects = project.value(QStringLiteral("objects")).toMap();
    const QVariantMap root = objects.value(project.value(QStringLiteral("rootObject")).toString()).toMap();
    m_developmentRegion = root.value(QStringLiteral("developmentRegion")).toString();
    m_knownRegions = root.value(QStringLiteral("knownRegions")).toStringList();
    const QString mainGroupId = root.value(QStringLiteral("mainGroup")).toString();
    // The main group starts out marked, so a child that names it is not walked again.
    QSet<QString> expandedGroups { mainGroupId };
    return sourceFileChildrenOfGroup(
        objects.value(mainGroupId).toMap(), projectDirectoryPath(), objects, expandedGroups);
}

QStringList XRXcodeProjectScanner::sourceFileChildrenOfGroup(const QVariantMap &group, const QString &groupPath,
    const QVariantMap &objects, QSet<QString> &expandedGroups, int depth) const
{
    if (depth > MaximumGroupDepth) {
        qWarning("error groups nested too deep below: %s", qPrintable(groupPath));
        return {};
    }
    QStringList paths;
    const QVariantList children = group.value(ChildrenKey).toList();
    for (const QVariant &childId : children) {
        const auto found = objects.constFind(childId.toString());
        if (found == objects.constEnd()) {
            qWarning("error missing child: %s", qPrintable(childId.toString()));
            // The parent's recursive call simply appends the empty list, so only this group's
            // files are lost.
            return {};
        }
        const QVariantMap child = found->toMap();
        const QString isa = child.value(IsaKey).toString();
        const QString path = childPathForChildDictionary(child, groupPath);
        if (isa == QLatin1String("PBXFileReference")) {
            // The lookup is a plain set lookup: an empty set admits nothing here, and "View.XIB"
            // has suffix "XIB", which misses a lower-case entry.
            if (validFileTypes().contains(QFileInfo(path).suffix()))
                paths.append(path);
        } else if (isa == QLatin1String("PBXGroup") || isa == QLatin1String("PBXVariantGroup")) {
            // A group reached twice is listed only under its first parent, with that parent's
            // path.
            if (!expandedGroups.contains(found.key())) {
                expandedGroups.insert(found.key());
                paths += sourceFileChildrenOfGroup(child, path, objects, expandedGroups, depth + 1);
            }
        }
    }
    return paths;
}

QString XRXcodeProjectScanner::childPathForChildDictionary(const QVariantMap &child, const QString &groupPath) const
{
    const QString sourceTree = child.value(SourceTreeKey).toString();
    const QString path = child.value(PathKey).toString();
    // <absolute> ignores the group, and SOURCE_ROOT is relative to the folder that holds the
    // .xcodeproj. Any other tree, including <group>, is taken relative to the enclosing group's
    // path.
    if (sourceTree == QLatin1String("<absolute>"))
        return QDir::cleanPath(path);
    if (sourceTree == QLatin1String("SOURCE_ROOT"))
        return joinedPath(projectDirectoryPath(), path);
    // A group with only a name (no path) adds no folder.
    return joinedPath(groupPath, path);
}

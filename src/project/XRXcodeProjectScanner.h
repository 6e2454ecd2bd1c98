#pragma once

#include "project/XRProjectDirectoryScanner.h"

#include <QSet>
#include <QStringList>
#include <QVariantMap>

// Lists the files of an Xcode project from its project.pbxproj (group by group, in the
// project's order) so that they can be registered like the files of a folder walk.
class XRXcodeProjectScanner : public XRProjectDirectoryScanner
{
public:
    // The project folder is the folder that holds the .xcodeproj.
    explicit XRXcodeProjectScanner(const QString &xcodeProjectPath);

    // Standardized absolute paths of the project's files whose extension is a valid file
    // type; empty when the project file is unreadable or malformed (the error says why),
    // or when its main group lists an object the project does not define.
    QStringList sourceFiles(Error *error = nullptr);
    // The project's "developmentRegion" and "knownRegions", as the last sourceFiles() read them.
    const QString &developmentRegion() const { return m_developmentRegion; }
    const QStringList &knownRegions() const { return m_knownRegions; }

private:
    // Paths below one group. A child the project does not define drops the whole
    // group's list (the enclosing group goes on); each group is expanded once, so a
    // project whose groups form a cycle still ends; groups nested deeper than any real
    // project are not expanded, so that a hostile file cannot exhaust the stack.
    QStringList sourceFileChildrenOfGroup(const QVariantMap &group, const QString &groupPath,
        const QVariantMap &objects, QSet<QString> &expandedGroups, int depth = 0) const;
    QString childPathForChildDictionary(const QVariantMap &child, const QString &groupPath) const;

    QString m_developmentRegion;
    QStringList m_knownRegions;
};

#pragma once

#include <QString>
#include <QStringList>

// Builds the text of a minimal project.pbxproj (old-style property list) whose app
// group holds one variant group per .strings file with a reference per language, and
// the source files.
class XcodeProjectFileWriter
{
public:
    // Source paths are relative to the app group's folder.
    XcodeProjectFileWriter(QString groupPath, QStringList fileNames, QStringList languages, QStringList sourcePaths);

    QString text() const;

private:
    QString nextIdentifier() const;

    QString m_groupPath;
    QStringList m_fileNames;
    QStringList m_languages;
    QStringList m_sourcePaths;
    mutable quint64 m_lastIdentifier = 0;
};

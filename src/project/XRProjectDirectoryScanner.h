#pragma once

#include "platform/Error.h"
#include "project/LikePatternMatcher.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

class Language;
class LocalizedDirectory;
class ManagedObjectContext;

// Walks a project folder and registers every localizable file it finds as a File with
// its Languages and LocalizedDirectory in the document's object context.
class XRProjectDirectoryScanner
{
public:
    explicit XRProjectDirectoryScanner(const QString &projectDirectoryPath = {});
    virtual ~XRProjectDirectoryScanner() = default;

    // Registers what the walk finds; false with an error when the walk was cut short
    // (what was registered until then stays).
    bool scanProjectDirectory(Error *error = nullptr);
    // Whether the absolute path matches a pattern of the "globalIgnoreList" setting.
    bool ignoreFilePath(const QString &path) const;
    // Registers one absolute path when it is a localizable file.
    void processFilePath(const QString &path);
    // `filePath` is relative to the language folder, `directoryPath` the absolute folder
    // that holds the language folders.
    void addFile(const QString &filePath, const QString &directoryPath, const QString &languageName);

    const QString &projectDirectoryPath() const { return m_projectDirectoryPath; }
    void setProjectDirectoryPath(const QString &path) { m_projectDirectoryPath = path; }
    ManagedObjectContext *context() const { return m_context; }
    void setContext(ManagedObjectContext *context) { m_context = context; }
    // Lower-case extensions without the dot; empty lets every file through.
    const QSet<QString> &validFileTypes() const { return m_validFileTypes; }
    void setValidFileTypes(const QSet<QString> &types) { m_validFileTypes = types; }
    // The first .xcodeproj met by the walk.
    const QString &xcodeProjectPath() const { return m_xcodeProjectPath; }
    void setXcodeProjectPath(const QString &path) { m_xcodeProjectPath = path; }
    bool multipleProjectsFound() const { return m_multipleProjectsFound; }

private:
    bool isValidFileType(QStringView extension) const;
    void addNotLocalizedFile(const QString &path);
    // Found or added; a project's thousand files look each of its languages and
    // folders up in the store once.
    Language *languageWithName(const QString &name);
    LocalizedDirectory *directoryWithPath(const QString &path);

    QString m_projectDirectoryPath;
    ManagedObjectContext *m_context = nullptr;
    QSet<QString> m_validFileTypes;
    QString m_xcodeProjectPath;
    bool m_multipleProjectsFound = false;
    // Compiled from the setting on first use; a scanner lives for one scan.
    mutable std::optional<LikePatternMatcher> m_ignoreList;
    QHash<QString, Language *> m_languagesByName;
    QHash<QString, LocalizedDirectory *> m_directoriesByPath;
};

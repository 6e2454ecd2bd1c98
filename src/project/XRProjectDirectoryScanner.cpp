/*
 * Walks the project folder recursively and turns each file into File, Language and
 * LocalizedDirectory objects in the context, skipping paths that match the ignore list. A file
 * below a folder ending in .lproj takes that folder's name as its language, with the path split
 * there into directory and file. Any other file goes under a "not localized" language. Languages
 * and directories are cached by name and path, and languages are reordered once the walk ends. The
 * first .xcodeproj found is remembered, and any later one only raises a flag.
 */
#include "project/XRProjectDirectoryScanner.h"

#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "platform/Exception.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>

namespace {
const QString GlobalIgnoreListKey = QStringLiteral("globalIgnoreList");
const QString IgnorePatternKey = QStringLiteral("path");
const QString LanguageFolderExtension = QStringLiteral("lproj");
const QString XcodeProjectExtension = QStringLiteral("xcodeproj");

// The text after the last dot of the last path component; empty when there is none.
QStringView pathExtension(QStringView path)
{
    // Example: "Main.strings" gives "strings", while "en.lproj/Main" gives nothing, because its
    // last dot lies before the last slash.
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > slash ? path.mid(dot + 1) : QStringView();
}

// Entries are dictionaries with the pattern under "path"; plain strings are taken as
// the pattern itself.
QStringList ignorePatterns()
{
    QStringList patterns;
    const QVariantList entries = UserDefaults::standardUserDefaults().objectForKey(GlobalIgnoreListKey).toList();
    for (const QVariant &entry : entries) {
        const QString pattern = entry.typeId() == QMetaType::QVariantMap
            ? entry.toMap().value(IgnorePatternKey).toString()
            : entry.toString();
        if (!pattern.isEmpty())
            patterns.append(pattern);
    }
    return patterns;
}

// A new language goes last until the scan renumbers them.
Language *addLastLanguage(const QString &name, ManagedObjectContext *context)
{
    Language *language = Language::addLanguageWithName(name, context);
    // The count already includes the new language, so with three languages present the fourth gets
    // index 3, the last place.
    language->setLanguageSortIndex(Language::findLanguagesInContext(context).size() - 1);
    return language;
}
} // namespace

XRProjectDirectoryScanner::XRProjectDirectoryScanner(const QString &projectDirectoryPath)
    : m_projectDirectoryPath(projectDirectoryPath)
{ }

bool XRProjectDirectoryScanner::scanProjectDirectory(Error *error)
{
    try {
        // No filter on kind or visibility: hidden folders and package contents are
        // walked too; symbolic links to folders are listed but not followed.
        QDirIterator items(QDir::cleanPath(m_projectDirectoryPath),
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (items.hasNext()) {
            const QString path = items.next();
            if (!ignoreFilePath(path))
                processFilePath(path);
        }
        // Runs once after the whole walk, so languages added with a provisional last index get
        // their final order.
        Language::reorderLanguagesInContext(m_context);
        return true;
    } catch (const Exception &exception) {
        // Keeps the exception's own details and puts a description naming the scanned folder over
        // them.
        QVariantMap userInfo = exception.userInfo();
        userInfo.insert(
            Error::LocalizedDescriptionKey, QStringLiteral("error scanning '%1'").arg(m_projectDirectoryPath));
        return Error::set(error, Error(QStringLiteral("XRProjectDirectoryScanner"), 0, userInfo));
    }
}

bool XRProjectDirectoryScanner::ignoreFilePath(const QString &path) const
{
    // Built on the first path only, so the user defaults are read once per scanner rather than
    // once per entry.
    if (!m_ignoreList)
        m_ignoreList.emplace(ignorePatterns());
    return m_ignoreList->matches(path);
}

void XRProjectDirectoryScanner::processFilePath(const QString &path)
{
    const QString standardPath = QDir::cleanPath(path);
    const QStringView extension = pathExtension(standardPath);
    // Checked before the type filter, so a project package is noticed even when its extension is
    // not a valid type.
    if (extension == XcodeProjectExtension) {
        if (m_xcodeProjectPath.isEmpty())
            m_xcodeProjectPath = standardPath;
        else
            m_multipleProjectsFound = true;
    }
    // Both kinds of file are filtered alike, so the common case (a file of another
    // type) leaves before the path is taken apart.
    if (!isValidFileType(extension))
        return;

    // Example: "/p/en.lproj/Sub/Main.strings" splits into "", "p", "en.lproj", "Sub",
    // "Main.strings". At k = 2 this gives file "Sub/Main.strings", directory "/p" and language
    // "en" (8 − 5 − 1 = 2 characters). Only the first .lproj component counts.
    const QStringList components = standardPath.split(u'/');
    for (qsizetype k = 0; k < components.size(); ++k) {
        if (pathExtension(components.at(k)) != LanguageFolderExtension)
            continue;
        const QString &folder = components.at(k);
        addFile(components.mid(k + 1).join(u'/'), components.first(k).join(u'/'),
            folder.left(folder.size() - LanguageFolderExtension.size() - 1));
        return;
    }
    addNotLocalizedFile(standardPath);
}

void XRProjectDirectoryScanner::addNotLocalizedFile(const QString &path)
{
    const QString name = QCoreApplication::translate("XRProjectDirectoryScanner", "not localized");
    // Looked up by its translated name, so the language is created and flagged only once per
    // context.
    if (!Language::findLanguageWithName(name, m_context))
        addLastLanguage(name, m_context)->setNotLocalized(true);
    const qsizetype slash = path.lastIndexOf(u'/');
    addFile(path.mid(slash + 1), path.left(slash), name);
}

void XRProjectDirectoryScanner::addFile(
    const QString &filePath, const QString &directoryPath, const QString &languageName)
{
    Language *language = languageWithName(languageName);
    LocalizedDirectory *directory = directoryWithPath(directoryPath);
    directory->addLanguage(language);

    // Looked up before it is added, so a second scan or a second language of the same file reuses
    // one File.
    File *file = File::findFileWithPath(filePath, directory, m_context);
    if (!file)
        file = File::addFileWithPath(filePath, directory, m_context);
    file->addLanguage(language);
}

Language *XRProjectDirectoryScanner::languageWithName(const QString &name)
{
    // The reference points into the cache, so a language found or created here is stored for the
    // next path of that name.
    Language *&language = m_languagesByName[name];
    if (!language)
        language = Language::findLanguageWithName(name, m_context);
    if (!language)
        language = addLastLanguage(name, m_context);
    return language;
}

LocalizedDirectory *XRProjectDirectoryScanner::directoryWithPath(const QString &path)
{
    LocalizedDirectory *&directory = m_directoriesByPath[path];
    if (!directory)
        directory = LocalizedDirectory::findLocalizedDirectoryWithPath(path, m_context);
    if (!directory)
        directory = LocalizedDirectory::addLocalizedDirectoryWithPath(path, m_context);
    return directory;
}

bool XRProjectDirectoryScanner::isValidFileType(QStringView extension) const
{
    // An empty set of types accepts every extension.
    return m_validFileTypes.isEmpty() || m_validFileTypes.contains(extension.toString());
}

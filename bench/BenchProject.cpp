/*
 * Holds an in-memory project store for benchmarks and fills it with File and Language objects,
 * either for files inside language folders or for one plain file. The constructor ties a
 * coordinator to the project model and a context to that coordinator. Files are kept both in a
 * list in insertion order and in a hash keyed by folder and path, so the same file met again in
 * another language gets that language added instead of being added twice.
 */
#include "BenchProject.h"

#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/ProjectModel.h"

#include <QDir>
#include <QFileInfo>

// m_coordinator is declared before m_context, so it is built first and the context can take its
// address.
BenchProject::BenchProject(QString projectDirectoryPath)
    : m_projectDirectoryPath(std::move(projectDirectoryPath)),
      m_coordinator(ProjectModel::managedObjectModel()),
      m_context(&m_coordinator)
{
    // The coordinator is told its owner here and has that link cleared in the destructor, so it
    // never points at a destroyed project.
    m_coordinator.setOwner(this);
    m_coordinator.addInMemoryStore();
}

BenchProject::~BenchProject()
{
    m_coordinator.setOwner(nullptr);
}

Language *BenchProject::language(const QString &name)
{
    return Language::findOrAddLanguageWithName(name, &m_context);
}

void BenchProject::addLocalizedFile(const QString &folder, const QString &languageName, const QString &path)
{
    // The folder is stored relative to the project directory. For example, "/p/App" under project
    // "/p" becomes "App".
    const QString relativeFolder = QDir(m_projectDirectoryPath).relativeFilePath(folder);
    LocalizedDirectory *directory
        = LocalizedDirectory::findOrAddLocalizedDirectoryWithRelativePath(relativeFolder, &m_context);
    Language *language = this->language(languageName);
    if (!directory->languages().contains(language))
        directory->addLanguage(language);

    // A newline joins folder and path so that the same path in two folders gives two files. "App"
    // and "Main.strings" give the key "App\nMain.strings".
    const QString key = relativeFolder + QLatin1Char('\n') + path;
    File *file = m_filesByPath.value(key);
    if (!file) {
        file = File::addFileWithPath(path, directory, &m_context);
        m_filesByPath.insert(key, file);
        m_files.append(file);
    }
    file->addLanguage(language);
}

QPair<File *, Language *> BenchProject::addPlainFile(const QString &absolutePath)
{
    const QFileInfo info(absolutePath);
    // The project directory becomes the file's own folder, replacing the path passed to the
    // constructor.
    m_projectDirectoryPath = info.absolutePath();
    // The directory has an empty relative path, standing for the project directory itself.
    LocalizedDirectory *directory = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QString(), &m_context);
    Language *language = this->language(QStringLiteral("not localized"));
    language->setNotLocalized(true);
    File *file = File::addFileWithPath(info.fileName(), directory, &m_context);
    file->addLanguage(language);
    m_files.append(file);
    return { file, language };
}

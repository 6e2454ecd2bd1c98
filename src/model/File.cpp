/*
 * Stores a localizable resource file and keeps derived state in step with its stored properties:
 * the project-wide path indexes, the file lists held by its directory and languages, and its own
 * name indexes of tokens and groups. Setters go through the change mechanism into exchangeValue.
 * While the object is attached, exchangeValue unhooks the old value from the indexes and lists,
 * swaps it, and hooks in the new one. Static finders run named fetch templates. The path helpers
 * derive each language's location on disk from the directory, the language and the virtual flag.
 */
#include "model/File.h"

#include "model/Context.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/ProjectIndex.h"
#include "model/ProjectModel.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/PathUtilities.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

const QString File::EntityName = QStringLiteral("File");

QList<File *> File::findAllFilesInContext(ManagedObjectContext *context)
{
    // A null context gives an empty list without any fetch.
    if (!context)
        return {};
    return castList<File>(context->executeFetchRequest(FetchRequest(EntityName)));
}

QList<File *> File::findAllFilesWithPath(const QString &path, ManagedObjectContext *context)
{
    return fetch<File>(context, ProjectModel::FindFileWithPath, { { QStringLiteral("PATH"), path } });
}

File *File::findFileWithPath(const QString &path, ManagedObjectContext *context)
{
    const QList<File *> files
        = fetch<File>(context, ProjectModel::FindFileWithPath, { { QStringLiteral("PATH"), path } }, 1);
    return files.isEmpty() ? nullptr : files.last();
}

File *File::findFileWithPath(const QString &path, LocalizedDirectory *localizedDirectory, ManagedObjectContext *context)
{
    // Both checks act only in debug builds.
    Q_ASSERT_X(!path.isNull(), "File", "File - filePath missing in fetch requests");
    Q_ASSERT_X(localizedDirectory, "File", "File - directory missing in fetch request");
    const QList<File *> files = fetch<File>(context, ProjectModel::FindFileWithPathInDirectory,
        { { QStringLiteral("PATH"), path }, { QStringLiteral("DIRECTORY"), QVariant::fromValue(localizedDirectory) } },
        1);
    return files.isEmpty() ? nullptr : files.last();
}

File *File::addFileWithPath(const QString &path, ManagedObjectContext *context)
{
    auto *file = context->insertNewObject<File>();
    file->setPath(path);
    return file;
}

File *File::addFileWithPath(const QString &path, LocalizedDirectory *localizedDirectory, ManagedObjectContext *context)
{
    File *file = addFileWithPath(path, context);
    // The path is set first, then the directory is linked through its own setter.
    file->setLocalizedDirectory(localizedDirectory);
    return file;
}

void File::setPath(const QString &path)
{
    changeText(int(Property::Path), m_path, path);
}

void File::setFileHeader(const QString &fileHeader)
{
    changeText(int(Property::FileHeader), m_fileHeader, fileHeader);
}

void File::setVirtualFile(bool virtualFile)
{
    changeNumber(int(Property::VirtualFile), m_virtualFile, virtualFile);
}

void File::setLocalizedDirectory(LocalizedDirectory *localizedDirectory)
{
    changeObject(int(Property::LocalizedDirectory), m_localizedDirectory, localizedDirectory);
}

void File::addLanguage(Language *language)
{
    // Passes the current membership with the wanted one; exchangeValue changes the lists on both
    // sides through exchangeMembership.
    changeMembership(int(Property::LanguageMembership), m_languages.contains(language), language, true);
}

void File::removeLanguage(Language *language)
{
    changeMembership(int(Property::LanguageMembership), m_languages.contains(language), language, false);
}

void File::setHasUnsavedChanges(bool hasUnsavedChanges)
{
    // Clearing first means true marks exactly the file's current languages and false leaves none.
    // A file in en and de with only de marked ends with both marked after true.
    m_unsavedLanguages.clear();
    if (hasUnsavedChanges)
        m_unsavedLanguages = QList<const Language *>(m_languages.begin(), m_languages.end());
}

bool File::hasUnsavedChangesForLanguage(const Language *language) const
{
    return m_unsavedLanguages.contains(language);
}

void File::setHasUnsavedChangesForLanguage(const Language *language, bool hasUnsavedChanges)
{
    // Appends only when absent, so each language is marked at most once.
    if (!hasUnsavedChanges)
        m_unsavedLanguages.removeAll(language);
    else if (!m_unsavedLanguages.contains(language))
        m_unsavedLanguages.append(language);
}

QList<Language *> File::unsavedLanguages() const
{
    QList<Language *> unsaved;
    // Walks m_languages rather than the marks, so the result follows languages() order and leaves
    // out marked languages the file no longer has.
    for (Language *language : m_languages) {
        if (m_unsavedLanguages.contains(language))
            unsaved.append(language);
    }
    return unsaved;
}

void File::rememberSavedTokens()
{
    for (Token *token : m_tokens)
        token->rememberSavedState();
}

QString File::absolutePathForLanguage(const Language *language) const
{
    // Without a localized directory, a null string stands as the folder.
    return pathForLanguage(m_localizedDirectory ? m_localizedDirectory->path() : QString(), language);
}

QString File::relativePathForLanguage(const Language *language) const
{
    return pathForLanguage(m_localizedDirectory ? m_localizedDirectory->relativePath() : QString(), language);
}

QString File::pathForLanguage(const QString &directory, const Language *language) const
{
    if (!language)
        return {};
    QString path;
    // There are three layouts. A not-localized language keeps the file directly in the folder, and
    // a virtual file is the folder itself. Otherwise the file sits in the language's folder: App,
    // de and Main.strings give App/de.lproj/Main.strings.
    if (language->notLocalized())
        path = PathUtilities::appendingPathComponent(directory, m_path);
    else if (m_virtualFile)
        path = directory;
    else
        path = PathUtilities::appendingPathComponent(
            PathUtilities::appendingPathComponent(directory, language->name() + QStringLiteral(".lproj")), m_path);
    // cleanPath removes doubled separators and "." and ".." segments.
    return QDir::cleanPath(path);
}

QString File::fileType() const
{
    // Compares the lower-cased suffix, so Main.XIB counts as XIB.
    const QString extension = QFileInfo(m_path).suffix().toLower();
    if (extension == QLatin1String("xib"))
        return XRFileTypeXIB;
    if (extension == QLatin1String("strings"))
        return XRFileTypeStrings;
    if (extension == QLatin1String("storyboard"))
        return XRFileTypeStoryboard;
    return {};
}

void File::exchangeValue(int property, StoreValue &value)
{
    switch (Property(property)) {
    case Property::Path:
        // Both project indexes are keyed by path, so the entries under the old path go before the
        // swap and the new ones are added after.
        if (isAttached())
            removeFromIndex();
        std::swap(m_path, value.text);
        if (isAttached())
            addToIndex();
        break;
    case Property::FileHeader:
        std::swap(m_fileHeader, value.text);
        break;
    case Property::VirtualFile: {
        // The old flag goes back in value.number, as old values do for the other properties.
        const bool old = m_virtualFile;
        m_virtualFile = value.number != 0;
        value.number = old;
        break;
    }
    case Property::LocalizedDirectory: {
        auto *directory = static_cast<LocalizedDirectory *>(value.object);
        // The second index key holds the directory, so the file leaves the index and the old
        // directory's list before the swap.
        if (isAttached()) {
            removeFromIndex();
            if (m_localizedDirectory)
                removeFromToMany(m_localizedDirectory->m_files, this);
        }
        value.object = m_localizedDirectory;
        m_localizedDirectory = directory;
        if (isAttached()) {
            addToIndex();
            if (m_localizedDirectory)
                m_localizedDirectory->m_files.append(this);
        }
        break;
    }
    case Property::LanguageMembership:
        // The language in value.object is the other side whose m_files changes along with
        // m_languages.
        exchangeMembership(m_languages, static_cast<Language *>(value.object)->m_files, value);
        break;
    }
}

void File::attach()
{
    addToIndex();
    if (m_localizedDirectory)
        m_localizedDirectory->m_files.append(this);
    // Languages already listing the file are not given a second entry.
    for (Language *language : std::as_const(m_languages)) {
        if (!language->m_files.contains(this))
            language->m_files.append(this);
    }
}

void File::detach()
{
    removeFromIndex();
    if (m_localizedDirectory)
        removeFromToMany(m_localizedDirectory->m_files, this);
    for (Language *language : std::as_const(m_languages))
        removeFromToMany(language->m_files, this);
}

void File::prepareForDeletion(ManagedObjectContext *context)
{
    // Newest first, so that each removal from the lists is at their end.
    const QList<Token *> tokens = m_tokens;
    // Tokens are deleted before groups; copies are iterated because each deletion takes an entry
    // out of m_tokens or m_contexts.
    for (auto token = tokens.rbegin(); token != tokens.rend(); ++token)
        context->deleteObject(*token);
    const QList<Context *> contexts = m_contexts;
    for (auto groupContext = contexts.rbegin(); groupContext != contexts.rend(); ++groupContext)
        context->deleteObject(*groupContext);
}

void File::addToIndex()
{
    // When ProjectIndex::of gives null, the file goes into no index.
    if (ProjectIndex *index = ProjectIndex::of(persistentStoreCoordinator())) {
        index->filesByPath.insert(m_path, this);
        index->filesByDirectoryAndPath.insert({ m_localizedDirectory, m_path }, this);
    }
}

void File::removeFromIndex()
{
    if (ProjectIndex *index = ProjectIndex::of(persistentStoreCoordinator())) {
        // Must run while m_path and m_localizedDirectory still hold the keys used on insertion,
        // which is why exchangeValue calls it before swapping.
        index->filesByPath.remove(m_path, this);
        index->filesByDirectoryAndPath.remove({ m_localizedDirectory, m_path }, this);
    }
}

QList<Token *> File::tokensWithName(const QString &name) const
{
    return m_tokensByName.all(name);
}

QList<Context *> File::contextsWithName(const QString &name) const
{
    return m_contextsByName.all(name);
}

Token *File::soleTokenWithName(const QString &name) const
{
    return m_tokensByName.sole(name);
}

Context *File::firstContextWithName(const QString &name) const
{
    // Among groups sharing the name, the one earliest in m_contexts wins.
    return m_contextsByName.firstIn(name, m_contexts);
}

void File::reserveForNames(qsizetype count)
{
    // Adds to the names already held, so repeated calls add room instead of capping it.
    m_tokensByName.reserve(m_tokensByName.nameCount() + count);
    m_contextsByName.reserve(m_contextsByName.nameCount() + count);
}

void File::indexTokenName(const QString &name, Token *token)
{
    m_tokensByName.insert(name, token);
}

void File::unindexTokenName(const QString &name, Token *token)
{
    m_tokensByName.remove(name, token);
}

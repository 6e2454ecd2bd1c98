#pragma once

#include "model/NameIndex.h"
#include "model/XRManagedObject.h"

#include <QList>
#include <QString>

class Context;
class Language;
class LocalizedDirectory;
class ManagedObjectContext;
class Token;

// File types, compared by the reader and writer factories.
inline const QString XRFileTypeStrings = QStringLiteral("XRFileTypeStrings");
inline const QString XRFileTypeXIB = QStringLiteral("XRFileTypeXIB");
inline const QString XRFileTypeStoryboard = QStringLiteral("XRFileTypeStoryboard");

// One localizable resource file, the same for all languages, with its keys and groups.
class File : public XRManagedObject
{
public:
    static const QString EntityName;

    QString entityName() const override { return EntityName; }

    static QList<File *> findAllFilesInContext(ManagedObjectContext *context);
    // Every file with the path, so that callers can tell one from several.
    static QList<File *> findAllFilesWithPath(const QString &path, ManagedObjectContext *context);
    static File *findFileWithPath(const QString &path, ManagedObjectContext *context);
    static File *findFileWithPath(
        const QString &path, LocalizedDirectory *localizedDirectory, ManagedObjectContext *context);
    static File *addFileWithPath(const QString &path, ManagedObjectContext *context);
    static File *addFileWithPath(
        const QString &path, LocalizedDirectory *localizedDirectory, ManagedObjectContext *context);

    const QString &path() const { return m_path; }
    void setPath(const QString &path);
    const QString &fileHeader() const { return m_fileHeader; }
    void setFileHeader(const QString &fileHeader);
    bool virtualFile() const { return m_virtualFile; }
    void setVirtualFile(bool virtualFile);

    LocalizedDirectory *localizedDirectory() const { return m_localizedDirectory; }
    void setLocalizedDirectory(LocalizedDirectory *localizedDirectory);
    const QList<Language *> &languages() const { return m_languages; }
    void addLanguage(Language *language);
    void removeLanguage(Language *language);
    // Maintained from the Context and Token side (Context::setFile, Token::setFile).
    const QList<Context *> &contexts() const { return m_contexts; }
    const QList<Token *> &tokens() const { return m_tokens; }

    // Index look-ups behind the templates "findTokenWithNameAndFile" and
    // "findContextWithNameAndFile".
    QList<Token *> tokensWithName(const QString &name) const;
    QList<Context *> contextsWithName(const QString &name) const;
    // The token with the name when the file holds exactly one, else nullptr; the common
    // case of the readers' look-ups, answered without building a list.
    Token *soleTokenWithName(const QString &name) const;
    // Whether two of the file's tokens share a name.
    bool hasRepeatedNames() const { return m_tokensByName.repeatCount() > 0; }
    // The group with the name that comes first in contexts(), or nullptr.
    Context *firstContextWithName(const QString &name) const;
    // Room for about `count` more keys and groups in the name indexes: growing them one
    // by one hashes every name again at each step.
    void reserveForNames(qsizetype count);

    // Change tracking per language: Save writes only the languages whose file on disk
    // lags behind the store. True marks every language of the file, false none.
    bool hasUnsavedChanges() const { return !m_unsavedLanguages.isEmpty(); }
    void setHasUnsavedChanges(bool hasUnsavedChanges);
    bool hasUnsavedChangesForLanguage(const Language *language) const;
    void setHasUnsavedChangesForLanguage(const Language *language, bool hasUnsavedChanges);
    // The marked languages in the order of languages().
    QList<Language *> unsavedLanguages() const;
    // Remembers the names of its tokens as the file on disk holds them now.
    void rememberSavedTokens();

    // Standardized absolute path of the file in the language's folder (see the rule in
    // the implementation); empty without a localized directory or project folder.
    QString absolutePathForLanguage(const Language *language) const;
    // The same path relative to the project folder, as Xcode names files
    // ("App/de.lproj/Main.strings").
    QString relativePathForLanguage(const Language *language) const;
    // XRFileTypeStrings, XRFileTypeXIB, XRFileTypeStoryboard or a null string.
    QString fileType() const;

protected:
    void exchangeValue(int property, StoreValue &value) override;
    void attach() override;
    void detach() override;
    void prepareForDeletion(ManagedObjectContext *context) override;

private:
    friend class Context;
    friend class Language;
    friend class Token;
    enum class Property { Path, FileHeader, VirtualFile, LocalizedDirectory, LanguageMembership };

    void indexTokenName(const QString &name, Token *token);
    void unindexTokenName(const QString &name, Token *token);
    void addToIndex();
    void removeFromIndex();
    // The file's path for the language below the folder that holds the language folders.
    QString pathForLanguage(const QString &directory, const Language *language) const;

    QString m_path;
    QString m_fileHeader;
    bool m_virtualFile = false;
    QList<const Language *> m_unsavedLanguages;
    LocalizedDirectory *m_localizedDirectory = nullptr;
    QList<Language *> m_languages;
    QList<Context *> m_contexts;
    QList<Token *> m_tokens;
    // Kept by Token through indexTokenName() and unindexTokenName().
    NameIndex<Token> m_tokensByName;
    NameIndex<Context> m_contextsByName;
};

/*
 * Declares the folder entity that files and languages belong to: a path relative to the project
 * folder, the files in it, and its languages. Static helpers find or add a folder by absolute or
 * relative path. Languages join or leave through addLanguage/removeLanguage, while files are
 * linked only from the File side. File and Language are friends so they can update the inverse
 * lists directly.
 */
#pragma once

#include "model/XRManagedObject.h"

#include <QList>
#include <QString>

class File;
class Language;
class ManagedObjectContext;
class ProjectDocumentInterface;

// A folder that holds language folders, relative to the project folder.
class LocalizedDirectory : public XRManagedObject
{
public:
    static const QString EntityName;

    QString entityName() const override { return EntityName; }

    // The absolute path relative to the document's project folder.
    static QString relativePathComponentForPath(const QString &path, const ProjectDocumentInterface *document);
    // Returns nullptr when the context has no document to resolve the path against.
    static LocalizedDirectory *findLocalizedDirectoryWithPath(const QString &path, ManagedObjectContext *context);
    static LocalizedDirectory *findLocalizedDirectoryWithRelativePath(
        const QString &relativePath, ManagedObjectContext *context);
    // Without a document the stored relative path is empty.
    static LocalizedDirectory *addLocalizedDirectoryWithPath(const QString &path, ManagedObjectContext *context);
    static LocalizedDirectory *addLocalizedDirectoryWithRelativePath(
        const QString &relativePath, ManagedObjectContext *context);
    static LocalizedDirectory *findOrAddLocalizedDirectoryWithRelativePath(
        const QString &relativePath, ManagedObjectContext *context);

    const QString &relativePath() const { return m_relativePath; }
    void setRelativePath(const QString &relativePath);
    // The absolute folder path: the project folder joined with relativePath.
    QString path() const;

    // Maintained from the File side (File::setLocalizedDirectory).
    const QList<File *> &files() const { return m_files; }
    const QList<Language *> &languages() const { return m_languages; }
    void addLanguage(Language *language);
    void removeLanguage(Language *language);

protected:
    void exchangeValue(int property, StoreValue &value) override;
    void attach() override;
    void detach() override;
    void prepareForDeletion(ManagedObjectContext *context) override;

private:
    friend class File;
    friend class Language;
    // These values are the property ids that the change calls pass to exchangeValue.
    enum class Property { RelativePath, LanguageMembership };

    QString m_relativePath;
    // Files whose folder is this one; only File changes this list.
    QList<File *> m_files;
    // Pairs with Language::m_localizedDirectories; exchangeValue, attach and detach update both
    // sides.
    QList<Language *> m_languages;
};

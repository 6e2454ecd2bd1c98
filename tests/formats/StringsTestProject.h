#pragma once

#include "model/ProjectDocumentInterface.h"
#include "platform/ManagedObjectContext.h"
#include "platform/PersistentStoreCoordinator.h"
#include "platform/UserDefaults.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

class File;
class Language;
class LocalizedDirectory;
class Token;

// A project folder in a temporary directory with its own store: the folder "App" holds
// the language folders, and helpers put bytes on disk and read the graph back.
class StringsTestProject : public ProjectDocumentInterface
{
public:
    StringsTestProject();
    ~StringsTestProject() override;

    QString projectDirectoryPath() const override { return m_dir.path(); }

    // The settings, as the document reads them.
    ProjectOptions projectOptions() const override
    {
        return ProjectOptions::fromUserDefaults(UserDefaults::standardUserDefaults());
    }
    ManagedObjectContext *context() { return &m_context; }
    LocalizedDirectory *directory() const { return m_directory; }

    // Finds or adds the language.
    Language *language(const QString &name);
    // A new File in "App" that exists in the languages.
    File *addFile(const QString &path, const QStringList &languages);
    Token *addToken(File *file, const QString &name, const QList<QPair<QString, QString>> &texts);

    QString pathOf(File *file, const QString &language);
    void writeBytes(File *file, const QString &language, const QByteArray &bytes);
    QByteArray bytes(File *file, const QString &language);

    // The file's tokens in file order.
    static QList<Token *> tokens(const File *file);
    // The texts of the token in the language, joined by "|" when there are several;
    // "<none>" when there is none.
    static QString text(const Token *token, const Language *language);

private:
    QTemporaryDir m_dir;
    PersistentStoreCoordinator m_coordinator;
    ManagedObjectContext m_context;
    LocalizedDirectory *m_directory = nullptr;
};

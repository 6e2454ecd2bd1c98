#pragma once

#include "model/ProjectDocumentInterface.h"
#include "platform/ManagedObjectContext.h"
#include "platform/PersistentStoreCoordinator.h"
#include "platform/UserDefaults.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class File;
class Language;

// The store of one measured project: registers .strings files found on disk the way the
// folder scanner does (one File per folder and path, with its languages).
class BenchProject : public ProjectDocumentInterface
{
public:
    explicit BenchProject(QString projectDirectoryPath);
    ~BenchProject() override;

    QString projectDirectoryPath() const override { return m_projectDirectoryPath; }

    // The settings, as the document reads them.
    ProjectOptions projectOptions() const override
    {
        return ProjectOptions::fromUserDefaults(UserDefaults::standardUserDefaults());
    }
    ManagedObjectContext *context() { return &m_context; }

    // A file in a language folder: the folder that holds the language folder, the
    // language and the path inside the language folder.
    void addLocalizedFile(const QString &folder, const QString &language, const QString &path);
    // A file outside any language folder, read in a language that is not localized.
    QPair<File *, Language *> addPlainFile(const QString &absolutePath);

    const QList<File *> &files() const { return m_files; }

private:
    Language *language(const QString &name);

    QString m_projectDirectoryPath;
    PersistentStoreCoordinator m_coordinator;
    ManagedObjectContext m_context;
    QList<File *> m_files;
    QHash<QString, File *> m_filesByPath;
};

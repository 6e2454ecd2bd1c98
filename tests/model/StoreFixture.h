#pragma once

#include "model/ProjectDocumentInterface.h"
#include "model/ProjectModel.h"
#include "platform/ManagedObjectContext.h"
#include "platform/PersistentStoreCoordinator.h"
#include "platform/UserDefaults.h"

#include <memory>
#include <optional>

// A document's store for tests: a coordinator over the project model with its
// in-memory store and main context, owned by a stand-in document with a project folder.
class StoreFixture : public ProjectDocumentInterface
{
public:
    explicit StoreFixture(const QString &projectDirectory = QStringLiteral("/work/project"))
        : coordinator(ProjectModel::managedObjectModel()),
          mainContext(std::make_unique<ManagedObjectContext>(&coordinator)),
          m_projectDirectory(projectDirectory)
    {
        coordinator.addInMemoryStore();
        coordinator.setOwner(this);
    }

    QString projectDirectoryPath() const override { return m_projectDirectory; }

    // The settings, as the document reads them, unless the test gives the options.
    ProjectOptions projectOptions() const override
    {
        return options ? *options : ProjectOptions::fromUserDefaults(UserDefaults::standardUserDefaults());
    }

    // An import context whose saves the main context merges, as the readers wire it.
    std::unique_ptr<ManagedObjectContext> newImportContext()
    {
        auto context = std::make_unique<ManagedObjectContext>(&coordinator, ManagedObjectContext::Kind::Import);
        QObject::connect(context.get(), &ManagedObjectContext::didSave, mainContext.get(),
            &ManagedObjectContext::mergeChangesFromContextDidSave);
        return context;
    }

    ManagedObjectContext *main() const { return mainContext.get(); }

    // Declared first, so that it outlives the contexts.
    PersistentStoreCoordinator coordinator;
    std::unique_ptr<ManagedObjectContext> mainContext;
    std::optional<ProjectOptions> options;

private:
    QString m_projectDirectory;
};

/*
 * Builds the object model of a project. It registers the seven entity types and an index factory
 * that makes a new ProjectIndex. It names fetch templates, each a lambda that reads its variables
 * (PATH, DIRECTORY, FILE, NAME) from a QVariantMap. Each answers from the coordinator's
 * ProjectIndex or from a File's own tables rather than by scanning objects. Results come back
 * widened to plain ManagedObject pointers.
 */
#include "model/ProjectModel.h"

#include "model/Context.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/LocalizedString.h"
#include "model/Project.h"
#include "model/ProjectIndex.h"
#include "model/Token.h"
#include "platform/ManagedObjectModel.h"

const QString ProjectModel::FindFileWithPath = QStringLiteral("findFileWithPath");
const QString ProjectModel::FindFileWithPathInDirectory = QStringLiteral("findFileWithPathInDirectory");
const QString ProjectModel::FindContextWithNameAndFile = QStringLiteral("findContextWithNameAndFile");
const QString ProjectModel::FindTokenWithNameAndFile = QStringLiteral("findTokenWithNameAndFile");
const QString ProjectModel::FindAllLanguages = QStringLiteral("findAllLanguages");
const QString ProjectModel::FindLanguageWithName = QStringLiteral("findLanguageWithName");
const QString ProjectModel::FindLocalizedDirectoryWithRelativePath
    = QStringLiteral("findLocalizedDirectoryWithRelativePath");

namespace {

// Widens a list of entity pointers to the base type that fetch templates return, keeping the
// order.
template<class T> QList<ManagedObject *> objects(const QList<T *> &list)
{
    return QList<ManagedObject *>(list.cbegin(), list.cend());
}

// Dereferenced without a check, so the coordinator's index must be a ProjectIndex, the type the
// factory below makes.
const ProjectIndex &indexOf(const PersistentStoreCoordinator &coordinator)
{
    return *ProjectIndex::of(&coordinator);
}

// A missing variable converts to an empty QString, so the look-up simply finds nothing.
QString text(const QVariantMap &variables, const char *name)
{
    return variables.value(QLatin1String(name)).toString();
}

// A missing variable gives a null pointer.
template<class T> T *object(const QVariantMap &variables, const char *name)
{
    return variables.value(QLatin1String(name)).value<T *>();
}

} // namespace

std::shared_ptr<const ManagedObjectModel> ProjectModel::managedObjectModel()
{
    auto model = std::make_shared<ManagedObjectModel>();
    model->addEntity<Context>(Context::EntityName);
    model->addEntity<File>(File::EntityName);
    model->addEntity<Language>(Language::EntityName);
    model->addEntity<LocalizedDirectory>(LocalizedDirectory::EntityName);
    model->addEntity<LocalizedString>(LocalizedString::EntityName);
    model->addEntity<Project>(Project::EntityName);
    model->addEntity<Token>(Token::EntityName);
    // The factory returns a new, empty ProjectIndex on each call.
    model->setIndexFactory([] { return std::make_unique<ProjectIndex>(); });

    model->setFetchRequestTemplate(
        FindFileWithPath, File::EntityName, [](const auto &coordinator, const auto &variables) {
            // The path is a multi-hash key, so every file filed under it is returned, not only
            // one.
            return objects(indexOf(coordinator).filesByPath.values(text(variables, "PATH")));
        });
    model->setFetchRequestTemplate(
        FindFileWithPathInDirectory, File::EntityName, [](const auto &coordinator, const auto &variables) {
            // The key pairs the directory pointer with the path, so one path in two directories
            // finds different files; a missing DIRECTORY puts a null pointer in the key.
            const QPair<const LocalizedDirectory *, QString> key(
                object<LocalizedDirectory>(variables, "DIRECTORY"), text(variables, "PATH"));
            return objects(indexOf(coordinator).filesByDirectoryAndPath.values(key));
        });
    model->setFetchRequestTemplate(
        FindContextWithNameAndFile, Context::EntityName, [](const auto &, const auto &variables) {
            // Contexts and tokens are looked up in the File's own tables, so the coordinator goes
            // unused; without a FILE the answer is an empty list.
            const File *file = object<File>(variables, "FILE");
            return file ? objects(file->contextsWithName(text(variables, "NAME"))) : QList<ManagedObject *>();
        });
    model->setFetchRequestTemplate(
        FindTokenWithNameAndFile, Token::EntityName, [](const auto &, const auto &variables) {
            const File *file = object<File>(variables, "FILE");
            return file ? objects(file->tokensWithName(text(variables, "NAME"))) : QList<ManagedObject *>();
        });
    model->setFetchRequestTemplate(FindAllLanguages, Language::EntityName,
        [](const auto &coordinator, const auto &) { return objects(indexOf(coordinator).languagesByName.values()); });
    model->setFetchRequestTemplate(
        FindLanguageWithName, Language::EntityName, [](const auto &coordinator, const auto &variables) {
            return objects(indexOf(coordinator).languagesByName.values(text(variables, "NAME")));
        });
    model->setFetchRequestTemplate(FindLocalizedDirectoryWithRelativePath, LocalizedDirectory::EntityName,
        [](const auto &coordinator, const auto &variables) {
            // The relative path must match a stored key exactly.
            return objects(indexOf(coordinator).directoriesByRelativePath.values(text(variables, "PATH")));
        });
    return model;
}

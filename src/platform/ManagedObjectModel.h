#pragma once

#include "platform/FetchRequest.h"
#include "platform/PersistentStoreCoordinator.h"
#include "platform/StoreIndex.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class ManagedObject;

// The entities of an object graph (how to make each) and its named fetch templates,
// each answered by a function that looks the variables up in the coordinator's index.
class ManagedObjectModel
{
public:
    // Makes a new object through the coordinator that will own it.
    using Factory = std::function<ManagedObject *(PersistentStoreCoordinator &)>;
    // Answers a template: the matching objects in any order (the context orders them).
    using TemplateAnswer
        = std::function<QList<ManagedObject *>(const PersistentStoreCoordinator &, const QVariantMap &variables)>;
    using IndexFactory = std::function<std::unique_ptr<StoreIndex>()>;

    template<class T> void addEntity(const QString &entityName)
    {
        addEntity(entityName, [](PersistentStoreCoordinator &coordinator) { return coordinator.makeObject<T>(); });
    }
    void addEntity(const QString &entityName, Factory factory);
    bool hasEntity(const QString &entityName) const { return m_factories.contains(entityName); }
    // A new, not yet inserted object of the entity in the coordinator's memory; nullptr
    // for an unknown entity.
    ManagedObject *newObjectForEntityForName(const QString &entityName, PersistentStoreCoordinator &coordinator) const;

    void setFetchRequestTemplate(const QString &templateName, const QString &entityName, TemplateAnswer answer);
    bool hasFetchRequestTemplate(const QString &templateName) const { return m_templates.contains(templateName); }
    QString entityNameOfTemplate(const QString &templateName) const
    {
        return m_templates.value(templateName).entityName;
    }
    // A request for the template's entity with the variables; an unknown template gives
    // a request without entity, which fails when executed.
    FetchRequest fetchRequestFromTemplateWithName(const QString &templateName, const QVariantMap &variables) const;
    // The objects a request with a template matches; nullptr-free, unordered.
    QList<ManagedObject *> answerTemplate(
        const FetchRequest &request, const PersistentStoreCoordinator &coordinator) const;

    // Each coordinator over this model asks for one index when it is made.
    void setIndexFactory(IndexFactory factory) { m_indexFactory = std::move(factory); }
    std::unique_ptr<StoreIndex> makeIndex() const;

private:
    struct Template
    {
        QString entityName;
        TemplateAnswer answer;
    };
    QHash<QString, Factory> m_factories;
    QHash<QString, Template> m_templates;
    IndexFactory m_indexFactory;
};

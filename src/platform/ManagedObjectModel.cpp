/*
 * Keeps the model's lookup tables: entity names to factories, template names to an entity plus an
 * answer function, and an optional index factory. Coordinators create objects, fetch requests and
 * indexes by asking these tables.
 */
#include "platform/ManagedObjectModel.h"

void ManagedObjectModel::addEntity(const QString &entityName, Factory factory)
{
    // insert replaces any factory already held under the same name, so the last registration wins.
    m_factories.insert(entityName, std::move(factory));
}

ManagedObject *ManagedObjectModel::newObjectForEntityForName(
    const QString &entityName, PersistentStoreCoordinator &coordinator) const
{
    const auto factory = m_factories.constFind(entityName);
    // An unknown entity calls nothing and gives nullptr.
    return factory == m_factories.cend() ? nullptr : (*factory)(coordinator);
}

void ManagedObjectModel::setFetchRequestTemplate(
    const QString &templateName, const QString &entityName, TemplateAnswer answer)
{
    m_templates.insert(templateName, Template { entityName, std::move(answer) });
}

FetchRequest ManagedObjectModel::fetchRequestFromTemplateWithName(
    const QString &templateName, const QVariantMap &variables) const
{
    // value() on an unknown name gives a default Template, so the request gets an empty entity
    // name.
    FetchRequest request(m_templates.value(templateName).entityName);
    request.setTemplate(templateName, variables);
    return request;
}

QList<ManagedObject *> ManagedObjectModel::answerTemplate(
    const FetchRequest &request, const PersistentStoreCoordinator &coordinator) const
{
    const auto found = m_templates.constFind(request.templateName());
    if (found == m_templates.cend())
        return {};
    // An unknown template name answers with an empty list rather than calling anything.
    return found->answer(coordinator, request.substitutionVariables());
}

std::unique_ptr<StoreIndex> ManagedObjectModel::makeIndex() const
{
    // Without an index factory, each coordinator gets a plain StoreIndex.
    return m_indexFactory ? m_indexFactory() : std::make_unique<StoreIndex>();
}

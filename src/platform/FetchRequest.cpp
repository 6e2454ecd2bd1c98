/*
 * Stores the entity, and sets a template's name and variables together.
 */
#include "platform/FetchRequest.h"

FetchRequest::FetchRequest(const QString &entityName) : m_entityName(entityName)
{ }

void FetchRequest::setTemplate(const QString &templateName, const QVariantMap &variables)
{
    m_templateName = templateName;
    m_variables = variables;
}

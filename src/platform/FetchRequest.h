#pragma once

#include <QString>
#include <QVariantMap>

// What to fetch: an entity, optionally a named template of the model with its
// substitution variables (no template: every object of the entity), and a limit.
class FetchRequest
{
public:
    FetchRequest() = default;
    explicit FetchRequest(const QString &entityName);

    const QString &entityName() const { return m_entityName; }
    void setEntityName(const QString &entityName) { m_entityName = entityName; }

    const QString &templateName() const { return m_templateName; }
    const QVariantMap &substitutionVariables() const { return m_variables; }
    void setTemplate(const QString &templateName, const QVariantMap &variables);

    // 0 means no limit.
    int fetchLimit() const { return m_fetchLimit; }
    void setFetchLimit(int limit) { m_fetchLimit = limit; }

private:
    QString m_entityName;
    QString m_templateName;
    QVariantMap m_variables;
    int m_fetchLimit = 0;
};

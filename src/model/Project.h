#pragma once

#include "platform/ManagedObject.h"

#include <QString>

// The project record of the object model; nothing reads or writes it yet.
class Project : public ManagedObject
{
public:
    static const QString EntityName;

    QString entityName() const override { return EntityName; }

    const QString &projectDirectory() const { return m_projectDirectory; }
    void setProjectDirectory(const QString &projectDirectory);

protected:
    void exchangeValue(int property, StoreValue &value) override;

private:
    QString m_projectDirectory;
};

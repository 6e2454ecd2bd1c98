#pragma once

#include "model/XRManagedObject.h"

#include <QList>
#include <QString>

class File;
class ManagedObjectContext;
class Token;

// A named group of keys inside one file: the comment text above the group.
class Context : public XRManagedObject
{
public:
    static const QString EntityName;

    QString entityName() const override { return EntityName; }

    static Context *addContextWithName(const QString &name, File *file, ManagedObjectContext *context);
    static Context *findContextWithName(const QString &name, File *file, ManagedObjectContext *context);

    const QString &name() const { return m_name; }
    void setName(const QString &name);
    File *file() const { return m_file; }
    void setFile(File *file);
    // Maintained from the Token side (Token::setContext).
    const QList<Token *> &tokens() const { return m_tokens; }

    // Name of the warning image the validator chose; empty for none.
    const QString &warningImage() const { return m_warningImage; }
    void setWarningImage(const QString &imageName) { m_warningImage = imageName; }

protected:
    void exchangeValue(int property, StoreValue &value) override;
    void attach() override;
    void detach() override;
    void prepareForDeletion(ManagedObjectContext *context) override;

private:
    friend class Token;
    enum class Property { Name, File };

    QString m_name;
    QString m_warningImage;
    File *m_file = nullptr;
    QList<Token *> m_tokens;
};

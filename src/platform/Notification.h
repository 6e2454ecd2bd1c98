#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// One posted notification: a name, the object it is about (a sender pointer such as
// a document, or a payload such as a list of selected tokens) and user info.
class Notification
{
public:
    explicit Notification(QString name, QVariant object = {}, QVariantMap userInfo = {});

    const QString &name() const { return m_name; }
    const QVariant &object() const { return m_object; }
    const QVariantMap &userInfo() const { return m_userInfo; }

    // The object's address when it holds a pointer (entities, QObjects), else null;
    // observers that ask for one sender are matched against it by address, so poster
    // and observer should name the object through the same class.
    const void *sender() const;

private:
    QString m_name;
    QVariant m_object;
    QVariantMap m_userInfo;
};

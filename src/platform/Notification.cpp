/*
 * Stores a notification's name, object and user info; sender() reads the object as an address only
 * when the variant's type is a pointer type.
 */
#include "platform/Notification.h"

#include <utility>

Notification::Notification(QString name, QVariant object, QVariantMap userInfo)
    : m_name(std::move(name)), m_object(std::move(object)), m_userInfo(std::move(userInfo))
{ }

const void *Notification::sender() const
{
    if (!m_object.isValid() || !(m_object.metaType().flags() & QMetaType::IsPointer))
        return nullptr;
    return *static_cast<const void *const *>(m_object.constData());
}

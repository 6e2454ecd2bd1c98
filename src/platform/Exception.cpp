/*
 * Builds what() as UTF-8 "name: reason" once, at construction.
 */
#include "platform/Exception.h"

#include <utility>

Exception::Exception(QString name, QString reason, QVariantMap userInfo)
    : m_name(std::move(name)),
      m_reason(std::move(reason)),
      m_userInfo(std::move(userInfo)),
      m_what((m_name + QStringLiteral(": ") + m_reason).toUtf8())
{ }

/*
 * Defines the user-info key strings, the constructor, the helper that fills an optional error, and
 * the fallback description.
 */
#include "platform/Error.h"

#include <utility>

const QString Error::LocalizedDescriptionKey = QStringLiteral("NSLocalizedDescription");
const QString Error::UnderlyingErrorKey = QStringLiteral("NSUnderlyingError");
const QString Error::FilePathKey = QStringLiteral("NSFilePath");
const QString Error::LocalizedFailureReasonKey = QStringLiteral("NSLocalizedFailureReason");

Error::Error(QString domain, int code, QVariantMap userInfo)
    : m_domain(std::move(domain)), m_code(code), m_userInfo(std::move(userInfo))
{ }

bool Error::set(Error *target, const Error &value)
{
    // A null target means the caller did not ask for the error; the call still reports failure.
    if (target)
        *target = value;
    return false;
}

QString Error::localizedDescription() const
{
    const QString description = m_userInfo.value(LocalizedDescriptionKey).toString();
    if (!description.isEmpty())
        return description;
    // With domain "File", code 3 and no description this gives "(File error 3.)".
    return QStringLiteral("The operation couldn’t be completed. (%1 error %2.)").arg(m_domain).arg(m_code);
}

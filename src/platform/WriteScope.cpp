/*
 * Checks a write path against the scope: an unconfined scope allows every path, a confined one
 * only paths that PathUtilities::isInsideFolder() places inside its folder.
 */
#include "platform/WriteScope.h"

#include "platform/PathUtilities.h"

#include <QCoreApplication>

bool WriteScope::allows(const QString &path, QString *reason) const
{
    if (!m_confined || PathUtilities::isInsideFolder(path, m_folder))
        return true;
    if (reason) {
        *reason = QCoreApplication::translate("WriteScope", "it lies outside the project folder %1 (links resolved)")
                      .arg(m_folder);
    }
    return false;
}

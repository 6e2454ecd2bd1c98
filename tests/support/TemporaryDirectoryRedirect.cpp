/*
 * Records whether TMPDIR was set and its old bytes before overwriting it, and the destructor puts
 * back that exact state, unsetting TMPDIR again if it had no value before.
 */
#include "TemporaryDirectoryRedirect.h"

#include <QFile>

TemporaryDirectoryRedirect::TemporaryDirectoryRedirect(const QString &path)
    : m_hadValue(qEnvironmentVariableIsSet("TMPDIR")), m_oldValue(qgetenv("TMPDIR"))
{
    qputenv("TMPDIR", QFile::encodeName(path));
}

TemporaryDirectoryRedirect::~TemporaryDirectoryRedirect()
{
    if (m_hadValue)
        qputenv("TMPDIR", m_oldValue);
    else
        qunsetenv("TMPDIR");
}

#pragma once

#include <QByteArray>
#include <QString>

// Points the system's temporary directory (TMPDIR) elsewhere while it lives, so that a
// test sees every folder that the code under test leaves behind there.
class TemporaryDirectoryRedirect
{
public:
    explicit TemporaryDirectoryRedirect(const QString &path);
    ~TemporaryDirectoryRedirect();
    TemporaryDirectoryRedirect(const TemporaryDirectoryRedirect &) = delete;
    TemporaryDirectoryRedirect &operator=(const TemporaryDirectoryRedirect &) = delete;

private:
    bool m_hadValue;
    QByteArray m_oldValue;
};

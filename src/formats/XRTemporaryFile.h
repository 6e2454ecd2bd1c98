#pragma once

#include <QString>

// A path in the system's temporary directory, named after the current time, whose file
// is removed when the object goes away, so that no run of ibtool leaves one behind.
class XRTemporaryFile
{
public:
    // "<seconds since 2001-01-01 as %f><extension>", for example ".strings".
    explicit XRTemporaryFile(const QString &extension);
    ~XRTemporaryFile();
    XRTemporaryFile(const XRTemporaryFile &) = delete;
    XRTemporaryFile &operator=(const XRTemporaryFile &) = delete;

    const QString &path() const { return m_path; }

private:
    QString m_path;
};

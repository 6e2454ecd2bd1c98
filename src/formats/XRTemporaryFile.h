#pragma once

#include <QString>
#include <QTemporaryDir>

// A path named after the current time in a private folder of the system's temporary
// directory; the folder and all in it go when the object goes, so that no run of ibtool
// leaves a file behind. The private folder (created unique, owner only) keeps another
// user from planting a link at a name that a time stamp makes easy to guess.
class XRTemporaryFile
{
public:
    // "<seconds since 2001-01-01 as %f><extension>", for example ".strings".
    explicit XRTemporaryFile(const QString &extension);
    XRTemporaryFile(const XRTemporaryFile &) = delete;
    XRTemporaryFile &operator=(const XRTemporaryFile &) = delete;

    // Empty when the private folder could not be made.
    const QString &path() const { return m_path; }
    QString folder() const { return m_directory.path(); }

private:
    QTemporaryDir m_directory;
    QString m_path;
};

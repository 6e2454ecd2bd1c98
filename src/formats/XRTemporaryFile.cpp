#include "formats/XRTemporaryFile.h"

#include <QDir>
#include <QFile>

#include <chrono>

namespace {

// Seconds between the Unix epoch and the platform's reference date, 2001-01-01 UTC.
constexpr double ReferenceDateOffset = 978307200.0;

double secondsSinceReferenceDate()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count() - ReferenceDateOffset;
}

QString pathForSeconds(double seconds, const QString &extension)
{
    return QDir(QDir::tempPath()).filePath(QString::asprintf("%f", seconds) + extension);
}

} // namespace

XRTemporaryFile::XRTemporaryFile(const QString &extension)
{
    double seconds = secondsSinceReferenceDate();
    m_path = pathForSeconds(seconds, extension);
    // Another run may have taken this microsecond's name.
    while (QFile::exists(m_path)) {
        seconds += 0.000001;
        m_path = pathForSeconds(seconds, extension);
    }
}

XRTemporaryFile::~XRTemporaryFile()
{
    QFile::remove(m_path);
}

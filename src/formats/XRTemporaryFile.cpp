#include "formats/XRTemporaryFile.h"

#include <chrono>

namespace {

// Seconds between the Unix epoch and the platform's reference date, 2001-01-01 UTC.
constexpr double ReferenceDateOffset = 978307200.0;

double secondsSinceReferenceDate()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count() - ReferenceDateOffset;
}

} // namespace

XRTemporaryFile::XRTemporaryFile(const QString &extension)
{
    if (m_directory.isValid())
        m_path = m_directory.filePath(QString::asprintf("%f", secondsSinceReferenceDate()) + extension);
}

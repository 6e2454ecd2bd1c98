#include "formats/XRFileReaderFactory.h"

#include "formats/XRXIBFileReader.h"
#include "model/File.h"

#include <QDebug>

std::unique_ptr<XRStringsFileReader> XRFileReaderFactory::fileReaderForType(const QString &fileType)
{
    if (fileType == XRFileTypeXIB || fileType == XRFileTypeStoryboard)
        return std::make_unique<XRXIBFileReader>();
    if (fileType == XRFileTypeStrings)
        return std::make_unique<XRStringsFileReader>();
    qWarning().noquote() << QStringLiteral("Unknown filetype: %1").arg(fileType);
    return nullptr;
}

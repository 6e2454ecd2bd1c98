#include "formats/XRFileWriterFactory.h"

#include "formats/XRXIBFileWriter.h"
#include "model/File.h"

#include <QDebug>

std::unique_ptr<XRStringsFileWriter> XRFileWriterFactory::fileWriterForType(const QString &fileType)
{
    if (fileType == XRFileTypeXIB || fileType == XRFileTypeStoryboard)
        return std::make_unique<XRXIBFileWriter>();
    if (fileType == XRFileTypeStrings)
        return std::make_unique<XRStringsFileWriter>();
    qWarning().noquote() << QStringLiteral("Unknown filetype: %1").arg(fileType);
    return nullptr;
}

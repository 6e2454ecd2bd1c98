/*
 * Looks the file type up in the file-kind table and calls its writer maker; a type missing from
 * the table, or one without a maker, logs a warning and gives nullptr.
 */
#include "formats/XRFileWriterFactory.h"

#include "formats/FileKindTable.h"

#include <QDebug>

std::unique_ptr<XRStringsFileWriter> XRFileWriterFactory::fileWriterForType(const QString &fileType)
{
    if (const FileKind *kind = FileKindTable::forFileType(fileType); kind && kind->makeWriter)
        return kind->makeWriter();
    qWarning().noquote() << QStringLiteral("Unknown filetype: %1").arg(fileType);
    return nullptr;
}

/*
 * Looks the file type up in the file-kind table and calls its reader maker; a type missing from
 * the table, or one without a maker, logs a warning and gives nullptr.
 */
#include "formats/XRFileReaderFactory.h"

#include "formats/FileKindTable.h"

#include <QDebug>

std::unique_ptr<XRStringsFileReader> XRFileReaderFactory::fileReaderForType(const QString &fileType)
{
    if (const FileKind *kind = FileKindTable::forFileType(fileType); kind && kind->makeReader)
        return kind->makeReader();
    qWarning().noquote() << QStringLiteral("Unknown filetype: %1").arg(fileType);
    return nullptr;
}

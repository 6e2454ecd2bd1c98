#pragma once

#include "formats/XRStringsFileWriter.h"

#include <QString>

#include <memory>

// Chooses the writer of a project's resource file by its file type, from the file-kind table.
class XRFileWriterFactory
{
public:
    // A new writer for XRFileTypeStrings, XRFileTypeXIB or XRFileTypeStoryboard; nullptr,
    // with the console line "Unknown filetype: …", for a type that has none.
    static std::unique_ptr<XRStringsFileWriter> fileWriterForType(const QString &fileType);
};

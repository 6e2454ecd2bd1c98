#pragma once

#include "formats/XRStringsFileReader.h"

#include <QString>

#include <memory>

// Chooses the reader of a project's resource file by its file type, from the file-kind table.
class XRFileReaderFactory
{
public:
    // A new reader for XRFileTypeStrings, XRFileTypeXIB or XRFileTypeStoryboard; nullptr,
    // with the console line "Unknown filetype: …", for a type that has none.
    static std::unique_ptr<XRStringsFileReader> fileReaderForType(const QString &fileType);
};

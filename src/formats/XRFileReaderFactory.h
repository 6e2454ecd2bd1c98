#pragma once

#include "formats/XRStringsFileReader.h"

#include <QString>

#include <memory>

// Chooses the reader for a file type: interface files are read through ibtool, .strings
// files directly.
class XRFileReaderFactory
{
public:
    // nullptr, with the console line "Unknown filetype: …", for any other type.
    static std::unique_ptr<XRStringsFileReader> fileReaderForType(const QString &fileType);
};

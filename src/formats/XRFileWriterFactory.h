#pragma once

#include "formats/XRStringsFileWriter.h"

#include <QString>

#include <memory>

// Chooses the writer for a file type: interface files are merged through ibtool, .strings
// files are written directly.
class XRFileWriterFactory
{
public:
    // nullptr, with the console line "Unknown filetype: …", for any other type.
    static std::unique_ptr<XRStringsFileWriter> fileWriterForType(const QString &fileType);
};

#pragma once

#include "platform/FileEventStream.h"

#include <QtGlobal>

#include <memory>

class File;

// What the file observer keeps for one watched path: the File that the path belongs to,
// whether the next event is the document's own write, and the running stream.
struct FileObservingInfo
{
    File *file = nullptr;
    bool ignoreEvent = false;
    std::unique_ptr<FileEventStream> stream;
    // The latest announcement (ignoreEvent), so that only its own lapse clears it.
    quint64 announcement = 0;
};

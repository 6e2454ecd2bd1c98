#pragma once

class File;
class Language;

// What reading a project tells about its way through the (File, language) pairs, and
// whether the reading is to stop early (the user cancelled). Called on the thread
// that reads.
class ReadProgress
{
public:
    virtual ~ReadProgress() = default;

    virtual bool isCancelled() const = 0;
    // Before the file of the pair is read.
    virtual void willReadFile(const File *file, const Language *language) = 0;
};

#pragma once

#include <QString>

class IBToolCommandLine;

// Performs the operation of a parsed command line on the files it names.
class IBToolRunner
{
public:
    // What the run prints goes to *output; false with *error when the operation failed.
    static bool run(const IBToolCommandLine &commandLine, QString *output, QString *error);
};

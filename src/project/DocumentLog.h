#pragma once

#include "project/LoggingObject.h"

#include <QList>

class Error;
class File;
class Token;

// The log of a document's window as the core sees it: errors and entries go in.
class DocumentLog
{
public:
    virtual ~DocumentLog() = default;

    // Turns the error into entries (LoggingObject::loggingObjectsForLoggedError) and
    // brings the summary up to date.
    virtual void logError(const Error &error) = 0;
    virtual void addLoggingObjects(const QList<LoggingObject> &entries) = 0;
    // Forgets every entry and the counts; before each validation and source scan.
    virtual void clearLog() = 0;
    // Forgets the file's entries, as a reload of the file replaces them; the counts and
    // the summary follow.
    virtual void removeEntriesOfFile(const File *file) = 0;
    // One new-token entry per token, in the tokens' order.
    void logNewTokenInfos(const QList<Token *> &tokens);
    virtual void scrollToTop() = 0;
};

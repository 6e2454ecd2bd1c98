#pragma once

#include "project/LoggingObject.h"

#include <QList>

class Error;

// The log of a document's window as the core sees it: errors and entries go in.
class DocumentLog
{
public:
    virtual ~DocumentLog() = default;

    // Turns the error into entries (LoggingObject::loggingObjectsForLoggedError) and
    // brings the summary up to date.
    virtual void logError(const Error &error) = 0;
    virtual void addLoggingObjects(const QList<LoggingObject> &entries) = 0;
    virtual void scrollToTop() = 0;
};

#include "app/HeadlessDocumentLog.h"

void HeadlessDocumentLog::logError(const Error &error)
{
    addLoggingObjects(LoggingObject::loggingObjectsForLoggedError(error, m_context));
}

void HeadlessDocumentLog::addLoggingObjects(const QList<LoggingObject> &entries)
{
    for (LoggingObject entry : entries) {
        entry.setIndex(m_entries.size());
        if (entry.loggingType() == LoggingObject::LoggingType::Error)
            ++m_errorCount;
        else
            ++m_warningCount;
        m_entries.append(entry);
    }
}

void HeadlessDocumentLog::clearLog()
{
    m_entries.clear();
    m_errorCount = 0;
    m_warningCount = 0;
}

/*
 * Keeps log entries in a plain list with running error and warning counts. Each entry's index is
 * its position in the list, so the indexes stay 0, 1, 2… even after entries are removed.
 */
#include "app/HeadlessDocumentLog.h"

void HeadlessDocumentLog::logError(const Error &error)
{
    addLoggingObjects(LoggingObject::loggingObjectsForLoggedError(error, m_context));
}

void HeadlessDocumentLog::addLoggingObjects(const QList<LoggingObject> &entries)
{
    for (LoggingObject entry : entries) {
        entry.setIndex(m_entries.size());
        // The counts change here and in removeEntriesOfFile together with the list, so they never
        // need a full recount.
        m_errorCount += entry.countsAsError();
        m_warningCount += entry.countsAsWarning();
        m_entries.append(entry);
    }
}

void HeadlessDocumentLog::removeEntriesOfFile(const File *file)
{
    m_entries.removeIf([this, file](const LoggingObject &entry) {
        // A null file removes nothing; it does not match the entries that have no file.
        if (!file || entry.file() != file)
            return false;
        m_errorCount -= entry.countsAsError();
        m_warningCount -= entry.countsAsWarning();
        return true;
    });
    // Renumbering after removal: entries 0, 1, 2 with 1 removed become 0 and 1.
    for (qsizetype row = 0; row < m_entries.size(); ++row)
        m_entries[row].setIndex(row);
}

void HeadlessDocumentLog::clearLog()
{
    m_entries.clear();
    m_errorCount = 0;
    m_warningCount = 0;
}

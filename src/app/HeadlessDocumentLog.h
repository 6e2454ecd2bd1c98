#pragma once

#include "platform/Error.h"
#include "project/DocumentLog.h"

class ManagedObjectContext;

// A log without a window: keeps the entries and counts them as the log pane does, for
// tests and the benchmark.
class HeadlessDocumentLog : public DocumentLog
{
public:
    // The context resolves the primary language of validation findings.
    explicit HeadlessDocumentLog(ManagedObjectContext *context) : m_context(context) { }

    void logError(const Error &error) override;
    void addLoggingObjects(const QList<LoggingObject> &entries) override;
    void clearLog() override;
    void removeEntriesOfFile(const File *file) override;
    void scrollToTop() override { }

    const QList<LoggingObject> &entries() const { return m_entries; }
    qint64 errorCount() const { return m_errorCount; }
    qint64 warningCount() const { return m_warningCount; }

private:
    ManagedObjectContext *m_context;
    QList<LoggingObject> m_entries;
    qint64 m_errorCount = 0;
    qint64 m_warningCount = 0;
};

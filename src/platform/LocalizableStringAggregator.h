#pragma once

#include "platform/Error.h"
#include "platform/LocalizableStringScanner.h"
#include "platform/LocalizableStringTable.h"

#include <QMap>
#include <QUrl>

// Gathers the localizable strings that the source files use into string tables, one per
// table name; our stand-in for genstrings' aggregator.
class LocalizableStringAggregator
{
public:
    // The name of the macro family to look for in place of NSLocalizedString.
    void setCustomMacroPrefix(const QString &prefix);
    // Numbers the format specifiers of values with several of them.
    void setWantsPositionalParameters(bool wants) { m_wantsPositionalParameters = wants; }

    // Reads and scans the file at once. A file that cannot be read (no regular file, too
    // large) is passed over and its error kept.
    void beginProcessingFile(const QUrl &fileURL);

    // The tables of every file processed so far, ordered by name.
    QList<LocalizableStringTable> aggregatedStringTables() const { return m_tables.values(); }
    // The errors of the files that could not be read, each naming its file.
    const QList<Error> &readErrors() const { return m_readErrors; }

private:
    LocalizableStringScanner m_scanner;
    bool m_wantsPositionalParameters = false;
    QMap<QString, LocalizableStringTable> m_tables;
    QList<Error> m_readErrors;
};

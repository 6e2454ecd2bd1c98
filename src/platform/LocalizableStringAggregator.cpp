/*
 * Reads each file, scans it for the language its path suggests, and merges the entries into tables
 * keyed by table name; a table is created on first use.
 */
#include "platform/LocalizableStringAggregator.h"

#include "platform/PositionalParameters.h"
#include "platform/TextFile.h"

void LocalizableStringAggregator::setCustomMacroPrefix(const QString &prefix)
{
    // An empty prefix restores the default name. The scanner is replaced, so the change affects
    // only files processed after it.
    m_scanner = LocalizableStringScanner(prefix.isEmpty() ? LocalizableStringScanner::DefaultMacroName : prefix);
}

void LocalizableStringAggregator::beginProcessingFile(const QUrl &fileURL)
{
    const QString path = fileURL.toLocalFile();
    Error error;
    const std::optional<TextFile> file = TextFile::read(path, &error);
    // The error is kept and the file adds no entries.
    if (!file) {
        m_readErrors.append(error);
        return;
    }
    const auto entries = m_scanner.scan(file->text(), SourceCodeLexer::languageOfFile(path));
    for (LocalizableStringEntry entry : entries) {
        // Numbering happens before merging, so addEntry compares values that have already been
        // numbered.
        if (m_wantsPositionalParameters)
            entry.value = PositionalParameters::numbered(entry.value);
        auto table = m_tables.find(entry.tableName);
        if (table == m_tables.end())
            table = m_tables.insert(entry.tableName, LocalizableStringTable(entry.tableName));
        table->addEntry(entry);
    }
}

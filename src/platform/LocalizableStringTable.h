#pragma once

#include "platform/Error.h"
#include "platform/LocalizableStringEntry.h"
#include "platform/TextEncoding.h"

#include <QMap>
#include <QUrl>

// The strings of one table found in source code, merged by key, and their output as a
// .strings file named after the table.
class LocalizableStringTable
{
public:
    static const QString ErrorDomain;
    enum class ErrorCode { InvalidTableName = 1 };

    explicit LocalizableStringTable(QString name);

    const QString &name() const { return m_name; }

    // A key met again gains the entry's comment; a value other than the one kept is noted
    // on the console and dropped.
    void addEntry(const LocalizableStringEntry &entry);
    // Ordered by key.
    QList<LocalizableStringEntry> entries() const { return m_entries.values(); }

    bool shouldDecodeUnicodeSequences() const { return m_shouldDecodeUnicodeSequences; }
    void setShouldDecodeUnicodeSequences(bool decode) { m_shouldDecodeUnicodeSequences = decode; }

    // Writes <name>.strings into the folder, replacing a file of that name: each entry
    // under its comment, ordered by key.
    bool writeToFolder(const QUrl &folderURL, TextEncoding encoding, Error *error = nullptr) const;

private:
    LocalizableStringTable withUnicodeSequencesDecoded() const;
    QString stringsFileText() const;

    QString m_name;
    QMap<QString, LocalizableStringEntry> m_entries;
    bool m_shouldDecodeUnicodeSequences = false;
};

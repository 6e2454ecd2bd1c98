/*
 * Collects a table's entries by key and writes them out as a .strings file. addEntry keeps the
 * first value seen for a key and adds each distinct comment in order. writeToFolder rejects names
 * with slashes, optionally decodes \U sequences into a fresh table, renders the text with
 * stringsFileText, and hands it to TextFile::write confined to the folder.
 */
#include "platform/LocalizableStringTable.h"

#include "platform/SlashEscapes.h"
#include "platform/StringsCommentText.h"
#include "platform/TextFile.h"

#include <QDebug>
#include <QDir>

#include <utility>

const QString LocalizableStringTable::ErrorDomain = QStringLiteral("LocalizableStringTable");

LocalizableStringTable::LocalizableStringTable(QString name) : m_name(std::move(name))
{ }

void LocalizableStringTable::addEntry(const LocalizableStringEntry &entry)
{
    const auto found = m_entries.find(entry.key);
    if (found == m_entries.end()) {
        m_entries.insert(entry.key, entry);
        return;
    }
    // The first value wins; a different later value is only reported on the console.
    if (found->value != entry.value) {
        qWarning().noquote() << QStringLiteral("Key \"%1\" used with multiple values. Value \"%2\" kept. Value \"%3\" "
                                               "ignored.")
                                    .arg(entry.key, found->value, entry.value);
    }
    // Comments already present are skipped, so each comment keeps its first position.
    for (const QString &comment : entry.comments) {
        if (!found->comments.contains(comment))
            found->comments.append(comment);
    }
}

bool LocalizableStringTable::writeToFolder(const QUrl &folderURL, TextEncoding encoding, Error *error) const
{
    // The name comes from a literal in the sources; it must not lead out of the folder.
    if (m_name.contains(u'/') || m_name.contains(u'\\')) {
        const QString description = QStringLiteral("The table name \"%1\" cannot name a file.").arg(m_name);
        return Error::set(error,
            Error(ErrorDomain, int(ErrorCode::InvalidTableName), { { Error::LocalizedDescriptionKey, description } }));
    }
    // The path is the folder plus the table name with ".strings" appended; the name was checked
    // for slashes just above.
    const QString path = QDir(folderURL.toLocalFile()).filePath(m_name + QStringLiteral(".strings"));
    const QString text
        = m_shouldDecodeUnicodeSequences ? withUnicodeSequencesDecoded().stringsFileText() : stringsFileText();
    return TextFile::write(path, WriteScope::insideFolder(folderURL.toLocalFile()), text, encoding, error);
}

// Decoding may make two keys equal ("\U00e9" and "é"), so the entries are merged anew.
LocalizableStringTable LocalizableStringTable::withUnicodeSequencesDecoded() const
{
    LocalizableStringTable decoded(m_name);
    // Setting the flag makes the decoded table escape its text with the same setting that the flag
    // passes to the escaping call.
    decoded.m_shouldDecodeUnicodeSequences = true;
    for (const LocalizableStringEntry &entry : m_entries) {
        LocalizableStringEntry decodedEntry { SlashEscapes::stringByDecodingUnicodeSequences(entry.key),
            SlashEscapes::stringByDecodingUnicodeSequences(entry.value), {}, entry.tableName };
        for (const QString &comment : entry.comments)
            decodedEntry.comments.append(SlashEscapes::stringByDecodingUnicodeSequences(comment));
        // addEntry merges keys that decoding made equal. It keeps the value met first in key order
        // and unites the comments.
        decoded.addEntry(decodedEntry);
    }
    return decoded;
}

QString LocalizableStringTable::stringsFileText() const
{
    const auto escaped = [this](const QString &text) {
        return SlashEscapes::stringByAddingSlashEscapesForStringsFile(text, m_shouldDecodeUnicodeSequences);
    };
    QString text;
    for (const LocalizableStringEntry &entry : m_entries) {
        // Several comments share one comment block, joined by a newline and three spaces of
        // indent.
        const QString comment = entry.comments.isEmpty() ? QStringLiteral("No comment provided by engineer.")
                                                         : entry.comments.join(QStringLiteral("\n   "));
        // The table has no header: its first comment must not read as one.
        const StringsCommentText::FirstKeyComment first = text.isEmpty()
            ? StringsCommentText::firstKeyComment(comment, u"\n")
            : StringsCommentText::FirstKeyComment { StringsCommentText::keyComment(comment, u"\n"), {} };
        if (!first.beforeKey.isEmpty())
            text += first.beforeKey + u'\n';
        // Each entry ends with a blank line.
        text += QStringLiteral("\"%1\"%2 = \"%3\";\n\n").arg(escaped(entry.key), first.behindKey, escaped(entry.value));
    }
    return text;
}

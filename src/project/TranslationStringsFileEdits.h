#pragma once

#include "formats/StringsFileEdits.h"
#include "formats/StringsFileLayout.h"
#include "formats/TranslationStringsBlocks.h"

#include <QString>

#include <functional>
#include <utility>

class File;
class FileEditTracker;
class Language;
class ManagedObjectContext;

// The user's edits of an open translation .strings file, applied block by block to the
// file as it is on disk: each (File, language) block gets the edits made to it since the
// file was read or written, and every other byte (block order, headers, untouched
// entries) stays. A file and language the text holds no block of gets one at the end.
class TranslationStringsFileEdits
{
public:
    using ConflictResolver = std::function<StringsFileEdits::Choice(
        File *file, Language *language, const StringsEntryEdit &edit, StringsEntryMerge::Parts clashes)>;

    // documentPath names the file that a text without headers is read into.
    TranslationStringsFileEdits(ManagedObjectContext *context, FileEditTracker &tracker, QString documentPath,
        ConflictResolver resolveConflict);

    // A block of a text and the content hash of its statements.
    struct HashedBlock
    {
        TranslationStringsBlock block;
        size_t hash = 0;
    };
    // Of a text of the document at documentPath. Throws Exception as
    // TranslationStringsBlocks::inText does.
    static QList<HashedBlock> hashedBlocks(const QString &text, const QString &documentPath);

    QList<HashedBlock> hashedBlocks(const QString &text) const { return hashedBlocks(text, m_documentPath); }

    // The blocks of a text read into the store or written from it: each block's hash is
    // what a later save compares the file on disk with.
    void rememberBlocks(const QList<HashedBlock> &blocks);
    // The text with the edits applied. Throws Exception when it does not parse or the
    // user cancels a conflict (see XRStringsFileWriter::editedText).
    QString editedText(const QString &text);
    // After editedText(): another program had changed or removed a block since the text
    // was last read or written.
    bool metChangesOnDisk() const { return !m_changedOnDisk.isEmpty(); }
    // After editedText(), given the text written and its blocks: for each block another
    // program had changed or removed, the entries the text holds for its File and
    // language otherwise than the store (none left when the text has no block of them).
    QList<LanguageEntriesOnDisk> changedOnDisk(const QString &written, const QList<HashedBlock> &blocks) const;

private:
    using Owner = std::pair<File *, Language *>;

    static QList<TranslationStringsBlock> blocksIn(const QString &text, const QString &documentPath);
    QList<TranslationStringsBlock> blocksIn(const QString &text) const { return blocksIn(text, m_documentPath); }
    // The block's statements, its header taken as the header, as a file's is of its own.
    static StringsFileLayout layoutOf(const TranslationStringsBlock &block, const QString &text);
    bool convertsUnicode() const;
    // The File and language the store holds for the block; nulls when there is none.
    Owner ownerOf(const TranslationStringsBlock &block) const;
    QString appendedBlocks(const QSet<Owner> &present) const;

    ManagedObjectContext *m_context;
    FileEditTracker &m_tracker;
    QString m_documentPath;
    ConflictResolver m_resolveConflict;
    // The blocks another program changed or removed, found by editedText().
    QList<Owner> m_changedOnDisk;
};

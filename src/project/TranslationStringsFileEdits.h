#pragma once

#include "formats/StringsFileEdits.h"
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

    // The text was read into the store or written from it: each block's hash is what a
    // later save compares the file on disk with.
    void rememberText(const QString &text);
    // The text with the edits applied. Throws Exception when it does not parse or the
    // user cancels a conflict (see XRStringsFileWriter::editedText).
    QString editedText(const QString &text);
    // After editedText(): another program had changed a block that the edits touch.
    bool metChangesOnDisk() const { return m_metChangesOnDisk; }
    // After editedText(): the edited entries each block holds otherwise than the store.
    struct KeptFromDisk
    {
        File *file;
        Language *language;
        QList<StringsEntryOnDisk> entries;
    };
    const QList<KeptFromDisk> &keptFromDisk() const { return m_keptFromDisk; }

private:
    using Owner = std::pair<File *, Language *>;

    QList<TranslationStringsBlock> blocksIn(const QString &text) const;
    // The File and language the store holds for the block; nulls when there is none.
    Owner ownerOf(const TranslationStringsBlock &block) const;
    QString appendedBlocks(const QSet<Owner> &present) const;

    ManagedObjectContext *m_context;
    FileEditTracker &m_tracker;
    QString m_documentPath;
    ConflictResolver m_resolveConflict;
    bool m_metChangesOnDisk = false;
    QList<KeptFromDisk> m_keptFromDisk;
};

/*
 * Applies the tracked user edits to a translation .strings text that holds several (File,
 * language) blocks, and finds which blocks another program changed. hashedBlocks splits a text
 * into blocks and hashes each one. After a read or write, rememberBlocks stores those hashes per
 * owner in the FileEditTracker. At save, editedText compares each block with its stored hash and
 * rewrites only blocks with edits through XRStringsFileWriter::editedText, using a conflict
 * resolver bound to the block's owner. It then appends blocks for edited owners the text lacks.
 * changedOnDisk reads m_changedOnDisk, which only editedText fills, so it must follow editedText
 * on the same object.
 */
#include "project/TranslationStringsFileEdits.h"

#include "formats/FileEditTracker.h"
#include "formats/StringsFileDifferences.h"
#include "formats/TextPatch.h"
#include "formats/XRTranslationStringsFileReader.h"
#include "formats/XRTranslationStringsFileWriter.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/ProjectDocumentInterface.h"
#include "platform/ManagedObjectContext.h"

#include <QSet>

TranslationStringsFileEdits::TranslationStringsFileEdits(
    ManagedObjectContext *context, FileEditTracker &tracker, QString documentPath, ConflictResolver resolveConflict)
    : m_context(context),
      m_tracker(tracker),
      m_documentPath(std::move(documentPath)),
      m_resolveConflict(std::move(resolveConflict))
{ }

QList<TranslationStringsBlock> TranslationStringsFileEdits::blocksIn(const QString &text, const QString &documentPath)
{
    // A block without a header is read as the plain language of the file named after documentPath.
    return TranslationStringsBlocks::inText(text, XRTranslationStringsFileReader::plainLanguageName(),
        XRTranslationStringsFileReader::plainFilePath(documentPath));
}

QList<TranslationStringsFileEdits::HashedBlock> TranslationStringsFileEdits::hashedBlocks(
    const QString &text, const QString &documentPath)
{
    QList<HashedBlock> hashed;
    for (const TranslationStringsBlock &block : blocksIn(text, documentPath))
        hashed.append({ block, StringsFileEdits::contentHash(block.in(text)) });
    return hashed;
}

TranslationStringsFileEdits::Owner TranslationStringsFileEdits::ownerOf(const TranslationStringsBlock &block) const
{
    // The owner is found by directory, then by file within that directory, and the language by
    // name. A file that is not localized into the block's language yields nulls, and callers skip
    // such a block.
    LocalizedDirectory *directory
        = LocalizedDirectory::findLocalizedDirectoryWithRelativePath(block.directory, m_context);
    File *file = directory ? File::findFileWithPath(block.file, directory, m_context) : nullptr;
    Language *language = Language::findLanguageWithName(block.language, m_context);
    if (!file || !language || !file->languages().contains(language))
        return {};
    return { file, language };
}

void TranslationStringsFileEdits::rememberBlocks(const QList<HashedBlock> &blocks)
{
    QSet<Owner> present;
    for (const auto &[block, hash] : blocks) {
        const Owner owner = ownerOf(block);
        // The reader adds a second block of a file and language to the first one; edits
        // go to the first.
        if (!owner.first || present.contains(owner))
            continue;
        present.insert(owner);
        m_tracker.fileWasRead(owner.first, owner.second, hash);
    }
    // Every File and language of the store that had no block is recorded with no hash. editedText
    // then does not report it as removed when it is still absent, and appendedBlocks adds it once
    // it has edits.
    for (File *file : File::findAllFilesInContext(m_context)) {
        for (Language *language : file->languages()) {
            if (!present.contains({ file, language }))
                m_tracker.fileWasRead(file, language, std::nullopt);
        }
    }
}

QString TranslationStringsFileEdits::editedText(const QString &text)
{
    // Cleared on each call, so metChangesOnDisk and changedOnDisk describe only the latest
    // editedText. blocksIn may throw after this point.
    m_changedOnDisk.clear();
    const bool unicodeSequencesDecoded = convertsUnicode();
    TextPatch patch;
    QSet<Owner> present;
    for (const TranslationStringsBlock &block : blocksIn(text)) {
        const auto [file, language] = ownerOf(block);
        if (!file || present.contains({ file, language }))
            continue;
        present.insert({ file, language });
        StringsFileEdits edits = m_tracker.fileEdits(file, language);
        // Binds the owner, so the document's resolver learns which file and language a conflict is
        // in. The lambda lives only as long as edits, within this iteration.
        edits.resolveConflict = [&, file, language](const StringsEntryEdit &edit, StringsEntryMerge::Parts clashes) {
            return m_resolveConflict(file, language, edit, clashes);
        };
        // The hash is checked before the empty-edits skip, so a block another program changed is
        // reported even when the user did not touch it.
        if (edits.savedHash != StringsFileEdits::contentHash(block.in(text).toString()))
            m_changedOnDisk.append({ file, language });
        // A block without edits is not patched, so its bytes stay exactly as on disk.
        if (edits.edits.isEmpty())
            continue;
        const XRStringsFileWriter::EditedText edited
            = XRStringsFileWriter::editedText(layoutOf(block, text), edits, unicodeSequencesDecoded);
        // Every span is a span of the original text; the patch is applied once at the end, so one
        // replacement does not shift the offsets of the blocks after it.
        patch.replace(block.span.start, block.span.end, edited.text);
    }
    // A block that was there when the text was last read or written and is gone.
    for (File *file : File::findAllFilesInContext(m_context)) {
        for (Language *language : file->languages()) {
            // A stored hash with no block left in the text means the block was removed since the
            // last read or write.
            if (!present.contains({ file, language }) && m_tracker.savedHash(file, language))
                m_changedOnDisk.append({ file, language });
        }
    }
    QString edited = patch.appliedTo(text);
    const QString appended = appendedBlocks(present);
    // Adds a separator so an appended block starts on its own line: edited text ending in ";" gets
    // "\n" before the new block. An empty edited text gets none.
    if (!appended.isEmpty() && !edited.isEmpty() && !edited.endsWith(QLatin1Char('\n')))
        edited += QLatin1Char('\n');
    return edited + appended;
}

QList<LanguageEntriesOnDisk> TranslationStringsFileEdits::changedOnDisk(
    const QString &written, const QList<HashedBlock> &blocks) const
{
    // Without a block changed on disk, the written text is not parsed again.
    if (m_changedOnDisk.isEmpty())
        return {};
    // The reader takes a second block of a File and language as more of the first.
    QHash<Owner, QList<StringsEntry>> entries;
    const bool unicodeSequencesDecoded = convertsUnicode();
    for (const auto &[block, hash] : blocks) {
        const Owner owner = ownerOf(block);
        // The entries of an owner's second block follow those of its first, in text order.
        if (owner.first && m_changedOnDisk.contains(owner))
            entries[owner].append(layoutOf(block, written).allEntries(unicodeSequencesDecoded));
    }
    QList<LanguageEntriesOnDisk> changed;
    for (const auto &[file, language] : m_changedOnDisk)
        changed.append(
            { file, language, StringsFileDifferences::between(file, language, entries.value({ file, language })) });
    return changed;
}

StringsFileLayout TranslationStringsFileEdits::layoutOf(const TranslationStringsBlock &block, const QString &text)
{
    // Only a block that carries a header has its first comment taken as the file header.
    return StringsFileLayout(block.in(text).toString(),
        block.hasHeader ? StringsStatementParser::FileHeader::FirstComment
                        : StringsStatementParser::FileHeader::Ignore);
}

bool TranslationStringsFileEdits::convertsUnicode() const
{
    // Read from the project options on every call, so a changed option applies to the next save.
    return ProjectDocumentInterface::projectOptionsOf(m_context->persistentStoreCoordinator()).convertUnicodeCharacters;
}

QString TranslationStringsFileEdits::appendedBlocks(const QSet<Owner> &present) const
{
    XRTranslationStringsFileWriter writer;
    QString blocks;
    for (File *file : File::findAllFilesInContext(m_context)) {
        for (Language *language : file->languages()) {
            // Only owners that have edits and no block get one; unedited owners without a block
            // are not written.
            if (!present.contains({ file, language }) && !m_tracker.edits(file, language).isEmpty())
                blocks += writer.contentForFile(
                    file, file->tokens(), language, XRStringsFileWriter::ExportType::All, true, true);
        }
    }
    return blocks;
}

#include "project/TranslationStringsFileEdits.h"

#include "formats/FileEditTracker.h"
#include "formats/StringsFileLayout.h"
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

QList<TranslationStringsBlock> TranslationStringsFileEdits::blocksIn(const QString &text) const
{
    return TranslationStringsBlocks::inText(text, XRTranslationStringsFileReader::plainLanguageName(),
        XRTranslationStringsFileReader::plainFilePath(m_documentPath));
}

TranslationStringsFileEdits::Owner TranslationStringsFileEdits::ownerOf(const TranslationStringsBlock &block) const
{
    LocalizedDirectory *directory
        = LocalizedDirectory::findLocalizedDirectoryWithRelativePath(block.directory, m_context);
    File *file = directory ? File::findFileWithPath(block.file, directory, m_context) : nullptr;
    Language *language = Language::findLanguageWithName(block.language, m_context);
    if (!file || !language || !file->languages().contains(language))
        return {};
    return { file, language };
}

void TranslationStringsFileEdits::rememberText(const QString &text)
{
    QSet<Owner> present;
    for (const TranslationStringsBlock &block : blocksIn(text)) {
        const Owner owner = ownerOf(block);
        // The reader adds a second block of a file and language to the first one; edits
        // go to the first.
        if (!owner.first || present.contains(owner))
            continue;
        present.insert(owner);
        m_tracker.fileWasRead(owner.first, owner.second, StringsFileEdits::contentHash(block.in(text).toString()));
    }
    for (File *file : File::findAllFilesInContext(m_context)) {
        for (Language *language : file->languages()) {
            if (!present.contains({ file, language }))
                m_tracker.fileWasRead(file, language, std::nullopt);
        }
    }
}

QString TranslationStringsFileEdits::editedText(const QString &text)
{
    m_metChangesOnDisk = false;
    m_keptFromDisk.clear();
    const bool unicodeSequencesDecoded
        = ProjectDocumentInterface::projectOptionsOf(m_context->persistentStoreCoordinator()).convertUnicodeCharacters;
    TextPatch patch;
    QSet<Owner> present;
    for (const TranslationStringsBlock &block : blocksIn(text)) {
        const auto [file, language] = ownerOf(block);
        if (!file || present.contains({ file, language }))
            continue;
        present.insert({ file, language });
        StringsFileEdits edits = m_tracker.fileEdits(file, language);
        edits.resolveConflict = [&, file, language](const StringsEntryEdit &edit, StringsEntryMerge::Parts clashes) {
            return m_resolveConflict(file, language, edit, clashes);
        };
        if (edits.edits.isEmpty())
            continue;
        // The block header is the header of the block's statements, as a file's header is of its own.
        const StringsFileLayout layout(block.in(text).toString(),
            block.hasHeader ? StringsStatementParser::FileHeader::FirstComment
                            : StringsStatementParser::FileHeader::Ignore);
        const XRStringsFileWriter::EditedText edited
            = XRStringsFileWriter::editedText(layout, edits, unicodeSequencesDecoded);
        patch.replace(block.span.start, block.span.end, edited.text);
        m_metChangesOnDisk = m_metChangesOnDisk || edited.changedOnDisk;
        if (!edited.keptFromDisk.isEmpty())
            m_keptFromDisk.append({ file, language, edited.keptFromDisk });
    }
    QString edited = patch.appliedTo(text);
    const QString appended = appendedBlocks(present);
    if (!appended.isEmpty() && !edited.isEmpty() && !edited.endsWith(QLatin1Char('\n')))
        edited += QLatin1Char('\n');
    return edited + appended;
}

QString TranslationStringsFileEdits::appendedBlocks(const QSet<Owner> &present) const
{
    XRTranslationStringsFileWriter writer;
    QString blocks;
    for (File *file : File::findAllFilesInContext(m_context)) {
        for (Language *language : file->languages()) {
            if (!present.contains({ file, language }) && !m_tracker.edits(file, language).isEmpty())
                blocks += writer.contentForFile(
                    file, file->tokens(), language, XRStringsFileWriter::ExportType::All, true, true);
        }
    }
    return blocks;
}

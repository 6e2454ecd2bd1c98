/*
 * Builds translation .strings text from the project's files, one file at a time. For each file,
 * the tokens are filtered once by the target language and export type. Those tokens give a
 * target-language block, then a source-language block for the same keys. Each block opens with a
 * comment header naming its language, directory and file.
 */
#include "formats/XRTranslationStringsFileWriter.h"

#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"

QString XRTranslationStringsFileWriter::contentForFiles(
    const QList<File *> &files, Language *sourceLanguage, Language *targetLanguage, ExportType type)
{
    QString content;
    for (File *file : files) {
        // Filtering once here keeps the source block to the same keys as the target block before
        // it.
        const QList<Token *> tokens = filteredToken(file->tokens(), targetLanguage, type);
        content += contentForFile(file, tokens, targetLanguage, type, true, true);
        // The source block is written with ExportType::All and filtering off, so every kept key's
        // source text appears whatever the export type chose for the target.
        content += contentForFile(file, tokens, sourceLanguage, ExportType::All, false, true);
    }
    return content;
}

QString XRTranslationStringsFileWriter::contentForFile(File *file, const QList<Token *> &tokens, Language *language,
    ExportType type, bool filter, bool appendLanguageHeader)
{
    const QString statements = fileContentWithTokens(tokens, language, sortDescriptors(file), type, filter);
    // A file whose tokens give no statements adds nothing, not even a header.
    if (statements.isEmpty())
        return {};
    QString block = QStringLiteral("/*\n");
    if (appendLanguageHeader)
        block += QStringLiteral("   @LANGUAGE %1 \n").arg(language->name());
    // A file outside any localized directory gets an empty @DIRECTORY value.
    const QString directory = file->localizedDirectory() ? file->localizedDirectory()->relativePath() : QString();
    block += QStringLiteral("   @DIRECTORY %1 \n").arg(directory);
    block += QStringLiteral("   @FILE %1 \n").arg(file->path());
    block += QStringLiteral("*/\n\n");
    return block + statements;
}

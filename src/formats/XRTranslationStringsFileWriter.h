#pragma once

#include "formats/XRStringsFileWriter.h"

// Builds the text of a translation .strings file: per project file a block of the
// target language followed by a block of the source language for the same keys.
class XRTranslationStringsFileWriter : public XRStringsFileWriter
{
public:
    // A null source language writes only the target blocks.
    QString contentForFiles(
        const QList<File *> &files, Language *sourceLanguage, Language *targetLanguage, ExportType type);
    // One block with its header; empty when no statement passes.
    QString contentForFile(File *file, const QList<Token *> &tokens, Language *language, ExportType type, bool filter,
        bool appendLanguageHeader);
};

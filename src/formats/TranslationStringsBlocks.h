#pragma once

#include "formats/StringsStatement.h"

#include <QList>
#include <QString>

// One block of a translation .strings text: the statements one block header assigns to a
// file and language, from its header to the next header (or the end of the text).
struct TranslationStringsBlock
{
    QString language;
    QString directory;
    QString file;
    // Whether the block opens with a header; the statements before the first header have none.
    bool hasHeader = true;
    StringsSpan span;

    QStringView in(QStringView text) const { return span.in(text); }
};

// Cuts a translation .strings text into its blocks, naming each block's file and language
// as the translation reader does: a header without a language or file keeps the one before,
// and statements before the first header belong to the plain file (plainLanguage and
// plainFile, directory ""). Comments are found by the one .strings grammar; a header
// inside a statement is refused (Exception), since no block holds that statement alone.
namespace TranslationStringsBlocks {

QList<TranslationStringsBlock> inText(const QString &text, const QString &plainLanguage, const QString &plainFile);

} // namespace TranslationStringsBlocks

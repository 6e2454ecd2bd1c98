#pragma once

#include "formats/StringsFileLayout.h"
#include "formats/TextPatch.h"

#include <QList>
#include <QString>

class File;
class Language;
class LocalizedString;
class Token;

// Turns the text of a .strings file on disk into one holding the store's entries of a
// File in one language, changing only the entries that differ: a changed value or a
// renamed key is replaced in place, a comment the user edited is written over the
// file's own, a deleted key leaves with its comments, and a new key is appended behind
// the last entry. Every other byte stays as it was.
class StringsFilePatch
{
public:
    // unicodeSequencesDecoded: the user default "convertUnicodeCharacters", which both
    // reading and escaping follow.
    StringsFilePatch(const StringsFileLayout &layout, bool unicodeSequencesDecoded);

    QString patchedText(const File *file, const Language *language);

private:
    struct Addition
    {
        const Token *token;
        const LocalizedString *text;
    };

    // The token each entry stands for, or nullptr: the n-th entry of a key is the n-th
    // token of that name as the files were last read or saved, then by its current name.
    QList<const Token *> matchedTokens(const File *file) const;
    void patchEntry(
        const StringsFileLayout::Entry &entry, const Token *token, const LocalizedString *text, bool firstInFile);
    void patchComment(const StringsFileLayout::Entry &entry, const QString &comment, bool firstInFile);
    void deleteEntries(const QList<bool> &kept);
    void appendEntries(const QList<Addition> &additions, qsizetype lastKept);
    bool commentEdited(const StringsFileLayout::Entry &entry, const Token *token) const;

    QString quoted(const QString &text) const;
    // "/* comment */"; one such line per line where it would otherwise read as the header.
    QString commentBlock(const QString &comment, bool firstInFile, QStringView indentation) const;

    const StringsFileLayout &m_layout;
    bool m_unicodeSequencesDecoded;
    TextPatch m_patch;
};

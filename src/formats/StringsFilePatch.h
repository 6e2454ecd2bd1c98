#pragma once

#include "formats/StringsEntryEdit.h"
#include "formats/StringsFileLayout.h"
#include "formats/TextPatch.h"

#include <QList>
#include <QString>

// Applies the user's edits of one language's entries to the text of its .strings file
// as it is on disk now: a changed value or a renamed key is replaced in place, an edited
// comment is written over the entry's own, a deleted key leaves with its comments, and
// a new key is appended behind the last entry. Every other byte stays as it was,
// whoever wrote it.
class StringsFilePatch
{
public:
    // unicodeSequencesDecoded: the user default "convertUnicodeCharacters", which both
    // reading and escaping follow.
    StringsFilePatch(const StringsFileLayout &layout, bool unicodeSequencesDecoded);

    // For each edit, the index of the entry it applies to, or -1 when the file holds none:
    // the n-th entry of the key before the edit; for a new key, an entry of that key
    // that someone else added meanwhile.
    QList<qsizetype> entriesOf(const StringsEntryEdits &edits) const;
    // The entry at an index of the layout as the reader takes it.
    StringsEntry entry(qsizetype index) const;

    // The text with the edits applied at the entries entriesOf() found; an edit whose
    // entry is gone (-1) and that keeps an entry is appended as a new one.
    QString patchedText(const StringsEntryEdits &edits, const QList<qsizetype> &entries);

private:
    void patchEntry(const StringsFileLayout::Entry &entry, const StringsEntryEdit &edit, bool firstInFile);
    void patchComment(const StringsFileLayout::Entry &entry, const QString &comment, bool firstInFile);
    void deleteEntries(const QList<bool> &kept);
    void appendEntries(QList<const StringsEntryEdit *> additions, qsizetype lastKept);
    // The key as written between its quotes when it needs no unescaping, else null.
    QStringView rawKey(const StringsFileLayout::Entry &entry) const;

    QString quoted(const QString &text) const;
    // "/* comment */"; one such line per line where it would otherwise read as the header.
    QString commentBlock(const QString &comment, bool firstInFile, QStringView indentation) const;

    const StringsFileLayout &m_layout;
    bool m_unicodeSequencesDecoded;
    TextPatch m_patch;
};

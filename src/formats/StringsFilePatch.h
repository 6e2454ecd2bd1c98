#pragma once

#include "formats/StringsEntryEdit.h"
#include "formats/StringsEntryForms.h"
#include "formats/StringsFileLayout.h"
#include "formats/TextPatch.h"

#include "platform/StringsCommentText.h"

#include <QList>
#include <QString>

// Applies the user's edits of one language's entries to the text of its .strings file
// as it is on disk now: a changed value or a renamed key is replaced in place, an edited
// comment is written over the entry's own, a deleted key leaves with its comments, and
// a new key is appended behind the last entry. An entry that comes back as it was
// before an earlier save (an undo) is written as it was then, where it stood. Every
// other byte stays as it was, whoever wrote it.
class StringsFilePatch
{
public:
    // unicodeSequencesDecoded: the user default "convertUnicodeCharacters", which both
    // reading and escaping follow. forms (not owned, may be null): what earlier saves
    // replaced, consulted and told what this one replaces.
    StringsFilePatch(const StringsFileLayout &layout, bool unicodeSequencesDecoded, StringsEntryForms *forms = nullptr);

    // For each edit, the index of the entry it applies to, or -1 when the file holds none:
    // the n-th entry of the key before the edit; for a new key, an entry of that key
    // that someone else added meanwhile.
    QList<qsizetype> entriesOf(const StringsEntryEdits &edits) const;
    // The entry at an index of the layout as the reader takes it.
    StringsEntry entry(qsizetype index) const;

    // The text with the edits applied at the entries entriesOf() found; an edit whose
    // entry is gone (-1) and that keeps an entry is put back where it was removed from,
    // else appended as a new one.
    QString patchedText(const StringsEntryEdits &edits, const QList<qsizetype> &entries);

private:
    using Entry = StringsFileLayout::Entry;

    // becomesFirst: the entries before it are gone.
    void patchEntry(const Entry &entry, const StringsEntryEdit &edit, bool standsFirst, bool becomesFirst);
    void keepFirstEntryReading(qsizetype firstKept, bool restoredBefore);
    void appendEntries(const QList<const StringsEntryEdit *> &additions, qsizetype lastKept);
    QString appendedEntries(QList<const StringsEntryEdit *> additions, bool separated, bool standsFirst) const;

    // The entry's text as remembered from before (where it fits its place), else as written anew.
    QString entryText(const StringsEntry &entry, bool standsFirst) const;
    QString generatedEntry(const StringsEntry &entry, bool standsFirst) const;
    // The entry's text with its comments written to stand first.
    QString textStandingFirst(const StringsFileLayout &layout, const Entry &entry) const;
    StringsCommentText::FirstKeyComment commentsOf(
        const QString &comment, bool standsFirst, QStringView indentation) const;

    QString quoted(const QString &text) const;

    const StringsFileLayout &m_layout;
    bool m_unicodeSequencesDecoded;
    StringsEntryForms *m_forms;
    // While patchedText() runs.
    TextPatch *m_patch = nullptr;
};

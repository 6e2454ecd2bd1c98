#include "formats/StringsFilePatch.h"

#include "formats/StringsEntryGaps.h"
#include "formats/StringsTokenText.h"
#include "formats/XRStringsFileWriter.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

using Entry = StringsFileLayout::Entry;

// Writes the comments over the entry's own and inner ones, positions shifted back by
// offset; what goes behind the key is left to the caller, who may rewrite the key.
void patchComment(TextPatch &patch, qsizetype offset, const StringsFileLayout &layout, const Entry &entry,
    const StringsCommentText::FirstKeyComment &comments)
{
    const QStringView indentation = layout.indentationAt(entry.keyStart);
    const QString &block = comments.beforeKey;
    if (entry.commentStart >= 0)
        patch.replace(
            entry.commentStart - offset, (block.isEmpty() ? entry.keyStart : entry.commentEnd) - offset, block);
    else if (!block.isEmpty())
        patch.insert(entry.keyStart - offset, block + layout.lineEnd() + indentation.toString());
    // The reader joins comments inside the statement to the key's: the new one replaces them too.
    const QString &text = layout.text();
    for (const StringsComment &inner : entry.innerComments) {
        qsizetype end = inner.span.end;
        while (end < text.size() && (text[end] == u' ' || text[end] == u'\t'))
            ++end;
        patch.replace(inner.span.start - offset, end - offset, {});
    }
}

} // namespace

StringsFilePatch::StringsFilePatch(
    const StringsFileLayout &layout, bool unicodeSequencesDecoded, StringsEntryForms *forms)
    : m_layout(layout), m_unicodeSequencesDecoded(unicodeSequencesDecoded), m_forms(forms)
{ }

QList<qsizetype> StringsFilePatch::entriesOf(const StringsEntryEdits &edits) const
{
    // Only the keys of the edits are looked at: a save after one edit of a large file
    // cleans one key, not every key of the file.
    QSet<QString> keys;
    for (const StringsEntryEdit &edit : edits) {
        if (edit.before || edit.after)
            keys.insert(edit.before ? edit.before->key : edit.after->key);
    }
    const QHash<QString, QList<qsizetype>> found = m_layout.entriesWithKeys(keys, m_unicodeSequencesDecoded);
    QList<qsizetype> entries(edits.size(), -1);
    for (qsizetype i = 0; i < edits.size(); ++i) {
        const StringsEntryEdit &edit = edits[i];
        if (!edit.before && !edit.after)
            continue;
        const QList<qsizetype> named = found.value(edit.before ? edit.before->key : edit.after->key);
        const qsizetype occurrence = edit.before ? edit.occurrence : 0;
        if (occurrence < named.size())
            entries[i] = named[occurrence];
    }
    return entries;
}

StringsEntry StringsFilePatch::entry(qsizetype index) const
{
    return m_layout.entry(index, m_unicodeSequencesDecoded);
}

QString StringsFilePatch::patchedText(const StringsEntryEdits &edits, const QList<qsizetype> &entries)
{
    TextPatch patch;
    m_patch = &patch;
    const QList<Entry> &layoutEntries = m_layout.entries();
    QList<bool> kept(layoutEntries.size(), true);
    QList<const StringsEntryEdit *> additions;
    for (qsizetype i = 0; i < edits.size(); ++i) {
        if (entries[i] >= 0 && !edits[i].after)
            kept[entries[i]] = false;
        else if (entries[i] < 0 && edits[i].after)
            additions.append(&edits[i]);
    }
    const qsizetype firstKept = kept.indexOf(true);
    const qsizetype lastKept = kept.lastIndexOf(true);
    StringsEntryGaps gaps(m_layout, std::move(kept), m_forms, m_unicodeSequencesDecoded);
    gaps.placeRestored(additions);
    const bool restoredFirst = gaps.restoresBehind(-1);
    // Gaps first: what goes back before an entry goes before what is inserted into it.
    // New keys go behind the entries put back at the end.
    const bool restoredLast = gaps.restoresBehind(lastKept);
    gaps.rewrite(
        patch, [this](const StringsEntry &entry, bool standsFirst) { return entryText(entry, standsFirst); },
        restoredLast ? appendedEntries(additions, true, false) : QString());
    bool firstEdited = false;
    for (qsizetype i = 0; i < edits.size(); ++i) {
        if (entries[i] < 0 || !edits[i].after)
            continue;
        const qsizetype index = entries[i];
        if (m_forms)
            m_forms->rememberText(entry(index), m_layout.entryText(layoutEntries[index]));
        const bool standsFirst = index == firstKept && !restoredFirst;
        patchEntry(layoutEntries[index], edits[i], standsFirst, standsFirst && index > 0);
        firstEdited = firstEdited || index == firstKept;
    }
    if (firstKept >= 0 && !firstEdited)
        keepFirstEntryReading(firstKept, restoredFirst);
    if (!restoredLast)
        appendEntries(additions, lastKept);
    m_patch = nullptr;
    return patch.appliedTo(m_layout.text());
}

void StringsFilePatch::patchEntry(const Entry &entry, const StringsEntryEdit &edit, bool standsFirst, bool becomesFirst)
{
    const StringsEntry before = edit.before ? *edit.before : StringsEntry();
    const StringsEntry &after = *edit.after;
    // An entry that comes back as it was before an earlier save is written as it was then.
    const QString *remembered = m_forms ? m_forms->text(after) : nullptr;
    if (remembered && !(standsFirst && m_layout.commentsChangeWhenFirst(*remembered))) {
        m_patch->replace(entry.start, entry.end, *remembered);
        return;
    }
    // Only what the user changed is written; the rest of the entry stays as on disk. The
    // comments of an entry whose keys before it are gone are written to read as its own.
    const bool renamed = after.key != before.key;
    const bool valueChanged = after.value != before.value;
    StringsCommentText::FirstKeyComment comments;
    if (after.comment != before.comment || (becomesFirst && m_layout.commentsChangeWhenFirst(entry))) {
        comments = commentsOf(after.comment, standsFirst, m_layout.indentationAt(entry.keyStart));
        patchComment(*m_patch, 0, m_layout, entry, comments);
    }
    if (entry.valueStart < 0 && (renamed || valueChanged)) {
        const QString key
            = renamed ? quoted(after.key) : m_layout.text().sliced(entry.keyStart, entry.keyEnd - entry.keyStart);
        const QString value = valueChanged ? after.value : m_layout.value(entry, m_unicodeSequencesDecoded);
        m_patch->replace(
            entry.keyStart, entry.end, key + comments.behindKey + QStringLiteral(" = ") + quoted(value) + u';');
    } else {
        if (renamed)
            m_patch->replace(entry.keyStart, entry.keyEnd, quoted(after.key));
        if (!comments.behindKey.isEmpty())
            m_patch->insert(entry.keyEnd, comments.behindKey);
        if (valueChanged)
            m_patch->replace(entry.valueStart, entry.valueEnd, quoted(after.value));
    }
}

void StringsFilePatch::keepFirstEntryReading(qsizetype firstKept, bool restoredBefore)
{
    const Entry &first = m_layout.entries()[firstKept];
    // The keys before it are gone: comments that would now read as the file's are
    // written to read as its own again.
    if (!restoredBefore && firstKept > 0 && m_layout.commentsChangeWhenFirst(first)) {
        if (m_forms)
            m_forms->rememberText(entry(firstKept), m_layout.entryText(first));
        m_patch->replace(first.start, first.end, textStandingFirst(m_layout, first));
        return;
    }
    // Entries go back before it: it gets back what it was before it had to stand first,
    // unless someone else wrote it since.
    if (!restoredBefore || firstKept > 0 || !m_forms)
        return;
    const QString *remembered = m_forms->text(entry(firstKept));
    if (!remembered || *remembered == m_layout.entryText(first))
        return;
    const StringsFileLayout alone(*remembered, StringsStatementParser::FileHeader::Ignore);
    if (alone.entries().size() == 1 && textStandingFirst(alone, alone.entries().first()) == m_layout.entryText(first))
        m_patch->replace(first.start, first.end, *remembered);
}

QString StringsFilePatch::textStandingFirst(const StringsFileLayout &layout, const Entry &entry) const
{
    const StringsCommentText::FirstKeyComment comments
        = commentsOf(layout.comment(entry), true, layout.indentationAt(entry.keyStart));
    TextPatch patch;
    patchComment(patch, entry.start, layout, entry, comments);
    patch.insert(entry.keyEnd - entry.start, comments.behindKey);
    return patch.appliedTo(QStringView(layout.text()).sliced(entry.start, entry.end - entry.start));
}

void StringsFilePatch::appendEntries(const QList<const StringsEntryEdit *> &additions, qsizetype lastKept)
{
    if (additions.isEmpty())
        return;
    const QString &text = m_layout.text();
    const QList<Entry> &entries = m_layout.entries();
    // Behind the last entry that stays; where the deleted ones began; else behind what
    // the file holds (its header, its comments).
    qsizetype at = lastKept >= 0 ? entries[lastKept].end : -1;
    if (at < 0 && !entries.isEmpty()) {
        at = entries.first().start;
    } else if (at < 0) {
        at = m_layout.headerEnd() >= 0 ? m_layout.headerEnd() : text.size();
        while (at > 0 && text[at - 1].isSpace())
            --at;
    }
    const bool separated = lastKept >= 0 || (entries.isEmpty() && at > 0);
    QString block = appendedEntries(additions, separated, lastKept < 0);
    // A file that had no statement and no line break behind them ends with a line break.
    const qsizetype restStart = entries.isEmpty() ? at : entries.last().end;
    if (!separated && !StringsCommentText::spansLines(QStringView(text).sliced(restStart)))
        block += m_layout.lineEnd();
    m_patch->insert(at, block);
}

QString StringsFilePatch::appendedEntries(
    QList<const StringsEntryEdit *> additions, bool separated, bool standsFirst) const
{
    std::stable_sort(additions.begin(), additions.end(),
        [](const StringsEntryEdit *a, const StringsEntryEdit *b) { return a->order < b->order; });
    QString block;
    for (const StringsEntryEdit *addition : std::as_const(additions)) {
        const bool first = block.isEmpty();
        if (separated || !first)
            block += m_layout.entrySeparator();
        block += entryText(*addition->after, standsFirst && first);
    }
    return block;
}

QString StringsFilePatch::entryText(const StringsEntry &entry, bool standsFirst) const
{
    if (m_forms) {
        const StringsEntryForms::Removed *removed = m_forms->removed(entry);
        for (const QString *text : { removed ? &removed->text : nullptr, m_forms->text(entry) }) {
            if (text && !(standsFirst && m_layout.commentsChangeWhenFirst(*text)))
                return *text;
        }
    }
    return generatedEntry(entry, standsFirst);
}

QString StringsFilePatch::generatedEntry(const StringsEntry &entry, bool standsFirst) const
{
    const StringsCommentText::FirstKeyComment comments = commentsOf(entry.comment, standsFirst, {});
    QString text = comments.beforeKey.isEmpty() ? QString() : comments.beforeKey + m_layout.lineEnd();
    return text + quoted(entry.key) + comments.behindKey + QStringLiteral(" = ") + quoted(entry.value) + u';';
}

StringsCommentText::FirstKeyComment StringsFilePatch::commentsOf(
    const QString &comment, bool standsFirst, QStringView indentation) const
{
    if (standsFirst && m_layout.firstCommentMayBeHeader())
        return StringsCommentText::firstKeyComment(comment, m_layout.lineEnd(), indentation);
    return { StringsCommentText::keyComment(comment, m_layout.lineEnd()), {} };
}

QString StringsFilePatch::quoted(const QString &text) const
{
    return QLatin1Char('"') + XRStringsFileWriter::escapedText(text, m_unicodeSequencesDecoded) + QLatin1Char('"');
}

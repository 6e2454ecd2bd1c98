#include "formats/StringsFilePatch.h"

#include "formats/StringsTokenText.h"
#include "formats/XRStringsFileWriter.h"
#include "platform/StringsCommentText.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

bool spansLines(QStringView text)
{
    return std::any_of(text.begin(), text.end(), StringsTokenText::isLineBreak);
}

} // namespace

StringsFilePatch::StringsFilePatch(const StringsFileLayout &layout, bool unicodeSequencesDecoded)
    : m_layout(layout), m_unicodeSequencesDecoded(unicodeSequencesDecoded)
{ }

QList<qsizetype> StringsFilePatch::entriesOf(const StringsEntryEdits &edits) const
{
    // Only the keys of the edits are looked at: a save after one edit of a large file
    // cleans one key, not every key of the file.
    QHash<QString, QList<qsizetype>> wanted;
    for (qsizetype i = 0; i < edits.size(); ++i) {
        const StringsEntryEdit &edit = edits[i];
        if (edit.before || edit.after)
            wanted[edit.before ? edit.before->key : edit.after->key].append(i);
    }
    // Length and first character turn most other keys away without hashing them.
    const auto fingerprint
        = [](QStringView key) { return quint64(key.size()) << 16 | (key.isEmpty() ? 0 : key[0].unicode()); };
    QSet<quint64> fingerprints;
    for (auto named = wanted.cbegin(); named != wanted.cend(); ++named)
        fingerprints.insert(fingerprint(named.key()));
    QList<qsizetype> found(edits.size(), -1);
    QHash<QString, qsizetype> occurrences;
    const QList<StringsFileLayout::Entry> &entries = m_layout.entries();
    for (qsizetype index = 0; index < entries.size() && !wanted.isEmpty(); ++index) {
        const QStringView raw = rawKey(entries[index]);
        if (!raw.isNull() && !fingerprints.contains(fingerprint(raw)))
            continue;
        // Most keys need no unescaping: they are looked up without a copy.
        const QString key = raw.isNull() ? m_layout.key(entries[index], m_unicodeSequencesDecoded)
                                         : QString::fromRawData(raw.data(), raw.size());
        const auto named = wanted.constFind(key);
        if (named == wanted.cend())
            continue;
        const qsizetype occurrence = occurrences[named.key()]++;
        for (const qsizetype i : *named) {
            if (found[i] < 0 && (edits[i].before ? edits[i].occurrence == occurrence : occurrence == 0))
                found[i] = index;
        }
    }
    return found;
}

QStringView StringsFilePatch::rawKey(const StringsFileLayout::Entry &entry) const
{
    const QStringView raw = QStringView(m_layout.text()).sliced(entry.keyStart, entry.keyEnd - entry.keyStart);
    const bool quoted = raw.size() >= 2 && raw.front() == u'"' && raw.back() == u'"';
    if (!quoted || raw.contains(u'\\'))
        return {};
    return raw.sliced(1, raw.size() - 2);
}

StringsEntry StringsFilePatch::entry(qsizetype index) const
{
    const StringsFileLayout::Entry &entry = m_layout.entries().at(index);
    return { m_layout.key(entry, m_unicodeSequencesDecoded), m_layout.value(entry, m_unicodeSequencesDecoded),
        m_layout.comment(entry) };
}

QString StringsFilePatch::patchedText(const StringsEntryEdits &edits, const QList<qsizetype> &entries)
{
    m_patch = TextPatch();
    const QList<StringsFileLayout::Entry> &layoutEntries = m_layout.entries();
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
    const bool noHeader = m_layout.headerEnd() < 0;
    bool firstPatched = false;
    for (qsizetype i = 0; i < edits.size(); ++i) {
        if (entries[i] < 0 || !edits[i].after)
            continue;
        patchEntry(layoutEntries[entries[i]], edits[i], noHeader && entries[i] == firstKept);
        firstPatched = firstPatched
            || (entries[i] == firstKept && edits[i].before && edits[i].after->comment != edits[i].before->comment);
    }
    // The keys before it are gone: its comment would now read as the file's header.
    if (noHeader && firstKept > 0 && !firstPatched && layoutEntries[firstKept].commentSpansLines)
        patchComment(layoutEntries[firstKept], m_layout.comment(layoutEntries[firstKept]), true);
    deleteEntries(kept);
    appendEntries(std::move(additions), lastKept);
    return m_patch.appliedTo(m_layout.text());
}

void StringsFilePatch::patchEntry(const StringsFileLayout::Entry &entry, const StringsEntryEdit &edit, bool firstInFile)
{
    // Only what the user changed is written; the rest of the entry stays as on disk.
    const StringsEntry before = edit.before ? *edit.before : StringsEntry();
    const StringsEntry &after = *edit.after;
    const bool renamed = after.key != before.key;
    const bool valueChanged = after.value != before.value;
    if (entry.valueStart < 0 && (renamed || valueChanged)) {
        const QString key
            = renamed ? quoted(after.key) : m_layout.text().sliced(entry.keyStart, entry.keyEnd - entry.keyStart);
        const QString value = valueChanged ? after.value : m_layout.value(entry, m_unicodeSequencesDecoded);
        m_patch.replace(entry.keyStart, entry.end, key + QStringLiteral(" = ") + quoted(value) + u';');
    } else {
        if (renamed)
            m_patch.replace(entry.keyStart, entry.keyEnd, quoted(after.key));
        if (valueChanged)
            m_patch.replace(entry.valueStart, entry.valueEnd, quoted(after.value));
    }
    if (after.comment != before.comment)
        patchComment(entry, after.comment, firstInFile);
}

void StringsFilePatch::patchComment(const StringsFileLayout::Entry &entry, const QString &comment, bool firstInFile)
{
    const QStringView indentation = m_layout.indentationAt(entry.keyStart);
    const QString block = commentBlock(comment, firstInFile, indentation);
    if (entry.commentStart >= 0)
        m_patch.replace(entry.commentStart, block.isEmpty() ? entry.keyStart : entry.commentEnd, block);
    else if (!block.isEmpty())
        m_patch.replace(entry.keyStart, entry.keyStart, block + m_layout.lineEnd() + indentation.toString());
    // The reader joins comments inside the statement to the key's: the new one replaces them too.
    const QString &text = m_layout.text();
    for (const StringsComment &inner : entry.innerComments) {
        qsizetype end = inner.span.end;
        while (end < text.size() && (text[end] == u' ' || text[end] == u'\t'))
            ++end;
        m_patch.replace(inner.span.start, end, {});
    }
}

void StringsFilePatch::deleteEntries(const QList<bool> &kept)
{
    // A run of deleted entries goes with the space before it, so that the entries
    // around it keep their spacing; at the start of the file with the space after it.
    const QList<StringsFileLayout::Entry> &entries = m_layout.entries();
    for (qsizetype first = 0; first < entries.size(); ++first) {
        if (kept[first])
            continue;
        qsizetype last = first;
        while (last + 1 < entries.size() && !kept[last + 1])
            ++last;
        if (first > 0)
            m_patch.replace(entries[first - 1].end, entries[last].end, {});
        else if (last + 1 < entries.size())
            m_patch.replace(entries[first].start, entries[last + 1].start, {});
        else
            m_patch.replace(entries[first].start, entries[last].end, {});
        first = last;
    }
}

void StringsFilePatch::appendEntries(QList<const StringsEntryEdit *> additions, qsizetype lastKept)
{
    if (additions.isEmpty())
        return;
    std::stable_sort(additions.begin(), additions.end(),
        [](const StringsEntryEdit *a, const StringsEntryEdit *b) { return a->order < b->order; });
    const QString &text = m_layout.text();
    const QList<StringsFileLayout::Entry> &entries = m_layout.entries();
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
    const QString separator = m_layout.lineEnd().repeated(m_layout.lineBreaksBetweenEntries());
    bool firstInFile = lastKept < 0 && m_layout.headerEnd() < 0;

    QString block;
    for (const StringsEntryEdit *addition : std::as_const(additions)) {
        if (separated || !block.isEmpty())
            block += separator;
        const QString comment = commentBlock(addition->after->comment, firstInFile, {});
        if (!comment.isEmpty())
            block += comment + m_layout.lineEnd();
        block += quoted(addition->after->key) + QStringLiteral(" = ") + quoted(addition->after->value) + u';';
        firstInFile = false;
    }
    // A file that had no statement and no line break behind them ends with a line break.
    const qsizetype restStart = entries.isEmpty() ? at : entries.last().end;
    if (!separated && !spansLines(QStringView(text).sliced(restStart)))
        block += m_layout.lineEnd();
    m_patch.replace(at, at, block);
}

QString StringsFilePatch::quoted(const QString &text) const
{
    return QLatin1Char('"') + XRStringsFileWriter::escapedText(text, m_unicodeSequencesDecoded) + QLatin1Char('"');
}

QString StringsFilePatch::commentBlock(const QString &comment, bool firstInFile, QStringView indentation) const
{
    return StringsCommentText::keyComment(comment,
        firstInFile ? StringsCommentText::Placement::FirstInFile
                    : StringsCommentText::Placement::AfterHeaderOrStatement,
        m_layout.lineEnd(), indentation);
}

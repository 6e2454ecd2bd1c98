/*
 * Works out how a save rewrites the runs of entries between kept entries of a .strings file's
 * layout. Dropped entries are grouped by the kept entry before them. Entries an undo brings back
 * are placed by placeRestored into the gap beside the neighbours recorded when they were removed.
 * Restored entries appear only if placeRestored runs before rewrite. rewrite records each dropped
 * entry's text, spacing and neighbours in the forms, then patches gap by gap: it either cuts the
 * run or replaces the gap's whole span with the restored entries.
 */
#include "formats/StringsEntryGaps.h"

#include <QSet>

#include <algorithm>

StringsEntryGaps::StringsEntryGaps(
    const StringsFileLayout &layout, QList<bool> kept, StringsEntryForms *forms, bool convertUnicode)
    : m_layout(layout), m_kept(std::move(kept)), m_forms(forms), m_convertUnicode(convertUnicode)
{
    // Example: kept [true,false,false,true,false] gives gap 0 holding entries 1 and 2 and gap 3
    // holding entry 4; removed entries before any kept one go to gap -1.
    qsizetype left = -1;
    for (qsizetype index = 0; index < m_kept.size(); ++index) {
        if (m_kept[index])
            left = index;
        else
            m_gaps[left].removed.append(index);
    }
}

void StringsEntryGaps::placeRestored(QList<const StringsEntryEdit *> &additions)
{
    // Only additions whose entry has a removal record can be placed; the others stay in additions
    // for the caller.
    const auto removedOf
        = [this](const StringsEntryEdit *addition) { return m_forms ? m_forms->removed(*addition->after) : nullptr; };
    if (std::none_of(additions.cbegin(), additions.cend(), removedOf))
        return;
    QSet<QString> neighbours;
    for (const StringsEntryEdit *addition : std::as_const(additions)) {
        if (const StringsEntryForms::Removed *removed = removedOf(addition)) {
            for (const auto &place : { removed->before, removed->after }) {
                if (place)
                    neighbours.insert(place->key);
            }
        }
    }
    // A recorded neighbour's occurrence indexes into these lists, which are looked up in the file
    // as it is now.
    const Found found = m_layout.entriesWithKeys(neighbours, m_convertUnicode);
    // An entry whose neighbour goes back too goes into that one's gap: placed in rounds,
    // so that a run of them finds its place from either end.
    QHash<QString, qsizetype> placedKeys;
    // A neighbour may itself be coming back, so an addition with no kept neighbour takes the gap
    // of a neighbour placed earlier; passes repeat until one places nothing.
    for (bool placedOne = true; placedOne;) {
        placedOne = false;
        for (qsizetype i = 0; i < additions.size(); ++i) {
            const StringsEntryForms::Removed *removed = removedOf(additions[i]);
            // -2 marks a gap not yet known; -1 is the gap before the first kept entry.
            qsizetype gap = removed ? gapOf(*removed, found) : -2;
            for (const auto &place :
                { removed ? removed->before : std::nullopt, removed ? removed->after : std::nullopt }) {
                if (gap == -2 && place && placedKeys.contains(place->key))
                    gap = placedKeys.value(place->key);
            }
            if (gap == -2)
                continue;
            m_gaps[gap].restored.append(additions[i]);
            placedKeys.insert(additions[i]->after->key, gap);
            additions.remove(i--);
            placedOne = true;
        }
    }
    // Stable, so restored entries with equal order keep the order in which they were placed.
    for (Gap &gap : m_gaps) {
        std::stable_sort(gap.restored.begin(), gap.restored.end(),
            [](const StringsEntryEdit *a, const StringsEntryEdit *b) { return a->order < b->order; });
    }
}

bool StringsEntryGaps::restoresBehind(qsizetype kept) const
{
    const auto gap = m_gaps.constFind(kept);
    return gap != m_gaps.cend() && !gap->restored.isEmpty();
}

qsizetype StringsEntryGaps::gapOf(const StringsEntryForms::Removed &removed, const Found &found) const
{
    // A former neighbour that is found but removed in this save does not fix the place.
    const qsizetype before = removed.before ? indexOf(*removed.before, found) : -1;
    if (before >= 0 && m_kept[before])
        return before;
    const qsizetype after = removed.after ? indexOf(*removed.after, found) : -1;
    if (after >= 0 && m_kept[after]) {
        qsizetype left = after - 1;
        while (left >= 0 && !m_kept[left])
            --left;
        return left;
    }
    // Unresolved neighbours: an entry that stood first goes to the start, and one that stood last
    // goes behind the last kept entry (-1 if nothing is kept).
    if (!removed.before)
        return -1;
    if (!removed.after)
        return m_kept.lastIndexOf(true);
    return -2;
}

qsizetype StringsEntryGaps::keptAfter(qsizetype left) const
{
    qsizetype right = left + 1;
    while (right < m_kept.size() && !m_kept[right])
        ++right;
    return right < m_kept.size() ? right : -1;
}

void StringsEntryGaps::rewrite(TextPatch &patch, const EntryText &entryText, const QString &appendedAtEnd) const
{
    // appendedAtEnd is written only by the gap behind the last kept entry, and only when that gap
    // restores entries.
    const qsizetype lastKept = m_kept.lastIndexOf(true);
    for (auto gap = m_gaps.cbegin(); gap != m_gaps.cend(); ++gap) {
        // Recorded from the layout's text before patching, so that a later undo can write these
        // entries back with their spacing.
        rememberRemoved(gap->removed);
        // Only the constructor makes gaps with nothing restored, so such a gap has at least one
        // removed entry for removeRun to read.
        if (gap->restored.isEmpty())
            removeRun(patch, gap.key(), *gap);
        else
            restore(patch, gap.key(), *gap, entryText, gap.key() == lastKept ? appendedAtEnd : QString());
    }
}

void StringsEntryGaps::removeRun(TextPatch &patch, qsizetype left, const Gap &gap) const
{
    // A run of removed entries goes with the space before it, so that the entries around
    // it keep their spacing; at the start of the file with the space after it.
    const QList<StringsFileLayout::Entry> &entries = m_layout.entries();
    const qsizetype right = keptAfter(left);
    const StringsFileLayout::Entry &first = entries[gap.removed.first()];
    const StringsFileLayout::Entry &last = entries[gap.removed.last()];
    // Example: with entries a, b, c and b removed, the cut runs from a's end to b's end, so c
    // keeps the space that stood before it.
    if (left >= 0)
        patch.replace(entries[left].end, last.end, {});
    else if (right >= 0)
        patch.replace(first.start, entries[right].start, {});
    else
        patch.replace(first.start, last.end, {});
}

void StringsEntryGaps::restore(
    TextPatch &patch, qsizetype left, const Gap &gap, const EntryText &entryText, const QString &appended) const
{
    // The entries put back take the space they had beside the neighbours they had; where
    // those are gone, the space the file has there.
    const QList<StringsFileLayout::Entry> &entries = m_layout.entries();
    const QString &text = m_layout.text();
    const qsizetype right = keptAfter(left);
    // The span runs from the left kept entry's end, or from where entries start, to the right kept
    // entry's start; if there is no right kept entry, it runs through the white space after the
    // last removed entry. Removed entries inside it are dropped.
    const qsizetype start = left >= 0 ? entries[left].end : m_layout.entriesStart();
    const qsizetype lastEnd = gap.removed.isEmpty() ? start : entries[gap.removed.last()].end;
    const qsizetype end = right >= 0 ? entries[right].start : m_layout.whiteSpaceEnd(lastEnd);
    QList<qsizetype> sides;
    for (const qsizetype side : { left, right }) {
        if (side >= 0)
            sides.append(side);
    }
    const Found found = entriesWithKeysOf(sides);
    // Each restored edit reached a gap only with a removal record, so first and last are never
    // null.
    const StringsEntryForms::Removed *first = m_forms->removed(*gap.restored.first()->after);
    // The remembered space is used only when the same entry, by key and occurrence, still stands
    // on that side; an entry that stood first must still be at the start.
    const bool leftKnown = first->before ? left >= 0 && *first->before == placeOf(left, found) : left < 0;
    QString region = leftKnown ? first->spaceBefore
        : left >= 0            ? m_layout.entrySeparator()
                               : text.sliced(start, m_layout.whiteSpaceEnd(start) - start);
    for (qsizetype k = 0; k < gap.restored.size(); ++k) {
        if (k > 0)
            region += spaceBetween(gap.restored[k - 1], gap.restored[k]);
        region += entryText(*gap.restored[k]->after, left < 0 && k == 0);
    }
    region += appended;
    const StringsEntryForms::Removed *last = m_forms->removed(*gap.restored.last()->after);
    const bool rightKnown = last->after ? right >= 0 && *last->after == placeOf(right, found) : right < 0;
    region += rightKnown ? last->spaceAfter
        : right >= 0     ? m_layout.entrySeparator()
                         : text.sliced(lastEnd, end - lastEnd);
    patch.replace(start, end, region);
}

QString StringsEntryGaps::spaceBetween(const StringsEntryEdit *previous, const StringsEntryEdit *next) const
{
    const StringsEntryForms::Removed *previousForm = m_forms->removed(*previous->after);
    const StringsEntryForms::Removed *nextForm = m_forms->removed(*next->after);
    // Compared by key only, so two restored entries that stood together get back the space that
    // was between them.
    if (nextForm->before && nextForm->before->key == previous->after->key)
        return nextForm->spaceBefore;
    if (previousForm->after && previousForm->after->key == next->after->key)
        return previousForm->spaceAfter;
    return m_layout.entrySeparator();
}

void StringsEntryGaps::rememberRemoved(const QList<qsizetype> &removed) const
{
    if (!m_forms || removed.isEmpty())
        return;
    const QList<StringsFileLayout::Entry> &entries = m_layout.entries();
    const QString &text = m_layout.text();
    QList<qsizetype> neighbours;
    for (const qsizetype index : removed) {
        if (index > 0)
            neighbours.append(index - 1);
        if (index + 1 < entries.size())
            neighbours.append(index + 1);
    }
    const Found found = entriesWithKeysOf(neighbours);
    for (const qsizetype index : removed) {
        const StringsFileLayout::Entry &entry = entries[index];
        const qsizetype before = index > 0 ? entries[index - 1].end : m_layout.entriesStart();
        const qsizetype after
            = index + 1 < entries.size() ? entries[index + 1].start : m_layout.whiteSpaceEnd(entry.end);
        StringsEntryForms::Removed form { m_layout.entryText(entry), text.sliced(before, entry.start - before),
            text.sliced(entry.end, after - entry.end), std::nullopt, std::nullopt };
        if (index > 0)
            form.before = placeOf(index - 1, found);
        if (index + 1 < entries.size())
            form.after = placeOf(index + 1, found);
        m_forms->rememberRemoved(m_layout.entry(index, m_convertUnicode), std::move(form));
    }
}

StringsEntryGaps::Found StringsEntryGaps::entriesWithKeysOf(const QList<qsizetype> &indices) const
{
    QSet<QString> keys;
    for (const qsizetype index : indices)
        keys.insert(m_layout.key(m_layout.entries()[index], m_convertUnicode));
    return m_layout.entriesWithKeys(keys, m_convertUnicode);
}

StringsEntryForms::Place StringsEntryGaps::placeOf(qsizetype index, const Found &found) const
{
    const QString key = m_layout.key(m_layout.entries()[index], m_convertUnicode);
    // Example: with key "k" at entries 2, 5 and 9, entry 5 has occurrence 1.
    return { key, found.value(key).indexOf(index) };
}

qsizetype StringsEntryGaps::indexOf(const StringsEntryForms::Place &place, const Found &found) const
{
    const QList<qsizetype> named = found.value(place.key);
    // A key that now appears fewer times than the recorded occurrence gives -1.
    return place.occurrence < named.size() ? named[place.occurrence] : -1;
}

#include "formats/StringsEntryMerge.h"

StringsEntryMerge::StringsEntryMerge(const StringsEntryEdit &edit, std::optional<StringsEntry> theirs)
    : m_edit(edit), m_theirs(std::move(theirs))
{
    const std::optional<StringsEntry> &before = m_edit.before;
    const std::optional<StringsEntry> &mine = m_edit.after;
    if (!m_theirs || !mine) {
        // Gone on one side: a clash unless the other side left the entry as it was.
        const bool theyChanged = m_theirs != before;
        const bool iChanged = mine != before;
        if (theyChanged && iChanged && m_theirs != mine)
            m_clashes = Part::Presence;
        return;
    }
    m_mine = *m_theirs;
    m_mine.key = mine->key;
    m_theirsKept = m_mine;
    mergePart(Part::Value, &StringsEntry::value);
    mergePart(Part::Comment, &StringsEntry::comment);
}

template<class Field> void StringsEntryMerge::mergePart(Part part, Field field)
{
    const QString &mine = (*m_edit.after).*field;
    const QString &theirs = (*m_theirs).*field;
    const QString &before = m_edit.before ? (*m_edit.before).*field : QString();
    if (mine == before || mine == theirs)
        return;
    m_mine.*field = mine;
    if (theirs == before)
        m_theirsKept.*field = mine;
    else
        m_clashes |= part;
}

std::optional<StringsEntry> StringsEntryMerge::merged(Side side) const
{
    if (!m_theirs || !m_edit.after) {
        if (m_clashes.testFlag(Part::Presence) && side == Side::Theirs)
            return m_theirs;
        // Unless theirs clashes, the side that changed it wins: the user's entry when
        // they changed it, else what is on disk.
        return m_edit.after != m_edit.before ? m_edit.after : m_theirs;
    }
    return side == Side::Mine ? m_mine : m_theirsKept;
}

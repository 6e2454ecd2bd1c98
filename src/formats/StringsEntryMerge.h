#pragma once

#include "formats/StringsEntryEdit.h"

#include <QFlags>

#include <optional>

// The user's edit of one entry merged with what another program made of the same entry
// since the file was last read or written, part by part: a part that one side changed
// takes that side's; only a part that both changed, each to something else, clashes.
class StringsEntryMerge
{
public:
    enum class Part {
        // The entry is there or not: one side took it out (or both added it) while the
        // other changed it.
        Presence = 0x1,
        Value = 0x2,
        Comment = 0x4,
    };
    Q_DECLARE_FLAGS(Parts, Part)
    enum class Side { Mine, Theirs };

    // theirs: the entry on disk now (none when the file holds none).
    StringsEntryMerge(const StringsEntryEdit &edit, std::optional<StringsEntry> theirs);

    Parts clashes() const { return m_clashes; }
    // The entry the file is to hold (none for none): every part from the side that changed
    // it, a clashing part from the chosen side.
    std::optional<StringsEntry> merged(Side side) const;

private:
    // Whether each side changed the part, comparing with the entry before the edit (an
    // entry without value and comment for a new key).
    template<class Field> void mergePart(Part part, Field field);

    const StringsEntryEdit &m_edit;
    std::optional<StringsEntry> m_theirs;
    Parts m_clashes;
    // Both present: theirs with the parts only the user changed, and each clashing part
    // the user's (for Mine) or theirs (for Theirs).
    StringsEntry m_mine;
    StringsEntry m_theirsKept;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(StringsEntryMerge::Parts)

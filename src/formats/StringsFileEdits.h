#pragma once

#include "formats/StringsEntryEdit.h"
#include "formats/StringsEntryForms.h"
#include "formats/StringsEntryMerge.h"

#include <functional>
#include <optional>

// The user's edits of one (File, language) for a writer to apply to the file on disk,
// with what it needs to notice another program's changes of the same entries.
struct StringsFileEdits
{
    enum class Choice { KeepMine, UseTheirs, Cancel };

    StringsEntryEdits edits {};
    // The content hash of the text last read or written; none when nothing was read.
    std::optional<size_t> savedHash {};
    // Asked for each edit that another program's change of its entry clashes with, part
    // by part; without it the user's edit wins.
    std::function<Choice(const StringsEntryEdit &edit, StringsEntryMerge::Parts clashes)> resolveConflict {};
    // The bytes entries had before earlier saves (not owned; may be null): consulted to
    // write an entry that comes back as it was, and told what this save replaces.
    StringsEntryForms *forms = nullptr;
    // The text the file held when it was read, once every edit since is undone: unless
    // another program wrote the file since, it is written back whole.
    std::optional<QString> textAsRead {};

    // The content hash that savedHash is compared with.
    static size_t contentHash(QStringView text);
};

/*
 * Tells, part by part, whether a key differs from what FileEditTracker recorded for its file
 * before the edits. Texts compare the recorded entry with FileEditTracker::entryOf now; comments
 * use the first language that had a text; names compare with the saved name. A key with no saved
 * state counts as changed in every part.
 */
#include "formats/XliffKeyEdits.h"

#include "formats/FileEditTracker.h"
#include "model/File.h"
#include "model/Token.h"

bool XliffKeyEdits::textChanged(const Token *token, const Language *language) const
{
    if (!token->hasSavedState())
        return true;
    // A null pointer means the tracker noted nothing for this file, language and key, which counts
    // as unchanged; a pointer to an empty optional means the key had no text then.
    const std::optional<StringsEntry> *before
        = language ? m_tracker.entryBefore(token->file(), language, token) : nullptr;
    if (!before)
        return false;
    const std::optional<StringsEntry> now = FileEditTracker::entryOf(token, language);
    // Changed when a text appeared or disappeared, or when both exist and their values differ;
    // comments play no part here.
    return before->has_value() != now.has_value() || (now && (*before)->value != now->value);
}

bool XliffKeyEdits::commentChanged(const Token *token) const
{
    if (!token->hasSavedState())
        return true;
    // A comment is the key's in every language: a language it had a text in tells.
    bool changedWithoutText = false;
    for (const Language *language : token->file()->languages()) {
        const std::optional<StringsEntry> *before = m_tracker.entryBefore(token->file(), language, token);
        // The first language in which the key had a text decides, by comparing that entry's
        // comment with the key's comment now.
        if (before && *before)
            return (*before)->comment != token->commentForLanguage(language);
        // With no earlier text in any language, any entry the tracker noted for the key counts as
        // a change.
        changedWithoutText = changedWithoutText || before;
    }
    return changedWithoutText;
}

bool XliffKeyEdits::renamed(const Token *token) const
{
    return !token->hasSavedState() || token->name() != token->savedName();
}

/*
 * Both lookups search a hash keyed by the whole entry (key, value and comment alike) and return a
 * pointer into it, or nullptr.
 */
#include "formats/StringsEntryForms.h"

void StringsEntryForms::rememberText(const StringsEntry &entry, const QString &text)
{
    // insert() would overwrite, so this check keeps the first text.
    if (!m_texts.contains(entry))
        m_texts.insert(entry, text);
}

const QString *StringsEntryForms::text(const StringsEntry &entry) const
{
    const auto found = m_texts.constFind(entry);
    return found == m_texts.cend() ? nullptr : &*found;
}

const StringsEntryForms::Removed *StringsEntryForms::removed(const StringsEntry &entry) const
{
    const auto found = m_removed.constFind(entry);
    return found == m_removed.cend() ? nullptr : &*found;
}

/*
 * Prepares a table of every 16-bit unit that folds to the folded term's first unit. It then scans
 * texts for those units and checks the rest of the term unit by unit. Terms that are empty or hold
 * surrogates skip the table and fall back to QString's own search.
 */
#include "platform/CaseInsensitiveMatcher.h"

#include <algorithm>

CaseInsensitiveMatcher::CaseInsensitiveMatcher(const QString &term) : m_term(term), m_foldedTerm(term.toCaseFolded())
{
    const bool beyond16Bits
        = std::any_of(m_term.cbegin(), m_term.cend(), [](QChar unit) { return unit.isSurrogate(); });
    if (m_term.isEmpty() || beyond16Bits)
        return;
    m_firstUnits = std::make_unique<std::bitset<0x10000>>();
    const char16_t first = m_foldedTerm.front().unicode();
    for (char32_t unit = 0; unit < 0x10000; ++unit) {
        if (QChar::toCaseFolded(unit) == first)
            m_firstUnits->set(unit);
    }
}

bool CaseInsensitiveMatcher::isContainedIn(QStringView text) const
{
    if (m_term.isEmpty())
        return true;
    if (!m_firstUnits)
        return text.contains(m_term, Qt::CaseInsensitive);
    // Negative when the text is shorter than the folded term, so the loop never runs.
    const qsizetype lastStart = text.size() - m_foldedTerm.size();
    const char16_t *units = text.utf16();
    for (qsizetype position = 0; position <= lastStart; ++position) {
        if (m_firstUnits->test(units[position]) && matchesAt(text, position))
            return true;
    }
    return false;
}

bool CaseInsensitiveMatcher::matchesAt(QStringView text, qsizetype position) const
{
    for (qsizetype offset = 1; offset < m_foldedTerm.size(); ++offset) {
        // Offset 0 is already known, from the table, to fold to the first unit.
        if (QChar::toCaseFolded(char32_t(text[position + offset].unicode())) != m_foldedTerm[offset].unicode())
            return false;
    }
    return true;
}

/*
 * Counts the units seen so far per group and id, and orders keys by index so that the n-th count
 * picks the n-th key of a name.
 */
#include "formats/XliffUnitPairing.h"

#include "model/Token.h"

#include <algorithm>

qsizetype XliffUnitPairing::next(const Group &group, const QString &id)
{
    if (!m_current || !(m_currentGroup == group)) {
        m_current = &m_occurrences[group];
        m_currentGroup = group;
    }
    // The post-increment returns the count before this unit: 0 for the first.
    return (*m_current)[id]++;
}

void XliffUnitPairing::sortByIndex(QList<Token *> &tokens)
{
    std::stable_sort(
        tokens.begin(), tokens.end(), [](const Token *a, const Token *b) { return a->index() < b->index(); });
}

#include "formats/XliffUnitPairing.h"

#include "model/Token.h"

#include <algorithm>

Token *XliffUnitPairing::next(const QString &id)
{
    const qsizetype occurrence = m_occurrences[id]++;
    return m_candidates(id).value(occurrence);
}

void XliffUnitPairing::sortByIndex(QList<Token *> &tokens)
{
    std::stable_sort(
        tokens.begin(), tokens.end(), [](const Token *a, const Token *b) { return a->index() < b->index(); });
}

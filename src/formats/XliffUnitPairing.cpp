#include "formats/XliffUnitPairing.h"

#include "model/Token.h"

#include <algorithm>

qsizetype XliffUnitPairing::next(const Group &group, const QString &id)
{
    return m_occurrences[{ group, id }]++;
}

void XliffUnitPairing::sortByIndex(QList<Token *> &tokens)
{
    std::stable_sort(
        tokens.begin(), tokens.end(), [](const Token *a, const Token *b) { return a->index() < b->index(); });
}

#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class Token;

// Which key each unit of one `file` element stands for. An id may stand on several units
// of one element: the n-th unit with an id is the n-th key of that name, by index, as the
// n-th entry of a key repeated in a .strings file is. The reader adds keys by this rule
// and a save finds them by it, so that both agree on every unit.
class XliffUnitPairing
{
public:
    // The keys of the element's File that units with this id stand for, by index.
    using Candidates = std::function<QList<Token *>(const QString &id)>;

    explicit XliffUnitPairing(Candidates candidates) : m_candidates(std::move(candidates)) { }

    // The key of the element's next unit with this id; nullptr when the element holds the
    // id more often than there are keys.
    Token *next(const QString &id);

    // Keys in index order, keys of one index in the order given.
    static void sortByIndex(QList<Token *> &tokens);

private:
    Candidates m_candidates;
    QHash<QString, qsizetype> m_occurrences;
};

#pragma once

#include <QHash>
#include <QList>
#include <QString>

class File;
class Language;
class Token;

// Which key each unit stands for. The units of one File in one pair of languages stand
// for its keys, whether in one `file` element or in several; an id may stand on several
// of them: the n-th such unit with an id is the n-th key of that name, by index, as the
// n-th entry of a key repeated in a .strings file is. Elements of the File in another
// pair of languages hold the same keys in another language. The reader adds keys by
// this rule and a save finds them by it, so that both agree on every unit.
class XliffUnitPairing
{
public:
    // The File and languages of a `file` element.
    struct Group
    {
        const File *file = nullptr;
        const Language *source = nullptr;
        const Language *target = nullptr;

        friend bool operator==(const Group &, const Group &) = default;
        friend size_t qHash(const Group &group, size_t seed = 0)
        {
            return qHashMulti(seed, group.file, group.source, group.target);
        }
    };

    XliffUnitPairing() = default;
    XliffUnitPairing(const XliffUnitPairing &) = delete;
    XliffUnitPairing &operator=(const XliffUnitPairing &) = delete;

    // How many units with this id the group held before this one: the unit stands for
    // the key of that name at this position, by index.
    qsizetype next(const Group &group, const QString &id);

    // Keys in index order, keys of one index in the order given.
    static void sortByIndex(QList<Token *> &tokens);

private:
    QHash<Group, QHash<QString, qsizetype>> m_occurrences;
    // Units come group by group: the last group's counts are at hand.
    Group m_currentGroup;
    QHash<QString, qsizetype> *m_current = nullptr;
};

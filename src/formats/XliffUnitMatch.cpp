/*
 * Gives each unit of a scanned XLIFF text a key and matches units of two scans by equal keys. The
 * key holds the unit's `file` element's `original` and languages, which occurrence of such an
 * element that is, the unit's id, and which occurrence of that id inside the element the unit is.
 * keysOf() first numbers the `file` elements, then the units in scan order, and matched() looks up
 * each key of one scan in a hash of the other's.
 */
#include "formats/XliffUnitMatch.h"

#include "formats/XliffDocumentScanner.h"

#include <QHash>

namespace {

struct UnitKey
{
    QString original;
    const Language *source = nullptr;
    const Language *target = nullptr;
    qsizetype element = 0;
    QString id;
    qsizetype unit = 0;

    friend bool operator==(const UnitKey &, const UnitKey &) = default;
    friend size_t qHash(const UnitKey &key, size_t seed = 0)
    {
        return qHashMulti(seed, key.original, key.source, key.target, key.element, key.id, key.unit);
    }
};

QList<UnitKey> keysOf(const XliffDocumentScanner &scanner)
{
    using FileElement = XliffDocumentScanner::FileElement;
    QHash<const FileElement *, qsizetype> elementOccurrence;
    QHash<UnitKey, qsizetype> elementsSoFar;
    for (const FileElement &fileElement : scanner.fileElements()) {
        // The element and unit counts stay 0 and the id empty, so only `original` and the
        // languages tell these keys apart.
        const UnitKey key { fileElement.original, fileElement.sourceLanguage, fileElement.targetLanguage, 0, {}, 0 };
        // The post-increment gives the first element with these values 0 and the next one 1.
        elementOccurrence.insert(&fileElement, elementsSoFar[key]++);
    }
    QList<UnitKey> keys;
    QHash<UnitKey, qsizetype> unitsSoFar;
    for (const XliffDocumentScanner::Unit &unit : scanner.units()) {
        const FileElement &fileElement = *unit.body->fileElement;
        UnitKey key { fileElement.original, fileElement.sourceLanguage, fileElement.targetLanguage,
            elementOccurrence.value(&fileElement), unit.id, 0 };
        // key.unit is still 0 when used as the hash key, so the count runs per element occurrence
        // and id: three units with id "a" get 0, 1 and 2.
        key.unit = unitsSoFar[key]++;
        keys.append(key);
    }
    return keys;
}

} // namespace

namespace XliffUnitMatch {

QList<qsizetype> matched(const XliffDocumentScanner &from, const XliffDocumentScanner &in)
{
    QHash<UnitKey, qsizetype> indexIn;
    const QList<UnitKey> keysIn = keysOf(in);
    for (qsizetype i = 0; i < keysIn.size(); ++i)
        indexIn.insert(keysIn[i], i);
    QList<qsizetype> matched;
    for (const UnitKey &key : keysOf(from))
        matched.append(indexIn.value(key, -1));
    return matched;
}

} // namespace XliffUnitMatch

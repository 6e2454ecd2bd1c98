#pragma once

#include <QList>

class XliffDocumentScanner;

// Finds the units of one version of an XLIFF text in another, as another program may
// have changed it: a unit is the n-th with its id in the m-th `file` element of its
// `original` and languages, in both.
namespace XliffUnitMatch {

// For each unit of `from`, the index of the same unit among those of `in`; -1 where `in`
// has none.
QList<qsizetype> matched(const XliffDocumentScanner &from, const XliffDocumentScanner &in);

} // namespace XliffUnitMatch

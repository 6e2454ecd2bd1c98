#include "LineDifference.h"

#include <QList>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace {
// Beyond this many cells the middle part counts as changed whole instead of being compared.
constexpr qsizetype MaximumComparedCells = 4'000'000;

QList<QStringView> linesOf(const QString &text)
{
    QList<QStringView> lines;
    for (const QStringView line : QStringView(text).tokenize(u'\n'))
        lines.append(line);
    return lines;
}

qsizetype longestCommonSubsequence(QList<QStringView> a, QList<QStringView> b)
{
    std::vector<qsizetype> previous(b.size() + 1, 0), current(b.size() + 1, 0);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j)
            current[j] = a[i - 1] == b[j - 1] ? previous[j - 1] + 1 : std::max(previous[j], current[j - 1]);
        std::swap(previous, current);
    }
    return previous[b.size()];
}
} // namespace

LineDifference LineDifference::between(const QString &before, const QString &after)
{
    QList<QStringView> a = linesOf(before);
    QList<QStringView> b = linesOf(after);
    // Writes change little: the common head and tail are skipped before comparing.
    qsizetype head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    qsizetype tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    a = a.mid(head, a.size() - head - tail);
    b = b.mid(head, b.size() - head - tail);
    const qsizetype common = a.size() * b.size() <= MaximumComparedCells ? longestCommonSubsequence(a, b) : 0;
    return { a.size() - common, b.size() - common };
}

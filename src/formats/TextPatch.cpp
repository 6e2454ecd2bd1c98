#include "formats/TextPatch.h"

#include <algorithm>

void TextPatch::replace(qsizetype start, qsizetype end, QString replacement)
{
    m_replacements.append({ start, end, std::move(replacement) });
}

QString TextPatch::appliedTo(QStringView text) const
{
    QList<const Replacement *> ordered;
    ordered.reserve(m_replacements.size());
    for (const Replacement &replacement : m_replacements)
        ordered.append(&replacement);
    // Stable, so that insertions at one position keep the order they were given in; they
    // go before a replacement that starts there.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Replacement *a, const Replacement *b) {
        return a->start < b->start || (a->start == b->start && a->end < b->end);
    });

    QString patched;
    patched.reserve(text.size());
    qsizetype copied = 0;
    for (const Replacement *replacement : ordered) {
        Q_ASSERT(replacement->start >= copied && replacement->end >= replacement->start);
        patched += text.sliced(copied, replacement->start - copied);
        patched += replacement->text;
        copied = replacement->end;
    }
    patched += text.sliced(copied);
    return patched;
}

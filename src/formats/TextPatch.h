#pragma once

#include <QList>
#include <QString>

// Replacements of ranges of one text, applied in one pass, so that every character
// outside the replaced ranges stays exactly as it was.
class TextPatch
{
public:
    // Replaces the characters [start, end) of the text; an empty range inserts. Ranges
    // must not overlap; they may be given in any order.
    void replace(qsizetype start, qsizetype end, QString replacement);
    void insert(qsizetype position, QString insertion) { replace(position, position, std::move(insertion)); }
    bool isEmpty() const { return m_replacements.isEmpty(); }

    QString appliedTo(QStringView text) const;

private:
    struct Replacement
    {
        qsizetype start;
        qsizetype end;
        QString text;
    };

    QList<Replacement> m_replacements;
};

#pragma once

#include <QString>
#include <QStringView>

#include <bitset>
#include <memory>

// Finds one search term in many texts, ignoring case exactly as
// QString::contains(term, Qt::CaseInsensitive) does, but several times faster: the
// texts are scanned for the few characters that fold to the term's first one, and only
// there compared in full.
class CaseInsensitiveMatcher
{
public:
    explicit CaseInsensitiveMatcher(const QString &term);

    const QString &term() const { return m_term; }
    // Every text contains the empty term.
    bool isContainedIn(QStringView text) const;

private:
    bool matchesAt(QStringView text, qsizetype position) const;

    QString m_term;
    QString m_foldedTerm;
    // The UTF-16 units whose case folding is the term's first unit; none when the term
    // holds characters beyond 16 bits, which QString's own search handles.
    std::unique_ptr<std::bitset<0x10000>> m_firstUnits;
};

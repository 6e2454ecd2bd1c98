#pragma once

#include <QList>

class Language;

// A set of a store's languages as one bit per Language::number(): the number modulo 128
// picks the bit, so a set of languages numbered below 128 is exact, and a larger store's
// set answers "maybe" for a language whose bit another one shares.
class LanguageBits
{
public:
    LanguageBits() = default;
    explicit LanguageBits(const QList<Language *> &languages);

    // A language outside a store (no number) is left out, and the set no longer exact.
    void add(const Language *language);
    // False only when the language is certainly not in the set.
    bool mayContain(const Language *language) const;
    // Whether both sets are exact and hold the same languages.
    bool certainlyEquals(const LanguageBits &other) const
    {
        return m_exact && other.m_exact && m_words[0] == other.m_words[0] && m_words[1] == other.m_words[1];
    }

private:
    quint64 m_words[2] = { 0, 0 };
    bool m_exact = true;
};

/*
 * Records language numbers as bits in two 64-bit words, wrapping numbers at 128, so an answer of
 * "absent" is always certain.
 */
#include "model/LanguageBits.h"

#include "model/Language.h"

namespace {

constexpr qsizetype BitCount = 128;

} // namespace

LanguageBits::LanguageBits(const QList<Language *> &languages)
{
    for (const Language *language : languages)
        add(language);
}

void LanguageBits::add(const Language *language)
{
    const qsizetype number = language ? language->number() : -1;
    if (number < 0 || number >= BitCount)
        m_exact = false;
    if (number >= 0)
        m_words[number % BitCount / 64] |= quint64(1) << (number % 64);
}

bool LanguageBits::mayContain(const Language *language) const
{
    const qsizetype number = language ? language->number() : -1;
    if (number < 0)
        return !m_exact;
    return m_words[number % BitCount / 64] & (quint64(1) << (number % 64));
}

#include "model/TokenSearchText.h"

#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/CaseFoldedText.h"

#include <algorithm>
#include <cstring>

namespace {
size_t find(std::string_view text, size_t from, std::string_view term)
{
#if defined(__GLIBC__) || defined(__APPLE__)
    // memmem compares many bytes at once, where string_view looks for the first byte.
    const void *hit = memmem(text.data() + from, text.size() - from, term.data(), term.size());
    return hit ? size_t(static_cast<const char *>(hit) - text.data()) : std::string_view::npos;
#else
    return text.find(term, from);
#endif
}
} // namespace

std::string_view TokenSearchText::FoldedTexts::text(uint64_t place) const
{
    return std::string_view(*folded).substr(size_t(place >> LengthBits), size_t(place & MaximumLength));
}

size_t TokenSearchText::FoldedTexts::operator()(uint64_t place) const
{
    return std::hash<std::string_view>()(text(place));
}

bool TokenSearchText::FoldedTexts::operator()(uint64_t left, uint64_t right) const
{
    return text(left) == text(right);
}

TokenSearchText::TokenSearchText() : m_textsOfToken(0, FoldedTexts { &m_folding }, FoldedTexts { &m_folding })
{ }

void TokenSearchText::setTokens(const QList<Token *> &tokens)
{
    if (tokens == m_tokens)
        return;
    m_tokens = tokens;
    m_positionOfToken.clear();
    m_positionOfToken.reserve(tokens.size());
    for (qsizetype position = 0; position < tokens.size(); ++position)
        m_positionOfToken.insert(tokens[position], position);
    m_chunks.assign(size_t((tokens.size() + TokensPerChunk - 1) / TokensPerChunk), Chunk());
}

void TokenSearchText::tokenChanged(const Token *token)
{
    const auto found = m_positionOfToken.constFind(token);
    if (found == m_positionOfToken.cend())
        return;
    Chunk &chunk = m_chunks[size_t(*found / TokensPerChunk)];
    chunk.built = false;
    // Let go of the memory until the next search needs it.
    std::string().swap(chunk.text);
}

void TokenSearchText::appendText(QStringView text)
{
    const size_t start = m_folding.size();
    CaseFoldedText::append(m_folding, text);
    const size_t length = m_folding.size() - start;
    // A text that folds like another of its token's adds nothing to find it by.
    if (length <= FoldedTexts::MaximumLength
        && !m_textsOfToken.insert(uint64_t(start) << FoldedTexts::LengthBits | length).second) {
        m_folding.resize(start);
        return;
    }
    m_folding.push_back(CaseFoldedText::Separator);
}

void TokenSearchText::build(qsizetype chunkIndex)
{
    Chunk &chunk = m_chunks[size_t(chunkIndex)];
    m_folding.clear();
    chunk.tokenEnds.clear();
    const qsizetype end = std::min(m_tokens.size(), (chunkIndex + 1) * TokensPerChunk);
    for (qsizetype position = chunkIndex * TokensPerChunk; position < end; ++position) {
        const Token *token = m_tokens[position];
        m_textsOfToken.clear();
        appendText(token->name());
        appendText(token->comments());
        for (const LocalizedString *string : token->localizedStrings())
            appendText(string->localizedString());
        chunk.tokenEnds.push_back(uint32_t(m_folding.size()));
    }
    // Folded into a buffer that is kept, the chunk takes exactly the memory it needs.
    chunk.text.assign(m_folding);
    chunk.built = true;
}

void TokenSearchText::findInChunk(qsizetype chunkIndex, std::string_view foldedTerm, std::vector<char> &matched)
{
    if (!m_chunks[size_t(chunkIndex)].built)
        build(chunkIndex);
    const Chunk &chunk = m_chunks[size_t(chunkIndex)];
    const qsizetype first = chunkIndex * TokensPerChunk;
    std::fill_n(matched.begin() + first, chunk.tokenEnds.size(), char(0));
    const char *text = chunk.text.data();
    size_t from = 0;
    while (from < chunk.text.size()) {
        const size_t position = find(std::string_view(text, chunk.text.size()), from, foldedTerm);
        if (position == std::string_view::npos)
            return;
        const auto tokenEnd = std::upper_bound(chunk.tokenEnds.cbegin(), chunk.tokenEnds.cend(), position);
        matched[size_t(first + (tokenEnd - chunk.tokenEnds.cbegin()))] = 1;
        // The token is found: go on with the next one.
        from = *tokenEnd;
    }
}

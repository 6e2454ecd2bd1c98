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

void TokenSearchText::build(qsizetype chunkIndex)
{
    Chunk &chunk = m_chunks[size_t(chunkIndex)];
    chunk.text.clear();
    chunk.tokenEnds.clear();
    const qsizetype end = std::min(m_tokens.size(), (chunkIndex + 1) * TokensPerChunk);
    for (qsizetype position = chunkIndex * TokensPerChunk; position < end; ++position) {
        const Token *token = m_tokens[position];
        CaseFoldedText::append(chunk.text, token->name());
        chunk.text.push_back(CaseFoldedText::Separator);
        CaseFoldedText::append(chunk.text, token->comments());
        chunk.text.push_back(CaseFoldedText::Separator);
        for (const LocalizedString *string : token->localizedStrings()) {
            CaseFoldedText::append(chunk.text, string->localizedString());
            chunk.text.push_back(CaseFoldedText::Separator);
        }
        chunk.tokenEnds.push_back(chunk.text.size());
    }
    chunk.text.shrink_to_fit();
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

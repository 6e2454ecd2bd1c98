#pragma once

#include <QHash>
#include <QList>

#include <string>
#include <string_view>
#include <vector>

class Token;

// The case-folded names, comments and texts of a list of tokens, laid out contiguously
// in chunks of a few tokens, so that a search term is found with one fast byte search
// per chunk instead of a case-insensitive comparison per text. A chunk is built on its
// first search and built again after a change of one of its tokens.
class TokenSearchText
{
public:
    static constexpr qsizetype TokensPerChunk = 64;

    // Chunks of another list are dropped; the same list keeps them.
    void setTokens(const QList<Token *> &tokens);
    const QList<Token *> &tokens() const { return m_tokens; }
    // The token's name, comments or texts changed (a token not listed is ignored).
    void tokenChanged(const Token *token);

    qsizetype chunkCount() const { return qsizetype(m_chunks.size()); }
    // Sets matched[i] for each token i of the chunk whose name, comments or a text
    // contains the folded term (CaseFoldedText), clears it for the others.
    void findInChunk(qsizetype chunk, std::string_view foldedTerm, std::vector<char> &matched);

private:
    struct Chunk
    {
        std::string text;
        // Where each token's part of the text ends.
        std::vector<size_t> tokenEnds;
        bool built = false;
    };

    void build(qsizetype chunk);

    QList<Token *> m_tokens;
    QHash<const Token *, qsizetype> m_positionOfToken;
    std::vector<Chunk> m_chunks;
};

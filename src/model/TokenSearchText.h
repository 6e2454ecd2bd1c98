#pragma once

#include <QHash>
#include <QList>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class Token;

// The case-folded names, comments and texts of a list of tokens, laid out contiguously
// in chunks of a few tokens, so that a search term is found with one fast byte search
// per chunk instead of a case-insensitive comparison per text. A chunk is built on its
// first search and built again after a change of one of its tokens. It holds each of a
// token's texts once: texts that fold alike (a language left as the development
// language's copy, a name repeated as text) are one text to search.
class TokenSearchText
{
public:
    static constexpr qsizetype TokensPerChunk = 64;

    TokenSearchText();
    TokenSearchText(const TokenSearchText &) = delete;
    TokenSearchText &operator=(const TokenSearchText &) = delete;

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
        std::vector<uint32_t> tokenEnds;
        bool built = false;
    };

    // The texts of the chunk being folded, by their place (start and length) in it,
    // hashed and compared by their folded bytes.
    struct FoldedTexts
    {
        static constexpr int LengthBits = 24;
        static constexpr uint64_t MaximumLength = (uint64_t(1) << LengthBits) - 1;

        const std::string *folded;

        std::string_view text(uint64_t place) const;
        size_t operator()(uint64_t place) const;
        bool operator()(uint64_t left, uint64_t right) const;
    };

    // Folds the text onto the chunk being built, unless its token has it already.
    void appendText(QStringView text);
    void build(qsizetype chunk);

    QList<Token *> m_tokens;
    QHash<const Token *, qsizetype> m_positionOfToken;
    std::vector<Chunk> m_chunks;
    // The chunk being built, kept between builds so that a chunk's text is allocated
    // once at its size rather than grown.
    std::string m_folding;
    std::unordered_set<uint64_t, FoldedTexts, FoldedTexts> m_textsOfToken;
};

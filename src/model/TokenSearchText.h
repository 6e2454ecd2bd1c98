#pragma once

#include "model/SearchTextFolder.h"

#include <QList>

#include <cstdint>
#include <string_view>
#include <vector>

class Token;

// The case-folded names, comments and texts of one file's keys (SearchTextFolder), laid
// out contiguously in chunks of a few keys, so that a search term is found with one
// fast byte search per chunk instead of a case-insensitive comparison per text. A chunk
// is folded again after a change of one of its keys: by the owning thread when a search
// needs it (build()), or by another thread from copies of its texts (copyTexts(), then
// install() back on the owning thread). Belongs to the thread that made it, which is
// the one that reads the store.
class TokenSearchText
{
public:
    static constexpr qsizetype TokensPerChunk = 64;

    // Chunks of the tokens, none of them folded yet.
    explicit TokenSearchText(const QList<Token *> &tokens);
    TokenSearchText(const TokenSearchText &) = delete;
    TokenSearchText &operator=(const TokenSearchText &) = delete;

    // Returns the chunk the token went to.
    qsizetype addToken(Token *token);
    void removeToken(const Token *token, qsizetype chunk);
    // A name, comment or text of one of the chunk's tokens changed.
    void chunkChanged(qsizetype chunk);
    // A text was taken off a token that the change does not name: each chunk read
    // since whose tokens hold another number of texts now changed. True when one did.
    bool findChunksThatLostTexts();

    qsizetype chunkCount() const { return qsizetype(m_chunks.size()); }
    const std::vector<Token *> &tokensOfChunk(qsizetype chunk) const { return m_chunks[size_t(chunk)].tokens; }
    bool isBuilt(qsizetype chunk) const { return m_chunks[size_t(chunk)].built; }
    // Whether every chunk is folded.
    bool isBuilt() const { return m_firstUnbuilt == chunkCount(); }
    // Bytes held by the folded chunks.
    size_t foldedBytes() const;

    // Folds the chunk unless it is built.
    void build(qsizetype chunk, SearchTextFolder &folder);
    // Sets matched[i] for each token i of the chunk whose name, comments or a text
    // contains the folded term (CaseFoldedText), clears it for the others; folds the
    // chunk first when it is not built.
    void findInChunk(
        qsizetype chunk, std::string_view foldedTerm, std::vector<char> &matched, SearchTextFolder &folder);

    // The next chunk, from `from` on, that is neither built nor copied for a fold
    // since its last change; -1 when there is none.
    qsizetype nextChunkToCopy(qsizetype from = 0);
    // Copies of the chunk's texts for another thread to fold; the version tells
    // install() whether the chunk changed meanwhile.
    TokenTextsCopy copyTexts(qsizetype chunk, uint64_t &version);
    // Takes a chunk folded from copies, unless it changed since they were taken.
    void install(qsizetype chunk, uint64_t version, FoldedTokenTexts folded);

private:
    struct Chunk
    {
        std::vector<Token *> tokens;
        FoldedTokenTexts folded;
        // Unique among all chunks ever made, so that the fold of a chunk of a file
        // gone meanwhile never lands in another.
        uint64_t version = 0;
        uint64_t copiedVersion = 0;
        // The texts of the chunk's tokens when they were last read.
        size_t textCount = 0;
        bool built = false;
    };

    void markChanged(Chunk &chunk, qsizetype index);
    static size_t textCountOf(const Chunk &chunk);
    void markBuilt(Chunk &chunk);

    std::vector<Chunk> m_chunks;
    // No chunk before it is unbuilt (a chunk from it on may be built).
    qsizetype m_firstUnbuilt = 0;
};

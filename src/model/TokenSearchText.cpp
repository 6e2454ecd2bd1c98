/*
 * Keeps the keys in chunks of at most TokensPerChunk, each with a folded text to search, and folds
 * a chunk again only after it changes. Each change gives the chunk a fresh version and drops its
 * folded text. m_firstUnbuilt is a lower bound on the first chunk still to fold. A chunk is folded
 * either here by build, or elsewhere: nextChunkToCopy picks it, copyTexts copies its texts with
 * its version, and install accepts the folded result only if that version is still current and the
 * chunk was not built meanwhile. findInChunk searches one chunk and marks which of its keys
 * matched.
 */
#include "model/TokenSearchText.h"

#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ByteSearch.h"

#include <algorithm>
#include <atomic>

namespace {
uint64_t newVersion()
{
    // The counter is atomic and shared by all instances, so every chunk version is unique, even
    // across threads.
    static std::atomic<uint64_t> lastVersion = 0;
    return ++lastVersion;
}

// The texts a key is found by, in this order: its name, its comments, then its texts.
template<class Visit> void forEachTextOf(const Token *token, Visit &&visit)
{
    visit(token->name());
    visit(token->comments());
    for (const LocalizedString *string : token->localizedStrings())
        visit(string->localizedString());
}
} // namespace

TokenSearchText::TokenSearchText(const QList<Token *> &tokens)
{
    // Rounded up. Example: 10 tokens at 4 per chunk give 3 chunks holding 4, 4 and 2.
    m_chunks.resize(size_t((tokens.size() + TokensPerChunk - 1) / TokensPerChunk));
    for (qsizetype chunk = 0; chunk < chunkCount(); ++chunk) {
        const auto first = tokens.cbegin() + chunk * TokensPerChunk;
        m_chunks[size_t(chunk)].tokens.assign(first, first + std::min(TokensPerChunk, tokens.cend() - first));
        m_chunks[size_t(chunk)].version = newVersion();
    }
}

qsizetype TokenSearchText::addToken(Token *token)
{
    // A new chunk is started only when there is none or the last one is full.
    if (m_chunks.empty() || qsizetype(m_chunks.back().tokens.size()) >= TokensPerChunk)
        m_chunks.emplace_back();
    const qsizetype index = chunkCount() - 1;
    m_chunks.back().tokens.push_back(token);
    markChanged(m_chunks.back(), index);
    return index;
}

void TokenSearchText::removeToken(const Token *token, qsizetype index)
{
    Chunk &chunk = m_chunks[size_t(index)];
    const auto found = std::find(chunk.tokens.begin(), chunk.tokens.end(), token);
    // A token not in that chunk leaves the chunk and its version unchanged.
    if (found == chunk.tokens.end())
        return;
    chunk.tokens.erase(found);
    markChanged(chunk, index);
}

void TokenSearchText::chunkChanged(qsizetype index)
{
    markChanged(m_chunks[size_t(index)], index);
}

bool TokenSearchText::findChunksThatLostTexts()
{
    bool found = false;
    for (qsizetype index = 0; index < chunkCount(); ++index) {
        Chunk &chunk = m_chunks[size_t(index)];
        // A chunk copied for a fold is checked too: its fold must not be taken.
        const bool read = chunk.built || chunk.copiedVersion == chunk.version;
        // A different count means texts were added or removed without chunkChanged. Such a chunk
        // is marked changed and must be folded again.
        if (read && textCountOf(chunk) != chunk.textCount) {
            markChanged(chunk, index);
            found = true;
        }
    }
    return found;
}

size_t TokenSearchText::textCountOf(const Chunk &chunk)
{
    size_t count = 0;
    for (const Token *token : chunk.tokens)
        count += size_t(token->localizedStrings().size());
    return count;
}

void TokenSearchText::markChanged(Chunk &chunk, qsizetype index)
{
    chunk.version = newVersion();
    chunk.built = false;
    // Let go of the memory until the chunk is folded again.
    chunk.folded = {};
    // Lowered so nextChunkToCopy looks at this chunk again.
    m_firstUnbuilt = std::min(m_firstUnbuilt, index);
}

void TokenSearchText::markBuilt(Chunk &chunk)
{
    chunk.built = true;
    // Only advances over a built run from the front, so it remains a lower bound.
    while (m_firstUnbuilt < chunkCount() && m_chunks[size_t(m_firstUnbuilt)].built)
        ++m_firstUnbuilt;
}

size_t TokenSearchText::foldedBytes() const
{
    size_t bytes = 0;
    for (const Chunk &chunk : m_chunks)
        bytes += chunk.folded.text.capacity() + chunk.folded.tokenEnds.capacity() * sizeof(uint32_t);
    return bytes;
}

void TokenSearchText::build(qsizetype index, SearchTextFolder &folder)
{
    Chunk &chunk = m_chunks[size_t(index)];
    if (chunk.built)
        return;
    for (const Token *token : chunk.tokens) {
        folder.beginToken();
        // Texts go in the same order as copyTexts uses: name, comments, then each text.
        forEachTextOf(token, [&folder](const QString &text) { folder.addText(text); });
        folder.endToken();
    }
    chunk.folded = folder.take();
    // Recorded so findChunksThatLostTexts can notice texts added or removed later.
    chunk.textCount = textCountOf(chunk);
    markBuilt(chunk);
}

void TokenSearchText::findInChunk(
    qsizetype index, std::string_view foldedTerm, std::vector<char> &matched, SearchTextFolder &folder)
{
    build(index, folder);
    const Chunk &chunk = m_chunks[size_t(index)];
    matched.assign(chunk.tokens.size(), char(0));
    const std::string_view text = chunk.folded.text;
    const std::vector<uint32_t> &ends = chunk.folded.tokenEnds;
    size_t from = 0;
    while (from < text.size()) {
        const size_t position = ByteSearch::find(text, from, foldedTerm);
        if (position == std::string_view::npos)
            return;
        // The first end above the position belongs to the key holding the match. Example: ends [5,
        // 12, 20] and a match at 7 give key 1; the search then resumes at 12, so each key is
        // counted once.
        const auto tokenEnd = std::upper_bound(ends.cbegin(), ends.cend(), position);
        matched[size_t(tokenEnd - ends.cbegin())] = 1;
        // The token is found: go on with the next one.
        from = *tokenEnd;
    }
}

qsizetype TokenSearchText::nextChunkToCopy(qsizetype from)
{
    // Chunks before m_firstUnbuilt are built, so the scan starts no earlier.
    for (qsizetype index = std::max(from, m_firstUnbuilt); index < chunkCount(); ++index) {
        const Chunk &chunk = m_chunks[size_t(index)];
        // A chunk whose current version is already copied has a fold under way and is not copied
        // twice.
        if (!chunk.built && chunk.copiedVersion != chunk.version)
            return index;
    }
    return -1;
}

TokenTextsCopy TokenSearchText::copyTexts(qsizetype index, uint64_t &version)
{
    Chunk &chunk = m_chunks[size_t(index)];
    TokenTextsCopy copy;
    copy.tokenEnds.reserve(chunk.tokens.size());
    if (!chunk.tokens.empty())
        copy.texts.reserve(chunk.tokens.size() * size_t(2 + chunk.tokens.front()->localizedStrings().size()));
    for (const Token *token : chunk.tokens) {
        forEachTextOf(token, [&copy](const QString &text) { copy.texts.push_back(text); });
        copy.tokenEnds.push_back(uint32_t(copy.texts.size()));
    }
    chunk.copiedVersion = chunk.version;
    // The texts beyond each token's name and comments.
    chunk.textCount = copy.texts.size() - 2 * chunk.tokens.size();
    version = chunk.version;
    return copy;
}

void TokenSearchText::install(qsizetype index, uint64_t version, FoldedTokenTexts folded)
{
    if (index >= chunkCount())
        return;
    Chunk &chunk = m_chunks[size_t(index)];
    // A fold is dropped if the chunk changed after the copy (new version) or was built here
    // meanwhile.
    if (chunk.built || chunk.version != version)
        return;
    chunk.folded = std::move(folded);
    markBuilt(chunk);
}

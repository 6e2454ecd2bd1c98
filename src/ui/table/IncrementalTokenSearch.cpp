/*
 * Searches the tokens' files for a case-folded term in short slices driven by a zero-interval
 * timer, setting each token's visible flag one chunk at a time. m_nextFile and m_nextChunk are the
 * cursor; finish sets m_nextFile to -1 and stops the timer. While the search runs, resultsChanged
 * comes at intervals and once at the end, and runningChanged reports each switch between idle and
 * running.
 */
#include "ui/table/IncrementalTokenSearch.h"

#include "model/File.h"
#include "model/ProjectSearchText.h"
#include "model/Token.h"
#include "platform/CaseFoldedText.h"

IncrementalTokenSearch::IncrementalTokenSearch(ProjectSearchText &searchText, QObject *parent)
    : QObject(parent), m_searchText(searchText)
{
    m_sliceTimer.setInterval(0);
    connect(&m_sliceTimer, &QTimer::timeout, this, &IncrementalTokenSearch::continueSearch);
}

void IncrementalTokenSearch::setTokens(const QList<Token *> &tokens)
{
    m_tokens = tokens;
    m_files.clear();
    m_someTokens.clear();
    QSet<const File *> files;
    // Example: with files of 10 and 5 tokens and all 15 tokens given, no set is needed. Given 12
    // of them, the set is built and the other 3 keep their flags.
    qsizetype tokensOfFiles = 0;
    for (const Token *token : tokens) {
        const File *file = token->file();
        // Files are listed once, in order of first use. Tokens without a file are never searched,
        // though an empty term still shows them.
        if (!file || (!m_files.isEmpty() && m_files.constLast() == file) || files.contains(file))
            continue;
        files.insert(file);
        m_files.append(file);
        tokensOfFiles += file->tokens().size();
        // Made now, so that the folding thread starts on it before the first search.
        m_searchText.textOfFile(file);
    }
    m_searchText.setPreferredFiles(m_files);
    // A file's tokens (the usual list) need no look-up of each found token.
    if (tokensOfFiles != tokens.size())
        m_someTokens = QSet<const Token *>(tokens.cbegin(), tokens.cend());
    // A running search goes on over the new list.
    if (isRunning()) {
        m_nextFile = 0;
        m_nextChunk = 0;
    }
}

bool IncrementalTokenSearch::start(const QString &term)
{
    const bool wasRunning = isRunning();
    m_foldedTerm = CaseFoldedText::folded(term);
    m_nextFile = 0;
    m_nextChunk = 0;
    m_sinceResults.start();
    // A search that ends in its first slice emits no resultsChanged.
    if (runSlice()) {
        finish();
        if (wasRunning)
            emit runningChanged(false);
        return true;
    }
    m_sliceTimer.start();
    if (!wasRunning)
        emit runningChanged(true);
    return false;
}

void IncrementalTokenSearch::continueSearch()
{
    if (runSlice()) {
        finish();
        emit resultsChanged();
        emit runningChanged(false);
    } else if (m_sinceResults.elapsed() >= ResultsIntervalMilliseconds) {
        // While running, resultsChanged comes once ResultsIntervalMilliseconds have passed since
        // the last one, checked after each slice.
        m_sinceResults.restart();
        emit resultsChanged();
    }
}

bool IncrementalTokenSearch::runSlice()
{
    if (m_foldedTerm.empty()) {
        // Every text contains the empty term.
        for (Token *token : std::as_const(m_tokens))
            token->setVisible(true);
        m_nextFile = m_files.size();
        return true;
    }
    QElapsedTimer slice;
    slice.start();
    while (m_nextFile < m_files.size() && slice.elapsed() < SliceMilliseconds) {
        TokenSearchText *text = m_searchText.textOfFile(m_files[m_nextFile]);
        // A file without a text, or one past its last chunk, moves the cursor on to the next file.
        if (!text || m_nextChunk >= text->chunkCount()) {
            ++m_nextFile;
            m_nextChunk = 0;
            continue;
        }
        text->findInChunk(m_nextChunk, m_foldedTerm, m_matched, m_folder);
        applyMatches(*text, m_nextChunk++);
    }
    return m_nextFile == m_files.size();
}

void IncrementalTokenSearch::applyMatches(const TokenSearchText &text, qsizetype chunk)
{
    const std::vector<Token *> &tokens = text.tokensOfChunk(chunk);
    for (size_t position = 0; position < tokens.size(); ++position) {
        // m_matched has one entry per token of the chunk, nonzero for a match.
        if (m_someTokens.isEmpty() || m_someTokens.contains(tokens[position]))
            tokens[position]->setVisible(m_matched[position] != 0);
    }
}

void IncrementalTokenSearch::finish()
{
    m_nextFile = -1;
    m_sliceTimer.stop();
}

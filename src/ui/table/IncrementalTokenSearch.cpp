#include "ui/table/IncrementalTokenSearch.h"

#include "model/Token.h"
#include "platform/CaseFoldedText.h"

#include <algorithm>

IncrementalTokenSearch::IncrementalTokenSearch(QObject *parent) : QObject(parent)
{
    m_sliceTimer.setInterval(0);
    connect(&m_sliceTimer, &QTimer::timeout, this, &IncrementalTokenSearch::continueSearch);
}

bool IncrementalTokenSearch::start(const QString &term)
{
    const bool wasRunning = isRunning();
    m_foldedTerm = CaseFoldedText::folded(term);
    m_matched.assign(size_t(m_searchText.tokens().size()), char(0));
    m_next = 0;
    m_applied = 0;
    m_sinceResults.start();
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
        applyResults();
        m_sinceResults.restart();
        emit resultsChanged();
    }
}

bool IncrementalTokenSearch::runSlice()
{
    const qsizetype chunks = m_searchText.chunkCount();
    if (m_foldedTerm.empty()) {
        // Every text contains the empty term.
        std::fill(m_matched.begin(), m_matched.end(), char(1));
        m_next = chunks;
        return true;
    }
    QElapsedTimer slice;
    slice.start();
    while (m_next < chunks && slice.elapsed() < SliceMilliseconds)
        m_searchText.findInChunk(m_next++, m_foldedTerm, m_matched);
    return m_next == chunks;
}

void IncrementalTokenSearch::applyResults()
{
    const QList<Token *> &tokens = m_searchText.tokens();
    const qsizetype searched = std::min(tokens.size(), m_next * TokenSearchText::TokensPerChunk);
    for (; m_applied < searched; ++m_applied)
        tokens[m_applied]->setVisible(m_matched[size_t(m_applied)] != 0);
}

void IncrementalTokenSearch::finish()
{
    applyResults();
    m_next = -1;
    m_sliceTimer.stop();
}

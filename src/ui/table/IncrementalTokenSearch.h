#pragma once

#include "model/TokenSearchText.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <string>
#include <vector>

// Sets the visible flag of every token of a list by a search term, a slice of a few
// milliseconds at a time, so that typing never waits for a search through millions of
// texts: the first slice runs at once (a small list is done then), the rest between
// the window's events. A new term or list drops the running search.
class IncrementalTokenSearch : public QObject
{
    Q_OBJECT

public:
    // Time of one slice; the window answers the next keystroke after it.
    static constexpr qint64 SliceMilliseconds = 8;
    // A long search shows what it found so far this often.
    static constexpr qint64 ResultsIntervalMilliseconds = 150;

    explicit IncrementalTokenSearch(QObject *parent = nullptr);

    TokenSearchText &searchText() { return m_searchText; }
    // Searches the tokens of searchText() for the term; true when it is done already.
    bool start(const QString &term);
    bool isRunning() const { return m_next >= 0; }

signals:
    // Visible flags changed after start() returned: partial results or the last ones.
    void resultsChanged();
    void runningChanged(bool running);

private:
    void continueSearch();
    // Searches chunks for a slice of time; true when every chunk is searched.
    bool runSlice();
    // Sets the visible flags of the tokens searched so far.
    void applyResults();
    void finish();

    TokenSearchText m_searchText;
    std::string m_foldedTerm;
    std::vector<char> m_matched;
    // The next chunk to search; -1 when no search runs.
    qsizetype m_next = -1;
    qsizetype m_applied = 0;
    QTimer m_sliceTimer;
    QElapsedTimer m_sinceResults;
};

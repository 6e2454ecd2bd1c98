#pragma once

#include "model/SearchTextFolder.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <string>
#include <vector>

class File;
class ProjectSearchText;
class Token;
class TokenSearchText;

// Sets the visible flag of every token of a list by a search term, through the search
// texts of their files (ProjectSearchText), a slice of a few milliseconds at a time, so
// that typing never waits for a search through millions of texts: the first slice runs
// at once (a small list is done then), the rest between the window's events. A new
// term or list drops the running search.
class IncrementalTokenSearch : public QObject
{
    Q_OBJECT

public:
    // Time of one slice; the window answers the next keystroke after it.
    static constexpr qint64 SliceMilliseconds = 8;
    // A long search shows what it found so far this often.
    static constexpr qint64 ResultsIntervalMilliseconds = 150;

    explicit IncrementalTokenSearch(ProjectSearchText &searchText, QObject *parent = nullptr);

    // The tokens searched from the next start() on; each belongs to a file.
    void setTokens(const QList<Token *> &tokens);
    // Searches the tokens for the term; true when it is done already.
    bool start(const QString &term);
    bool isRunning() const { return m_nextFile >= 0; }

signals:
    // Visible flags changed after start() returned: partial results or the last ones.
    void resultsChanged();
    void runningChanged(bool running);

private:
    void continueSearch();
    // Searches chunks for a slice of time; true when every chunk is searched.
    bool runSlice();
    // Sets the visible flags of the chunk's tokens from m_matched.
    void applyMatches(const TokenSearchText &text, qsizetype chunk);
    void finish();

    ProjectSearchText &m_searchText;
    QList<Token *> m_tokens;
    // The files of the tokens; when the tokens are not all of them, those tokens.
    QList<const File *> m_files;
    QSet<const Token *> m_someTokens;
    SearchTextFolder m_folder;
    std::string m_foldedTerm;
    std::vector<char> m_matched;
    // The next chunk to search, of m_files[m_nextFile]; -1 when no search runs.
    qsizetype m_nextFile = -1;
    qsizetype m_nextChunk = 0;
    QTimer m_sliceTimer;
    QElapsedTimer m_sinceResults;
};

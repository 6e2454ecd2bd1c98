#pragma once

#include <QJsonObject>
#include <QString>

// Opens a project folder in a document window laid out offscreen and measures what the
// user waits for around the token table: building the navigation tree, choosing another
// file (tree, table and statistics, painted), refreshing the statistics, and a log of
// 10,000 entries arriving one error at a time and scrolled page by page.
class WindowPanesBenchmark
{
public:
    WindowPanesBenchmark(QString projectPath, int repeat);

    // Timings in ms; the best of the runs, and for scrolling the slowest page.
    QJsonObject run() const;

private:
    QString m_projectPath;
    int m_repeat;
};

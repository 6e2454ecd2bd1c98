#pragma once

#include <QJsonObject>
#include <QString>

// Opens a project in the real document window, offscreen, with every pane shown (the
// Statistics tab in front), and measures what a user waits for at its worst: opening
// (and how long the event loop stalls meanwhile) against opening without a window,
// switching to the file, the results of a search, each keystroke of one, committing
// an edit, painting a screen of the table, rebuilding the navigation tree, validating
// and logging.
class WindowBenchmark
{
public:
    // Opens only, in a process of its own: with the window or without.
    enum class OpenOnly { No, Window, Headless };

    struct Options
    {
        QString path;
        // The file switched to, searched and edited (its path in the language folder);
        // empty: the file with the most keys.
        QString fileName;
        // Typed one character at a time; a term found nowhere reads every text.
        QString searchTerm = QStringLiteral("zq#");
        int repeat = 5;
        // Fresh processes opening with and without the window, one after the other.
        int openRounds = 3;
        OpenOnly openOnly = OpenOnly::No;
    };

    explicit WindowBenchmark(Options options);

    QJsonObject run() const;

private:
    // False when the project did not open.
    bool measureWindow(QJsonObject &report) const;
    QJsonObject openOnly() const;
    // Opening with and without the window, each in a fresh process, alternated.
    void compareOpens(QJsonObject &report) const;

    Options m_options;
};

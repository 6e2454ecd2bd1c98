#pragma once

#include <QJsonObject>
#include <QString>

// Opens a project in the real document window, offscreen, with every pane shown (the
// Statistics tab in front), and measures what a user waits for at its worst: opening
// (and how long the event loop stalls meanwhile) against opening without a window,
// switching to the file, each keystroke of a search, committing an edit, painting a
// screen of the table, rebuilding the navigation tree, validating and logging.
class WindowBenchmark
{
public:
    struct Options
    {
        QString path;
        // The file switched to, searched and edited (its path in the language folder);
        // empty: the file with the most keys.
        QString fileName;
        // Typed one character at a time; a term found nowhere reads every text.
        QString searchTerm = QStringLiteral("zq#");
        int repeat = 5;
    };

    explicit WindowBenchmark(Options options);

    QJsonObject run() const;

private:
    // False when the project did not open.
    bool measureWindow(QJsonObject &report) const;

    Options m_options;
};

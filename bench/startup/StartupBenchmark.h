#pragma once

#include <QElapsedTimer>
#include <QJsonArray>
#include <QObject>
#include <QPointer>

class DocumentWindowController;
class LoadingSheet;
class QWidget;

// Measures a start of the application on one document: from the process's start to
// the document window painted with the project loaded, and how the loading sheet
// kept painting while the files were read.
class StartupBenchmark : public QObject
{
    Q_OBJECT

public:
    // Milliseconds since the process started (the kernel's start time, 10 ms steps).
    static double millisecondsSinceProcessStart();

    void watch(DocumentWindowController *controller);
    // Prints the report and quits once the window painted after loading.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish();

    QPointer<QWidget> m_window;
    QPointer<LoadingSheet> m_sheet;
    bool m_loaded = false;
    double m_firstSheetPaint = -1;
    double m_lastSheetPaint = -1;
    int m_sheetPaints = 0;
    int m_progressUpdates = 0;
    QJsonArray m_progressTexts;
};

/*
 * Measures how long the application takes to start on one document: the time from the process's
 * start until the document window first paints after its loading sheet has finished. `watch`
 * attaches to the window and the loading sheet, counts progress updates and keeps a sample of
 * their texts. `eventFilter` records the time of every sheet paint. On the first window paint
 * after loading it prints one compact JSON line and quits. `watch` has to run before loading
 * begins, or the early sheet paints and progress updates are missed.
 */
#include "StartupBenchmark.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "ui/frame/XRDocumentWindow.h"
#include "ui/window/DocumentWindowController.h"
#include "ui/window/LoadingSheet.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <unistd.h>

double StartupBenchmark::millisecondsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    // Without a readable /proc the result is -1, and that value goes into the report unchanged.
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The command name may hold blanks; the fields after its closing parenthesis do not.
    const QByteArray line = stat.readAll();
    // The +2 skips the parenthesis and the blank after it, so fields[0] is the state, the line's
    // third field.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Field 22 of the whole line (start time in clock ticks since boot) is the 20th after the name.
    const double startTicks = fields.value(19).toDouble();
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMilliseconds = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    // Both times count from boot; for example, at 100 ticks per second a start of 5000 ticks is
    // 50000 ms, and subtracting it from now gives the process's age.
    return nowMilliseconds - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

void StartupBenchmark::watch(DocumentWindowController *controller)
{
    m_window = controller->window();
    m_sheet = controller->loadingSheet();
    m_window->installEventFilter(this);
    m_sheet->installEventFilter(this);
    connect(m_sheet, &LoadingSheet::progressUpdated, this, [this](qsizetype filesRead, qsizetype fileCount) {
        ++m_progressUpdates;
        // With 250 files, the texts kept are those of updates 1, 100, 200 and 250.
        if (filesRead == 1 || filesRead == fileCount || filesRead % 100 == 0)
            m_progressTexts.append(m_sheet->progressText());
    });
    connect(m_sheet, &QDialog::finished, this, [this] {
        m_loaded = true;
        // Asks for a repaint so that a window paint with m_loaded set reaches the filter, even if
        // nothing else would repaint the window.
        m_window->update();
    });
}

bool StartupBenchmark::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return false;
    const double now = millisecondsSinceProcessStart();
    if (watched == m_sheet) {
        ++m_sheetPaints;
        if (m_firstSheetPaint < 0)
            m_firstSheetPaint = now;
        m_lastSheetPaint = now;
    } else if (watched == m_window && m_loaded) {
        // Removing the filter first makes the report print once; the quit is queued so that this
        // paint still completes.
        m_window->removeEventFilter(this);
        QJsonObject report;
        report[QStringLiteral("processStartToWindowPaintedMs")] = now;
        report[QStringLiteral("firstSheetPaintMs")] = m_firstSheetPaint;
        report[QStringLiteral("lastSheetPaintMs")] = m_lastSheetPaint;
        report[QStringLiteral("sheetPaints")] = m_sheetPaints;
        report[QStringLiteral("progressUpdates")] = m_progressUpdates;
        report[QStringLiteral("progressTexts")] = m_progressTexts;
        std::printf("%s\n", QJsonDocument(report).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    // Paints are only observed, never consumed.
    return false;
}

#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

// The sheet over a document window while its project is read: a text, the files read
// so far and a progress bar. Reading runs on the main thread, so the sheet paints
// itself between files.
class LoadingSheet : public QDialog
{
    Q_OBJECT

public:
    explicit LoadingSheet(QWidget *window);

    void showWithText(const QString &text);
    void updateProgress(qsizetype filesRead, qsizetype fileCount);
    void hideSheet();

    QString text() const;
    QString progressText() const;

signals:
    void progressUpdated(qsizetype filesRead, qsizetype fileCount);

private:
    // Paints now: no event loop runs while the project is read.
    void paintNow();

    QLabel *m_progressLabel;
    QLabel *m_detailLabel;
    QProgressBar *m_progressIndicator;
    QElapsedTimer m_sinceLastPaint;
};

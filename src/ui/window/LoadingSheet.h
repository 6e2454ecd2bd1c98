#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

// The sheet over a document window while its project is read: a text, the file being
// read, the files read so far (one per File and language) with a progress bar, and
// Cancel. The project is read on a thread of its own while the window's event loop runs.
class LoadingSheet : public QDialog
{
    Q_OBJECT

public:
    explicit LoadingSheet(QWidget *window);

    // Shows the sheet busy, without Cancel, until progress comes.
    void showWithText(const QString &text);
    // Progress of a load, which Cancel can stop.
    void updateProgress(qsizetype filesRead, qsizetype fileCount, const QString &currentFile);
    void hideSheet();

    QString text() const;
    QString progressText() const;
    QString currentFileText() const;
    bool isCancellable() const;

signals:
    void progressUpdated(qsizetype filesRead, qsizetype fileCount);
    // The user wants the load stopped (Cancel or Escape).
    void cancelRequested();

protected:
    // Escape asks to cancel instead of hiding the sheet over a load that goes on.
    void reject() override;

private:
    void requestCancel();
    // Paints now: a sheet shown by work on the window's thread has no event loop.
    void paintNow();

    QLabel *m_progressLabel;
    QLabel *m_fileLabel;
    QLabel *m_detailLabel;
    QProgressBar *m_progressIndicator;
    QPushButton *m_cancelButton;
    // In full: the label shows what fits.
    QString m_currentFile;
};

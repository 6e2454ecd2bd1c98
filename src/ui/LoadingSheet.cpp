/*
 * Runs a window-modal progress sheet while a project is read on the main thread. showWithText
 * opens it in busy mode, updateProgress switches to a file count and paints at most about every 40
 * ms, and hideSheet closes it as accepted. Painting goes through paintNow, which handles pending
 * non-input events before repainting, since the reading code keeps the event loop from running.
 */
#include "ui/LoadingSheet.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
// Painting after every file of a large project would cost more than reading it.
constexpr qint64 repaintIntervalMilliseconds = 40;
} // namespace

LoadingSheet::LoadingSheet(QWidget *window)
    : QDialog(window, Qt::Sheet),
      m_progressLabel(new QLabel(this)),
      m_detailLabel(new QLabel(this)),
      m_progressIndicator(new QProgressBar(this))
{
    setWindowModality(Qt::WindowModal);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    QFont bold = m_progressLabel->font();
    bold.setBold(true);
    m_progressLabel->setFont(bold);
    layout->addWidget(m_progressLabel);
    layout->addWidget(m_progressIndicator);
    layout->addWidget(m_detailLabel);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setMinimumWidth(320);
}

void LoadingSheet::showWithText(const QString &text)
{
    m_progressLabel->setText(text);
    m_detailLabel->clear();
    // Busy until the number of files is known.
    m_progressIndicator->setRange(0, 0);
    open();
    paintNow();
}

void LoadingSheet::updateProgress(qsizetype filesRead, qsizetype fileCount)
{
    m_progressIndicator->setRange(0, int(fileCount));
    m_progressIndicator->setValue(int(filesRead));
    m_detailLabel->setText(tr("%1 of %2 files read").arg(filesRead).arg(fileCount));
    // Paints on the first update and on the last file, and otherwise only once 40 ms have passed
    // since the last paint. With a file read every 10 ms, about one update in four is shown.
    if (filesRead == fileCount || !m_sinceLastPaint.isValid()
        || m_sinceLastPaint.elapsed() >= repaintIntervalMilliseconds)
        paintNow();
    emit progressUpdated(filesRead, fileCount);
}

void LoadingSheet::hideSheet()
{
    done(QDialog::Accepted);
}

QString LoadingSheet::text() const
{
    return m_progressLabel->text();
}

QString LoadingSheet::progressText() const
{
    return m_detailLabel->text();
}

void LoadingSheet::paintNow()
{
    // User input stays queued, so clicks cannot reach the window while the project is still being
    // read.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (isVisible())
        repaint();
    m_sinceLastPaint.restart();
}

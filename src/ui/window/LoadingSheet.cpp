/*
 * Implements a window-modal sheet dialog that shows the progress of reading a project.
 * showWithText opens it busy, with Cancel hidden. updateProgress sets the bar, the file and the
 * count, then shows Cancel. requestCancel disables Cancel, shows "Cancelling..." and emits
 * cancelRequested. hideSheet closes the sheet as accepted. The full path of the current file is
 * kept apart from its elided label.
 */
#include "ui/window/LoadingSheet.h"

#include "ui/widgets/PlainTextFormat.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

LoadingSheet::LoadingSheet(QWidget *window)
    : QDialog(window, Qt::Sheet),
      m_progressLabel(new QLabel(this)),
      m_fileLabel(new QLabel(this)),
      m_detailLabel(new QLabel(this)),
      m_progressIndicator(new QProgressBar(this)),
      m_cancelButton(new QPushButton(tr("Cancel"), this))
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
    layout->addWidget(m_fileLabel);
    layout->addWidget(m_detailLabel);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setMinimumWidth(320);
    // A long path must not widen the sheet: the label shows what fits.
    m_fileLabel->setMinimumWidth(320);
    // The names of the project's files, as they are.
    for (QLabel *label : { m_progressLabel, m_fileLabel, m_detailLabel })
        label->setTextFormat(Qt::PlainText);
    // Ignored horizontally, the label's hint from a long text does not grow the layout; the 320
    // minimum still reserves its room.
    m_fileLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_cancelButton, QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(m_cancelButton, &QPushButton::clicked, this, &LoadingSheet::requestCancel);
}

void LoadingSheet::showWithText(const QString &text)
{
    m_progressLabel->setText(text);
    m_fileLabel->clear();
    m_currentFile.clear();
    m_detailLabel->clear();
    // Every showing resets Cancel: it stays hidden until progress comes, and it is enabled again
    // after an earlier showing's cancel disabled it.
    m_cancelButton->hide();
    m_cancelButton->setEnabled(true);
    // Busy until the number of files is known.
    m_progressIndicator->setRange(0, 0);
    // open shows the sheet without blocking the caller, unlike exec; paintNow then draws it.
    open();
    paintNow();
}

void LoadingSheet::updateProgress(qsizetype filesRead, qsizetype fileCount, const QString &currentFile)
{
    // With 3 of 12 files read, the bar is a quarter full and the detail reads "3 of 12 files
    // read". A count of 0 gives the range 0 to 0, which shows the bar busy again.
    m_progressIndicator->setRange(0, int(fileCount));
    m_progressIndicator->setValue(int(filesRead));
    // The label is elided in the middle to its current width, so the start of the path and the
    // file name both stay in view.
    m_fileLabel->setText(fontMetrics().elidedText(currentFile, Qt::ElideMiddle, m_fileLabel->width()));
    m_fileLabel->setToolTip(PlainTextFormat::toolTip(currentFile));
    m_currentFile = currentFile;
    m_detailLabel->setText(tr("%1 of %2 files read").arg(filesRead).arg(fileCount));
    m_cancelButton->show();
    emit progressUpdated(filesRead, fileCount);
}

void LoadingSheet::hideSheet()
{
    // Accepted, so the sheet closes without going through reject and without asking to cancel.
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

QString LoadingSheet::currentFileText() const
{
    return m_currentFile;
}

bool LoadingSheet::isCancellable() const
{
    // True only once progress has shown Cancel and before a cancel request has disabled it.
    return !m_cancelButton->isHidden() && m_cancelButton->isEnabled();
}

void LoadingSheet::reject()
{
    // Escape before any progress, or after a cancel, does nothing, so cancelRequested fires at
    // most once per showing.
    if (isCancellable())
        requestCancel();
}

void LoadingSheet::requestCancel()
{
    m_cancelButton->setEnabled(false);
    m_progressLabel->setText(tr("Cancelling..."));
    emit cancelRequested();
}

void LoadingSheet::paintNow()
{
    // Pending events run, but user input does not, so no click can start other work while the
    // sheet is drawn.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (isVisible())
        repaint();
}

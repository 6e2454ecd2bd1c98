/*
 * Builds the status-bar counter widget as one row: warning image, warning count, error image,
 * error count. Each pair is hidden while its count is zero, and getters report each count's text
 * and visibility. A mouse release inside the widget emits clicked, which LoggingController passes
 * on as logAreaRequested.
 */
#include "ui/log/LoggingCountersView.h"

#include "ui/log/LoggingImage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {
// A label holding the named image at 16 by 16; a name without an image leaves an empty pixmap.
QLabel *imageLabel(const QString &imageName)
{
    auto *label = new QLabel;
    label->setPixmap(LoggingImage::named(imageName).pixmap(16, 16));
    return label;
}
} // namespace

LoggingCountersView::LoggingCountersView(QWidget *parent)
    : QWidget(parent),
      m_warningImageView(imageLabel(QStringLiteral("warning.png"))),
      m_warningCountTextField(new QLabel),
      m_errorImageView(imageLabel(QStringLiteral("error.png"))),
      m_errorCountTextField(new QLabel)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(m_warningImageView);
    layout->addWidget(m_warningCountTextField);
    // The gap goes with the error counter, so that warnings alone end at the right edge.
    m_errorImageView->setContentsMargins(CounterSpacing, 0, 0, 0);
    layout->addWidget(m_errorImageView);
    layout->addWidget(m_errorCountTextField);
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("Show the log"));
    // Starting at zero hides all four labels.
    setCounts(0, 0);
}

void LoggingCountersView::setCounts(qint64 warningCount, qint64 errorCount)
{
    m_warningCountTextField->setText(QString::number(warningCount));
    m_errorCountTextField->setText(QString::number(errorCount));
    // Example: setCounts(2, 0) shows the warning image and "2" and hides both error labels.
    m_warningImageView->setVisible(warningCount != 0);
    m_warningCountTextField->setVisible(warningCount != 0);
    m_errorImageView->setVisible(errorCount != 0);
    m_errorCountTextField->setVisible(errorCount != 0);
}

QString LoggingCountersView::warningCountText() const
{
    return m_warningCountTextField->text();
}

QString LoggingCountersView::errorCountText() const
{
    return m_errorCountTextField->text();
}

bool LoggingCountersView::isWarningCountShown() const
{
    // isHidden reads the label's own flag, so the answer holds even while the widget itself is not
    // on screen.
    return !m_warningCountTextField->isHidden();
}

bool LoggingCountersView::isErrorCountShown() const
{
    return !m_errorCountTextField->isHidden();
}

void LoggingCountersView::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release inside the widget counts: pressing and dragging off it cancels the click.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

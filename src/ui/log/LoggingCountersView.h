#pragma once

#include <QWidget>

class QLabel;

// The log's counters at the right of the status bar: warnings, then errors, each with
// its image and hidden at zero. A click on them asks for the log.
class LoggingCountersView : public QWidget
{
    Q_OBJECT

public:
    // The gap between the warning count and the error image.
    static constexpr int CounterSpacing = 14;

    explicit LoggingCountersView(QWidget *parent = nullptr);

    void setCounts(qint64 warningCount, qint64 errorCount);
    QString warningCountText() const;
    QString errorCountText() const;
    bool isWarningCountShown() const;
    bool isErrorCountShown() const;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_warningImageView;
    QLabel *m_warningCountTextField;
    QLabel *m_errorImageView;
    QLabel *m_errorCountTextField;
};

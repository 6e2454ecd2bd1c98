#pragma once

#include <QWidget>

class QPropertyAnimation;

// A borderless, translucent, rounded window that shows itself for a while, fades out
// and closes; it never takes the keyboard focus.
class XRHUDAlertWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int cornerRadius = 6;

    explicit XRHUDAlertWindow(QWidget *parent = nullptr);

    // Deletes itself once closed.
    void showWithDisplayDuration(double displaySeconds, double fadeSeconds);
    void fadeOutWithDuration(double fadeSeconds);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPropertyAnimation *m_fade = nullptr;
};

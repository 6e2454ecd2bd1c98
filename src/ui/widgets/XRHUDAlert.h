#pragma once

#include "ui/widgets/XRHUDAlertWindow.h"
#include <QPixmap>
#include <QPointer>
#include <QString>

class QScreen;
class XRHUDAlertWindow;

// A short message in large white text, with an optional image, shown on a screen for
// a while and then faded out.
class XRHUDAlert
{
public:
    static constexpr int minimumWidth = 100;
    static constexpr int margin = 25;
    static constexpr int imageSpacing = 15;

    // The screen nullptr means the primary screen.
    XRHUDAlert(const QString &messageText, const QPixmap &image, QScreen *screen);
    ~XRHUDAlert();
    XRHUDAlert(const XRHUDAlert &) = delete;
    XRHUDAlert &operator=(const XRHUDAlert &) = delete;

    double displayDuration() const { return m_displayDuration; }
    void setDisplayDuration(double seconds) { m_displayDuration = seconds; }
    double fadeDuration() const { return m_fadeDuration; }
    void setFadeDuration(double seconds) { m_fadeDuration = seconds; }

    // Shows the window once; it closes and deletes itself after the durations.
    void show();
    // The window until it has closed.
    XRHUDAlertWindow *alertWindow() const { return m_alertWindow; }

private:
    QPointer<XRHUDAlertWindow> m_alertWindow;
    double m_displayDuration = 2.0;
    double m_fadeDuration = 0.25;
};

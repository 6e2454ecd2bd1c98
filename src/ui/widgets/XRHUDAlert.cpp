/*
 * Builds the HUD window's contents and places the window. A bold white label is sized to its text,
 * the window is sized from that text plus margins and an optional image above it, and the window
 * is placed low on the chosen screen. The window deletes itself after showing, so it is held
 * through a guarded pointer that turns null once it is gone.
 */
#include "ui/widgets/XRHUDAlert.h"

#include "ui/widgets/XRHUDAlertWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

XRHUDAlert::XRHUDAlert(const QString &messageText, const QPixmap &image, QScreen *screen)
    : m_alertWindow(new XRHUDAlertWindow)
{
    auto *text = new QLabel(m_alertWindow);
    text->setTextFormat(Qt::PlainText);
    text->setText(messageText);
    QFont font = text->font();
    font.setBold(true);
    font.setPixelSize(20);
    text->setFont(font);
    text->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    text->adjustSize();

    const QSize textSize = text->size();
    // For a 40x24 text, the width is max(100, 90) = 100 and the height is 74. A 32-pixel-high
    // image adds 32 + 15, which makes 121.
    const int width = std::max(minimumWidth, textSize.width() + 2 * margin);
    int height = textSize.height() + 2 * margin;
    if (!image.isNull())
        height += image.height() + imageSpacing;
    m_alertWindow->resize(width, height);

    QRect textRect(QPoint(), textSize);
    // Without an image the text sits in the centre. With one, the image goes at the top margin and
    // the text is pushed down to the bottom margin.
    textRect.moveCenter(m_alertWindow->rect().center());
    if (!image.isNull()) {
        auto *imageView = new QLabel(m_alertWindow);
        imageView->setPixmap(image);
        imageView->resize(image.size());
        imageView->move((width - image.width()) / 2, margin);
        // QRect's bottom is inclusive, so the last pixel row above the margin is height - margin -
        // 1.
        textRect.moveBottom(height - margin - 1);
    }
    text->move(textRect.topLeft());

    // Centred across, its lower edge a third of the screen's height above the bottom.
    QScreen *target = screen ? screen : QGuiApplication::primaryScreen();
    if (target) {
        const QRect screenRect = target->geometry();
        m_alertWindow->move(
            screenRect.x() + (screenRect.width() - width) / 2, screenRect.y() + screenRect.height() * 2 / 3 - height);
        m_alertWindow->setScreen(target);
    }
}

XRHUDAlert::~XRHUDAlert()
{
    // A shown window closes itself; one never shown would stay behind.
    if (m_alertWindow && !m_alertWindow->isVisible())
        delete m_alertWindow;
}

void XRHUDAlert::show()
{
    // A visible window is not shown again. After the window deletes itself, the pointer is null
    // and nothing happens.
    if (m_alertWindow && !m_alertWindow->isVisible())
        m_alertWindow->showWithDisplayDuration(m_displayDuration, m_fadeDuration);
}

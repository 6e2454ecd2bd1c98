#pragma once

#include <QColor>
#include <QPushButton>

// A flat button on a vertical gradient, for the bars of the document window: a dark
// line on top, an optional line below, a separator at its right edge and a dark
// veil while pressed.
class XRGradientButton : public QPushButton
{
    Q_OBJECT

public:
    explicit XRGradientButton(QWidget *parent = nullptr);
    explicit XRGradientButton(const QString &text, QWidget *parent = nullptr);

    QColor startingColor = QColor::fromRgbF(0.93f, 0.93f, 0.93f);
    QColor endingColor = QColor::fromRgbF(0.84f, 0.84f, 0.84f);
    // An invalid colour draws no line.
    QColor topLineColor = QColor::fromRgbF(0.25f, 0.25f, 0.25f);
    QColor bottomLineColor;
    QColor separatorColor = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    QColor highlightedColor = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.35f);

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintBezel(QPainter &painter) const;
    void paintLabel(QPainter &painter) const;
};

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

    void setStartingColor(const QColor &color) { m_startingColor = color; }
    void setEndingColor(const QColor &color) { m_endingColor = color; }
    // An invalid colour draws no line.
    void setTopLineColor(const QColor &color) { m_topLineColor = color; }
    void setBottomLineColor(const QColor &color) { m_bottomLineColor = color; }
    void setSeparatorColor(const QColor &color) { m_separatorColor = color; }
    void setHighlightedColor(const QColor &color) { m_highlightedColor = color; }
    QColor highlightedColor() const { return m_highlightedColor; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintBezel(QPainter &painter) const;
    void paintLabel(QPainter &painter) const;

private:
    QColor m_startingColor = QColor::fromRgbF(0.93f, 0.93f, 0.93f);
    QColor m_endingColor = QColor::fromRgbF(0.84f, 0.84f, 0.84f);
    QColor m_topLineColor = QColor::fromRgbF(0.25f, 0.25f, 0.25f);
    QColor m_bottomLineColor;
    QColor m_separatorColor = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    QColor m_highlightedColor = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.35f);
};

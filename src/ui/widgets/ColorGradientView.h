#pragma once

#include <QColor>
#include <QWidget>

// A bar filled with a vertical gradient, with optional separating lines at its top
// and bottom edges; the panes' header and status bars are made of it.
class ColorGradientView : public QWidget
{
    Q_OBJECT

public:
    explicit ColorGradientView(QWidget *parent = nullptr);

    QColor startingColor() const { return m_startingColor; }
    void setStartingColor(const QColor &color);
    QColor endingColor() const { return m_endingColor; }
    void setEndingColor(const QColor &color);
    // An invalid colour draws no line.
    QColor topLineColor() const { return m_topLineColor; }
    void setTopLineColor(const QColor &color);
    QColor bottomLineColor() const { return m_bottomLineColor; }
    void setBottomLineColor(const QColor &color);
    // Degrees: 270 runs from the starting colour at the top to the ending colour below.
    int angle() const { return m_angle; }
    void setAngle(int degrees);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_startingColor;
    QColor m_endingColor;
    QColor m_topLineColor;
    QColor m_bottomLineColor;
    int m_angle = 270;
};

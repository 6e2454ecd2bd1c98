#pragma once

#include <QStringList>
#include <QWidget>

class QButtonGroup;

// A row of exclusive toggle buttons, one per segment, of which exactly one is selected.
class SegmentedControl : public QWidget
{
    Q_OBJECT

public:
    explicit SegmentedControl(const QStringList &titles, QWidget *parent = nullptr);

    int selectedSegment() const;
    // Selects without announcing it.
    void setSelectedSegment(int segment);

signals:
    // The user chose a segment.
    void segmentClicked(int segment);

private:
    QButtonGroup *m_buttons;
};

/*
 * Builds a row of checkable tool buttons, one per title, each with its index as its id in the
 * button group, so the selected segment is simply the group's checked id.
 */
#include "ui/widgets/SegmentedControl.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

SegmentedControl::SegmentedControl(const QStringList &titles, QWidget *parent)
    : QWidget(parent), m_buttons(new QButtonGroup(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype segment = 0; segment < titles.size(); ++segment) {
        auto *button = new QToolButton(this);
        button->setText(titles[segment]);
        button->setCheckable(true);
        button->setAutoRaise(false);
        m_buttons->addButton(button, int(segment));
        layout->addWidget(button);
    }
    // The first segment starts checked; with no titles there is no button, and selectedSegment
    // returns -1.
    setSelectedSegment(0);
    connect(m_buttons, &QButtonGroup::idClicked, this, &SegmentedControl::segmentClicked);
}

int SegmentedControl::selectedSegment() const
{
    return m_buttons->checkedId();
}

void SegmentedControl::setSelectedSegment(int segment)
{
    // An unknown segment is ignored; the group is exclusive by default, so checking one button
    // unchecks the others.
    if (QAbstractButton *button = m_buttons->button(segment))
        button->setChecked(true);
}

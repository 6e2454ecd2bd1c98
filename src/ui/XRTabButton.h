#pragma once

#include "ui/XRGradientButton.h"

// A tab-like button of a group (a filter or a log tab): a slightly darker gradient
// without lines, veiled while checked and once more while pressed.
class XRTabButton : public XRGradientButton
{
    Q_OBJECT

public:
    explicit XRTabButton(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

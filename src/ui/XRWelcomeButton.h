#pragma once

#include <QPushButton>

// The welcome window's large buttons: a dark violet rounded face with light text,
// darker and dimmer while pressed.
class XRWelcomeButton : public QPushButton
{
    Q_OBJECT

public:
    explicit XRWelcomeButton(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

#pragma once

#include <QPushButton>

// The welcome window's large buttons: a dark violet rounded face with light text,
// darker and dimmer while pressed, faded while disabled.
class XRWelcomeButton : public QPushButton
{
    Q_OBJECT

public:
    explicit XRWelcomeButton(const QString &text, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

#pragma once

#include <QLineEdit>

// A text field for identifiers: the text loses the characters other than letters,
// digits and "_" at its start as it is typed, and at both ends when editing ends
// (so that a hyphen can be typed inside a word).
class XRAlphanumericTextField : public QLineEdit
{
    Q_OBJECT

public:
    explicit XRAlphanumericTextField(QWidget *parent = nullptr);

    static QString trimmedToIdentifierCharacters(const QString &text);

private:
    void textDidChange(const QString &text);
    void editingDidEnd();
};

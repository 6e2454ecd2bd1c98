#pragma once

#include <QLineEdit>

// A text field for identifiers: whatever the user types, the text loses the
// characters other than letters, digits and "_" at both of its ends.
class XRAlphanumericTextField : public QLineEdit
{
    Q_OBJECT

public:
    explicit XRAlphanumericTextField(QWidget *parent = nullptr);

    static QString trimmedToIdentifierCharacters(const QString &text);

private:
    void textDidChange(const QString &text);
};

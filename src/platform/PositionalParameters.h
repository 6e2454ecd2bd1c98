#pragma once

#include <QString>

// Numbers the format specifiers of a text ("%@ of %d" becomes "%1$@ of %2$d") so that a
// translation may put the arguments in another order.
class PositionalParameters
{
public:
    // A text with fewer than two specifiers comes back unchanged, and so does one in which a
    // specifier is numbered already or takes its width or precision from an argument ("*"),
    // since numbering it would change which argument goes where.
    static QString numbered(const QString &text);
};

/*
 * Keeps a line edit's text free of characters other than ASCII letters, digits and underscore at
 * its edges. User edits drop such characters at the start at once, and when editing ends both ends
 * are trimmed.
 */
#include "ui/widgets/XRAlphanumericTextField.h"

namespace {
bool isIdentifierCharacter(QChar character)
{
    const char16_t code = character.unicode();
    // ASCII only: accented letters, for example, count as other characters.
    return (code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z') || (code >= u'0' && code <= u'9')
        || code == u'_';
}
} // namespace

XRAlphanumericTextField::XRAlphanumericTextField(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &XRAlphanumericTextField::textDidChange);
    connect(this, &QLineEdit::editingFinished, this, &XRAlphanumericTextField::editingDidEnd);
}

QString XRAlphanumericTextField::trimmedToIdentifierCharacters(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // For "-foo-bar!", begin stops at 1 and end at 8, which gives "foo-bar". Text with no
    // identifier character comes back empty.
    while (begin < end && !isIdentifierCharacter(text.at(begin)))
        ++begin;
    while (end > begin && !isIdentifierCharacter(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

void XRAlphanumericTextField::textDidChange(const QString &text)
{
    qsizetype begin = 0;
    // Connected to textEdited, which setText() does not emit, so this correction does not trigger
    // itself again.
    while (begin < text.size() && !isIdentifierCharacter(text.at(begin)))
        ++begin;
    if (begin > 0)
        setText(text.mid(begin));
}

void XRAlphanumericTextField::editingDidEnd()
{
    const QString trimmed = trimmedToIdentifierCharacters(text());
    // Compared first, so that text that needs no trimming keeps its cursor position.
    if (trimmed != text())
        setText(trimmed);
}

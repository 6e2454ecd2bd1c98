/*
 * Sizes a plain-text QTextEdit to its text and turns certain keys and focus loss into signals for
 * its owner. Each text change runs autosizeHeight. It measures the text in a scratch QTextDocument
 * that copies the field's font and margin, picks a width between the minimum and maximum and then
 * a height, resizes, and emits expanded with the change in size. Escape, Return, Tab and Backtab
 * become commandIssued instead of editing, and Alt-Return types a line break.
 */
#include "ui/table/LPExpandingTextField.h"

#include <QKeyEvent>
#include <QTextDocument>

#include <cmath>

LPExpandingTextField::LPExpandingTextField(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(false);
    // Every edit re-measures, so the frame follows the text as it is typed.
    connect(this, &QTextEdit::textChanged, this, &LPExpandingTextField::forceAutosize);
}

void LPExpandingTextField::setStringValue(const QString &text)
{
    setPlainText(text);
    moveCursor(QTextCursor::End);
    forceAutosize();
}

void LPExpandingTextField::forceAutosize()
{
    autosizeHeight();
}

double LPExpandingTextField::textHeightForWidth(double width) const
{
    // A separate document, so measuring never changes the field's own layout or wrap width.
    QTextDocument measure;
    measure.setDefaultFont(font());
    measure.setDocumentMargin(document()->documentMargin());
    measure.setDefaultTextOption(document()->defaultTextOption());
    measure.setPlainText(toPlainText());
    // The frame lies outside the text area, so it is taken off the width and added back to the
    // height on both sides; a width below twice the frame clamps to 0.
    measure.setTextWidth(qMax(0.0, width - 2 * frameWidth()));
    return measure.size().height() + 2 * frameWidth();
}

double LPExpandingTextField::naturalWidth() const
{
    QTextDocument measure;
    measure.setDefaultFont(font());
    measure.setDocumentMargin(document()->documentMargin());
    // No text width is set here, so idealWidth is the widest line laid out unwrapped.
    measure.setPlainText(toPlainText());
    return measure.idealWidth() + 2 * frameWidth();
}

void LPExpandingTextField::autosizeHeight()
{
    const QSize old = size();
    // Text that wraps at the widest allowed width takes that width; shorter text its own.
    double width = std::ceil(float(textHeightForWidth(m_maxWidth))) > m_initialHeight
        ? m_maxWidth
        : std::ceil(float(naturalWidth()));
    // A maximum or minimum of 0 sets no bound. E.g. max 300, natural width 120, min 150: 120 is
    // below 300, then 150 >= 120, so the width becomes 150.
    if (m_maxWidth > 0 && width >= m_maxWidth)
        width = m_maxWidth;
    else if (m_minWidth > 0 && m_minWidth >= width)
        width = m_minWidth;
    double height = textHeightForWidth(width) + 1.0;
    if (m_minHeight != NotSet)
        height = qMax(height, m_minHeight);
    // Only the first measured height is kept. Before that, m_initialHeight is NotSet, so the width
    // choice above takes the natural width.
    if (m_initialHeight == NotSet)
        m_initialHeight = height;
    // Beyond the room below the cell the text scrolls inside the field.
    height = qMin(height, double(maximumHeight()));
    // The change is in whole pixels; when neither side changes, nothing is resized or emitted.
    const QSizeF growth(std::round(width) - old.width(), std::round(height) - old.height());
    if (growth.isNull())
        return;
    resize(int(std::round(width)), int(std::round(height)));
    emit expanded(growth);
}

// Return emits InsertNewline and then editingEnded, in that order.
void LPExpandingTextField::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        emit commandIssued(Command::Cancel);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() & Qt::AltModifier) {
            textCursor().insertText(QStringLiteral("\n"));
            return;
        }
        emit commandIssued(Command::InsertNewline);
        emit editingEnded();
        return;
    case Qt::Key_Tab:
        emit commandIssued(Command::InsertTab);
        return;
    case Qt::Key_Backtab:
        emit commandIssued(Command::InsertBacktab);
        return;
    default:
        QTextEdit::keyPressEvent(event);
    }
}

void LPExpandingTextField::focusOutEvent(QFocusEvent *event)
{
    // The base handler runs first, so the field's own focus-out handling is done before the owner
    // hears editingEnded.
    QTextEdit::focusOutEvent(event);
    // A menu or another window taking the focus for a while does not end the edit.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit editingEnded();
}

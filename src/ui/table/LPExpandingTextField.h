#pragma once

#include <QSizeF>
#include <QTextEdit>

#include <limits>

// A plain-text field laid over a table cell that keeps its width and grows downward
// line by line as the text needs, never below its minimum height. Return, Tab and
// Escape are announced to the owner instead of being typed; Alt-Return types a line break.
class LPExpandingTextField : public QTextEdit
{
    Q_OBJECT

public:
    // The commands the field hands to its owner, who decides what they mean.
    enum class Command { Cancel, InsertNewline, InsertTab, InsertBacktab };
    // A size that has not been measured or set yet.
    static constexpr double NotSet = std::numeric_limits<float>::max();

    explicit LPExpandingTextField(QWidget *parent = nullptr);

    QString stringValue() const { return toPlainText(); }
    // Replaces the text, puts the caret at its end and re-measures.
    void setStringValue(const QString &text);

    double initialHeight() const { return m_initialHeight; }
    double minHeight() const { return m_minHeight; }
    void setMinHeight(double height) { m_minHeight = height; }
    double minWidth() const { return m_minWidth; }
    void setMinWidth(double width) { m_minWidth = width; }
    double maxWidth() const { return m_maxWidth; }
    void setMaxWidth(double width) { m_maxWidth = width; }

    void forceAutosize();
    // Fits the frame to the text: see the implementation for the rules.
    void autosizeHeight();

signals:
    void commandIssued(LPExpandingTextField::Command command);
    // On Return and whenever the field loses the keyboard focus to another widget.
    void editingEnded();
    void expanded(const QSizeF &growth);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Height the text needs when wrapped within the width.
    double textHeightForWidth(double width) const;
    double naturalWidth() const;

    double m_initialHeight = NotSet;
    double m_minHeight = NotSet;
    double m_minWidth = 0;
    double m_maxWidth = 0;
};

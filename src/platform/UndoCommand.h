#pragma once

#include <QString>

// One change on an UndoStack that can be taken back and made again.
class UndoCommand
{
public:
    // The text names the change in the Edit menu ("Edit Translation"); it may be empty.
    explicit UndoCommand(const QString &text = {});
    virtual ~UndoCommand();
    UndoCommand(const UndoCommand &) = delete;
    UndoCommand &operator=(const UndoCommand &) = delete;

    QString text() const { return m_text; }

    virtual void undo() = 0;
    // UndoStack::push() makes the first call.
    virtual void redo() = 0;

private:
    QString m_text;
};

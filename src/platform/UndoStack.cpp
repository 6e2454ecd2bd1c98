/*
 * Keeps the commands in a vector, with m_index counting those done and m_cleanIndex marking the
 * state that matches the files. Each method that changes the stack first takes an observed()
 * snapshot, changes the state, then calls emitChangesSince(), which compares the two snapshots and
 * emits only the signals whose values differ.
 */
#include "platform/UndoStack.h"

#include <utility>

UndoStack::UndoStack(QObject *parent) : QObject(parent)
{ }

UndoStack::~UndoStack() = default;

void UndoStack::push(std::unique_ptr<UndoCommand> command)
{
    const Observed before = observed();
    // The command runs before anything on the stack changes, so a redo() that throws leaves the
    // stack as it was.
    command->redo();
    m_commands.erase(m_commands.begin() + m_index, m_commands.end());
    // A clean index above m_index named a state among the erased commands that can no longer be
    // reached: saved at 3, undone to 1, then a push gives -1.
    if (m_cleanIndex > m_index)
        m_cleanIndex = -1;
    m_commands.push_back(std::move(command));
    ++m_index;
    emitChangesSince(before);
}

void UndoStack::clear()
{
    const Observed before = observed();
    // Commands go only after the stack stops naming them.
    std::vector<std::unique_ptr<UndoCommand>> dropped = std::exchange(m_commands, {});
    m_index = 0;
    m_cleanIndex = 0;
    dropped.clear();
    emitChangesSince(before);
}

const UndoCommand *UndoStack::command(int index) const
{
    return index >= 0 && index < count() ? m_commands[size_t(index)].get() : nullptr;
}

UndoCommand *UndoStack::command(int index)
{
    return index >= 0 && index < count() ? m_commands[size_t(index)].get() : nullptr;
}

QString UndoStack::text(int index) const
{
    const UndoCommand *found = command(index);
    return found ? found->text() : QString();
}

void UndoStack::setClean()
{
    const Observed before = observed();
    m_cleanIndex = m_index;
    emitChangesSince(before);
}

void UndoStack::resetClean()
{
    const Observed before = observed();
    m_cleanIndex = -1;
    emitChangesSince(before);
}

void UndoStack::undo()
{
    if (!canUndo())
        return;
    const Observed before = observed();
    // The command just below the index is the last one done; the index drops only after its undo()
    // returns.
    m_commands[size_t(m_index - 1)]->undo();
    --m_index;
    emitChangesSince(before);
}

void UndoStack::redo()
{
    if (!canRedo())
        return;
    const Observed before = observed();
    m_commands[size_t(m_index)]->redo();
    ++m_index;
    emitChangesSince(before);
}

UndoStack::Observed UndoStack::observed() const
{
    return { m_index, isClean(), canUndo(), canRedo(), undoText(), redoText() };
}

void UndoStack::emitChangesSince(const Observed &before)
{
    // Signals go out in a fixed order (index, undo, redo, clean), and each slot already sees every
    // value final.
    const Observed now = observed();
    if (now.index != before.index)
        emit indexChanged(now.index);
    if (now.canUndo != before.canUndo)
        emit canUndoChanged(now.canUndo);
    if (now.undoText != before.undoText)
        emit undoTextChanged(now.undoText);
    if (now.canRedo != before.canRedo)
        emit canRedoChanged(now.canRedo);
    if (now.redoText != before.redoText)
        emit redoTextChanged(now.redoText);
    if (now.clean != before.clean)
        emit cleanChanged(now.clean);
}

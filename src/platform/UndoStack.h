#pragma once

#include "platform/UndoCommand.h"

#include <QObject>

#include <memory>
#include <vector>

// The history of a document's changes: the commands done so far, those undone that can
// be done again, and the clean index at which the document matches its files. Signals
// are emitted once the stack has reached its new state, and only for values that changed.
class UndoStack : public QObject
{
    Q_OBJECT
public:
    explicit UndoStack(QObject *parent = nullptr);
    ~UndoStack() override;

    // Runs the command's first redo() and puts it on top. The undone commands above the
    // index are dropped, and with them a clean index that lay among them.
    void push(std::unique_ptr<UndoCommand> command);
    // Drops every command; the empty stack is clean.
    void clear();

    int count() const { return int(m_commands.size()); }
    // The number of commands done: the next undo() takes back command(index() - 1).
    int index() const { return m_index; }
    // nullptr outside 0..count()-1.
    const UndoCommand *command(int index) const;
    UndoCommand *command(int index);
    // Empty outside 0..count()-1.
    QString text(int index) const;
    bool canUndo() const { return m_index > 0; }
    bool canRedo() const { return m_index < count(); }
    QString undoText() const { return text(m_index - 1); }
    QString redoText() const { return text(m_index); }

    // Marks the current index as the one that matches the files (after a load or save).
    void setClean();
    // No index matches the files any more (changes made outside the history).
    void resetClean();
    bool isClean() const { return m_cleanIndex == m_index; }
    // -1 when no index is clean.
    int cleanIndex() const { return m_cleanIndex; }

public slots:
    void undo();
    void redo();

signals:
    void indexChanged(int index);
    void cleanChanged(bool clean);
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    void undoTextChanged(const QString &undoText);
    void redoTextChanged(const QString &redoText);

private:
    struct Observed
    {
        int index;
        bool clean;
        bool canUndo;
        bool canRedo;
        QString undoText;
        QString redoText;
    };
    Observed observed() const;
    void emitChangesSince(const Observed &before);

    std::vector<std::unique_ptr<UndoCommand>> m_commands;
    int m_index = 0;
    int m_cleanIndex = 0;
};

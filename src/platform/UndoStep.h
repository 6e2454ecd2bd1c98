#pragma once

#include <QUndoCommand>

#include <memory>

class ChangeJournal;
class ManagedObjectContext;

// One processed batch of the main context's changes on its undo stack.
class UndoStep : public QUndoCommand
{
public:
    UndoStep(ManagedObjectContext *context, std::unique_ptr<ChangeJournal> journal);
    ~UndoStep() override;

    void undo() override;
    // The first call comes from QUndoStack::push(), when the changes are made already.
    void redo() override;

private:
    ManagedObjectContext *m_context;
    std::unique_ptr<ChangeJournal> m_journal;
    bool m_pushed = false;
};

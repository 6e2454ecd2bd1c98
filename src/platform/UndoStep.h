#pragma once

#include <QSet>
#include <QUndoCommand>

#include <memory>

class ChangeJournal;
class ManagedObject;
class ManagedObjectContext;

// One processed batch of the main context's changes on its undo stack.
class UndoStep : public QUndoCommand
{
public:
    // The text names the step in the Edit menu ("Edit Translation"); it may be empty.
    UndoStep(ManagedObjectContext *context, std::unique_ptr<ChangeJournal> journal, const QString &text);
    ~UndoStep() override;

    void undo() override;
    // The first call comes from QUndoStack::push(), when the changes are made already.
    void redo() override;

    bool refersToAny(const QSet<ManagedObject *> &objects) const;

private:
    ManagedObjectContext *m_context;
    std::unique_ptr<ChangeJournal> m_journal;
    bool m_pushed = false;
};

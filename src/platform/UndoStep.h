#pragma once

#include "platform/UndoCommand.h"

#include <QSet>

#include <memory>

class ChangeJournal;
class ManagedObject;
class ManagedObjectContext;

// One processed batch of the main context's changes on its undo stack.
class UndoStep : public UndoCommand
{
public:
    UndoStep(ManagedObjectContext *context, std::unique_ptr<ChangeJournal> journal, const QString &text);
    ~UndoStep() override;

    void undo() override;
    // The first call comes from UndoStack::push(), when the changes are made already.
    void redo() override;

    bool refersToAny(const QSet<ManagedObject *> &objects) const;
    // See ChangeJournal::keepAsGiven().
    bool keepAsGiven(const ChangeJournal &given);

private:
    ManagedObjectContext *m_context;
    std::unique_ptr<ChangeJournal> m_journal;
    bool m_pushed = false;
};

/*
 * Wraps a ChangeJournal as an UndoCommand: undo and redo run the journal and hand its result to
 * the context's didUndoOrRedo(). The first redo(), which comes from push(), does nothing, since
 * the changes are made already.
 */
#include "platform/UndoStep.h"

#include "platform/ChangeJournal.h"
#include "platform/ManagedObjectContext.h"

UndoStep::UndoStep(ManagedObjectContext *context, std::unique_ptr<ChangeJournal> journal, const QString &text)
    : UndoCommand(text), m_context(context), m_journal(std::move(journal))
{ }

UndoStep::~UndoStep() = default;

void UndoStep::undo()
{
    m_context->didUndoOrRedo(m_journal->undo());
}

void UndoStep::redo()
{
    // Without this skip the journal's changes would be applied a second time on push.
    if (!m_pushed) {
        m_pushed = true;
        return;
    }
    m_context->didUndoOrRedo(m_journal->redo());
}

bool UndoStep::refersToAny(const QSet<ManagedObject *> &objects) const
{
    return m_journal->refersToAny(objects);
}

bool UndoStep::keepAsGiven(const ChangeJournal &given)
{
    return m_journal->keepAsGiven(given);
}

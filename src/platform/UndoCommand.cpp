/*
 * Keeps only the menu text; subclasses give undo() and redo().
 */
#include "platform/UndoCommand.h"

UndoCommand::UndoCommand(const QString &text) : m_text(text)
{ }

UndoCommand::~UndoCommand() = default;

/*
 * Wraps each user edit in one named undo step of the context. step sets the action name, runs the
 * change, then processes pending changes so that they close into that step. setText, setComment
 * and renameToken skip the change when the value is already equal. An empty text deletes the
 * language's strings instead of storing an empty one.
 */
#include "app/DocumentEdits.h"

#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "project/XRLocalizationController.h"

template<class Edit> void DocumentEdits::step(const QString &name, Edit &&edit)
{
    // The name is set before the edit runs, so it names the step that the edit's changes join.
    m_context->setUndoActionName(name);
    edit();
    // Processing here closes the changes into this step before the next edit names its own.
    m_context->processPendingChanges();
}

void DocumentEdits::setText(Token *token, Language *language, const QString &text)
{
    step(tr("Edit Translation"), [&] {
        if (text.isEmpty()) {
            // The deleted texts keep their token, so that whoever reads the change (the
            // file's changed mark, the table) still finds the key they belonged to.
            for (LocalizedString *string : token->localizedStringsForLanguage(language))
                m_context->deleteObject(string);
            return;
        }
        // Any non-empty text goes to the single string for the language; an unchanged text records
        // no change.
        LocalizedString *string = token->singleLocalizedStringForLanguage(language);
        if (string->localizedString() != text)
            string->setLocalizedString(text);
    });
}

void DocumentEdits::setComment(Token *token, const QString &comment)
{
    step(tr("Edit Comment"), [&] {
        if (token->comments() != comment)
            token->setComments(comment);
    });
}

void DocumentEdits::renameToken(Token *token, const QString &name)
{
    step(tr("Rename Key"), [&] {
        if (token->name() != name)
            token->setName(name);
    });
}

Token *DocumentEdits::addToken(File *file, const QString &name)
{
    Token *token = nullptr;
    // token is captured by reference, set inside the step and returned after the changes are
    // processed.
    step(tr("Add Key"), [&] { token = Token::addTokenWithName(name, file, m_context); });
    return token;
}

void DocumentEdits::deleteTokens(const QList<Token *> &tokens)
{
    // Example: one key names the step Delete Key; three keys, or an empty list, give Delete Keys.
    step(tokens.size() == 1 ? tr("Delete Key") : tr("Delete Keys"), [&] {
        for (Token *token : tokens)
            m_context->deleteObject(token);
    });
}

bool DocumentEdits::importTranslationFile(const QString &path, Error *error, QList<Error> *notices)
{
    bool imported = false;
    // An import is one undo step like any edit; its result leaves the lambda through imported.
    step(tr("Import Translations"),
        [&] { imported = m_controller.importTranslationFileWithPath(path, error, notices); });
    return imported;
}

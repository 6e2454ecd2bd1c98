#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

class Error;
class File;
class Language;
class ManagedObjectContext;
class Token;
class XRLocalizationController;

// The user's edits of a document's keys, comments and texts: each call is one undo step
// of the document's context, named as the Edit menu shows it ("Undo Rename Key").
class DocumentEdits
{
    Q_DECLARE_TR_FUNCTIONS(DocumentEdits)

public:
    DocumentEdits(ManagedObjectContext *context, XRLocalizationController &controller)
        : m_context(context), m_controller(controller)
    { }

    // An empty text takes the language's texts of the key away: the key is then
    // untranslated in that language rather than translated as nothing.
    void setText(Token *token, Language *language, const QString &text);
    void setComment(Token *token, const QString &comment);
    void renameToken(Token *token, const QString &name);
    Token *addToken(File *file, const QString &name);
    void deleteTokens(const QList<Token *> &tokens);
    // A translation .strings or XLIFF file; false (with an error, or after an alert for
    // a file of another kind) when nothing was imported; what the import noticed on the
    // way goes to *notices.
    bool importTranslationFile(const QString &path, Error *error, QList<Error> *notices = nullptr);

private:
    // Runs the edit and closes its changes into one step with the name.
    template<class Edit> void step(const QString &name, Edit &&edit);

    ManagedObjectContext *m_context;
    XRLocalizationController &m_controller;
};

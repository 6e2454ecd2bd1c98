/*
 * Drives a random series of user-like edits on one File through the managed object context, ending
 * each with processPendingChanges so that it becomes its own undo step. step draws one of seven
 * actions from random: set a text, add, delete or rename a key, set a comment, undo or redo.
 * touched gathers the key names whose texts may differ from the last save, for a test to compare
 * with what is on disk. New names come from nameCounter, which only goes up.
 */
#pragma once

#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/UndoStack.h"

#include <QRandomGenerator>
#include <QSet>
#include <QStringList>

#include <functional>

// Random edits of one File of an open document, as the user makes them: texts, new,
// deleted and renamed keys, comments, undo and redo. Names are never used twice.
struct RandomEditRun
{
    ManagedObjectContext *context;
    QString filePath;
    // Language names to edit; anyLanguage draws from it, so it must not be empty when an edit
    // reaches a text.
    QStringList languages;
    QRandomGenerator random;
    int nameCounter = 0;
    // The names of the keys changed since the last save (undo and redo touch them all).
    QSet<QString> touched = {};

    File *file() const { return File::findFileWithPath(filePath, context); }
    Language *language(const QString &name) const { return Language::findLanguageWithName(name, context); }
    Token *anyToken()
    {
        // Looked up again on each call, so keys added, deleted or brought back by undo are all in
        // the draw.
        const QList<Token *> &tokens = file()->tokens();
        // Null when the file has no keys; the text, delete, rename and comment actions then do
        // nothing, while adding still works.
        return tokens.isEmpty() ? nullptr : tokens.at(random.bounded(int(tokens.size())));
    }
    QString anyLanguage() { return languages.at(random.bounded(int(languages.size()))); }
    // With nameCounter at 4 and a draw of 37 this gives t5 "q", a line break and 37, a text
    // holding a quote and a newline that the writer has to escape.
    QString freshText() { return QStringLiteral("t%1 \"q\"\n%2").arg(++nameCounter).arg(random.bounded(100)); }
    void edit(const std::function<void()> &change)
    {
        change();
        // Processing here makes each change exactly one undo step, which the undo and redo actions
        // then walk.
        context->processPendingChanges();
    }
    void step()
    {
        Token *token = anyToken();
        // Cases 0 to 4 edit; 5 undoes and the default case, 6, redoes.
        switch (random.bounded(7)) {
        case 0:
            if (token) {
                // Recorded before the edit, because after a delete or rename the old name is no
                // longer on any key.
                touched.insert(token->name());
                edit([&] {
                    token->singleLocalizedStringForLanguage(language(anyLanguage()))->setLocalizedString(freshText());
                });
            }
            break;
        case 1: {
            const QString name = QStringLiteral("new%1").arg(++nameCounter);
            touched.insert(name);
            edit([&] {
                Token *added = Token::addTokenWithName(name, file(), context);
                added->singleLocalizedStringForLanguage(language(anyLanguage()))->setLocalizedString(name);
            });
            break;
        }
        case 2:
            if (token) {
                touched.insert(token->name());
                edit([&] { context->deleteObject(token); });
            }
            break;
        case 3:
            if (token) {
                const QString name = QStringLiteral("renamed%1").arg(++nameCounter);
                // Both names count: the old one has to leave the disk and the new one has to
                // appear there.
                touched.insert(token->name());
                touched.insert(name);
                edit([&] { token->setName(name); });
            }
            break;
        case 4:
            if (token) {
                touched.insert(token->name());
                edit([&] { token->setComments(QStringLiteral("Comment %1").arg(++nameCounter)); });
            }
            break;
        case 5:
            // The step that undo reverses is not known here, so every key present before it runs
            // is recorded.
            touchAll();
            context->undoStack()->undo();
            break;
        default:
            touchAll();
            context->undoStack()->redo();
            break;
        }
    }
    void touchAll()
    {
        for (const Token *token : file()->tokens())
            touched.insert(token->name());
    }
};

#pragma once

#include "ScriptedAlertPresenter.h"
#include "app/DerevireduvuZurevaDocument.h"
#include "app/HeadlessDocumentWindow.h"
#include "model/File.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"

#include "DocumentTexts.h"
#include "ProjectFolder.h"

#include <QUrl>

#include <algorithm>

// A project folder on disk opened as a document (headless window, scripted alerts).
struct OpenProject
{
    bool open()
    {
        document.setWindow(&window);
        document.setAlertPresenter(&alerts);
        return document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr);
    }

    ManagedObjectContext *context() const { return document.managedObjectContext(); }
    // The file's keys in file order, as the token table lists them.
    QList<Token *> tokens(const QString &path) const
    {
        QList<Token *> tokens = texts.file(path)->tokens();
        std::sort(tokens.begin(), tokens.end(), [](const Token *a, const Token *b) { return a->index() < b->index(); });
        return tokens;
    }

    ProjectFolder folder;
    DerevireduvuZurevaDocument document;
    DocumentTexts texts { document };
    HeadlessDocumentWindow window { document.managedObjectContext() };
    ScriptedAlertPresenter alerts;
};

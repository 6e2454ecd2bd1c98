#pragma once

#include "DocumentTexts.h"

#include "ScriptedAlertPresenter.h"
#include "app/DerevireduvuZurevaDocument.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "app/FileObserver.h"
#include "app/HeadlessDocumentWindow.h"

// A document of the kind on a headless window, its questions answered by a script,
// registered with the document controller for its lifetime; nothing is watched.
template<class Document = DerevireduvuZurevaDocument> struct HeadlessOpenDocument
{
    HeadlessOpenDocument()
    {
        document.setWindow(&window);
        document.setAlertPresenter(&alerts);
        document.setFileObserver(nullptr);
        DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(&document);
    }
    ~HeadlessOpenDocument()
    {
        DerevireduvuZurevaDocumentController::sharedDocumentController().removeDocument(&document);
    }

    Document document;
    DocumentTexts texts { document };
    HeadlessDocumentWindow window { document.managedObjectContext() };
    ScriptedAlertPresenter alerts;
};

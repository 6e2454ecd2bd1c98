/*
 * Keeps one DocumentWindowController per document in a hash keyed by the document's address, and
 * registers itself with the document controller for its whole lifetime. makeWindowControllers
 * makes and announces a controller and ties its windowClosed signal to closing the document
 * through the document controller. closeWindows takes the controller out of the hash, detaches it
 * and deletes it later. The destructor detaches and deletes every controller still held.
 */
#include "ui/window/DocumentWindowDisplay.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "ui/window/DocumentWindowController.h"

DocumentWindowDisplay::DocumentWindowDisplay(
    DerevireduvuZurevaDocumentController &documentController, ApplicationActions *applicationActions, QObject *parent)
    : QObject(parent), m_documentController(documentController), m_applicationActions(applicationActions)
{
    m_documentController.setDocumentDisplay(this);
}

DocumentWindowDisplay::~DocumentWindowDisplay()
{
    m_documentController.setDocumentDisplay(nullptr);
    // Each controller is detached first, so its document drops its window and alert presenter
    // before the controller goes.
    for (DocumentWindowController *controller : std::as_const(m_windowControllers)) {
        controller->detach();
        delete controller;
    }
}

void DocumentWindowDisplay::makeWindowControllers(DerevireduvuZurevaDocument &document)
{
    // A second call for the same document does nothing, so a document never gets two windows or
    // two windowClosed connections.
    if (m_windowControllers.contains(&document))
        return;
    auto *controller = new DocumentWindowController(document, m_applicationActions);
    m_windowControllers.insert(&document, controller);
    connect(controller, &DocumentWindowController::windowClosed, this, [this, &document] {
        m_documentController.closeDocument(&document);
        // Checked only after the document is closed, so lastWindowClosed fires when no entry is
        // left in the hash.
        if (m_windowControllers.isEmpty())
            emit lastWindowClosed();
    });
    emit windowControllerMade(controller);
}

void DocumentWindowDisplay::showWindows(DerevireduvuZurevaDocument &document)
{
    if (DocumentWindowController *controller = windowController(&document))
        controller->showWindow();
}

DocumentWindowController *DocumentWindowDisplay::windowController(const DerevireduvuZurevaDocument *document) const
{
    // Yields nullptr for a document that has no window.
    return m_windowControllers.value(document);
}

void DocumentWindowDisplay::closeWindows(DerevireduvuZurevaDocument &document)
{
    // take removes the entry, so a second call finds nothing and returns, and a later
    // makeWindowControllers builds a fresh window.
    DocumentWindowController *controller = m_windowControllers.take(&document);
    if (!controller)
        return;
    controller->detach();
    // The window may be closing right now, from inside its own events.
    controller->deleteLater();
}

#pragma once

#include "app/DocumentDisplay.h"
#include "ui/window/DocumentWindowController.h"

#include <QHash>
#include <QObject>

class ApplicationActions;
class DerevireduvuZurevaDocumentController;

// Makes a window for each document the document controller opens, brings it forward,
// and closes the document when its window closes.
class DocumentWindowDisplay : public QObject, public DocumentDisplay
{
    Q_OBJECT

public:
    DocumentWindowDisplay(DerevireduvuZurevaDocumentController &documentController,
        ApplicationActions *applicationActions, QObject *parent = nullptr);
    ~DocumentWindowDisplay() override;

    void makeWindowControllers(DerevireduvuZurevaDocument &document) override;
    void showWindows(DerevireduvuZurevaDocument &document) override;
    void closeWindows(DerevireduvuZurevaDocument &document) override;
    DocumentWindowController *windowController(const DerevireduvuZurevaDocument *document) const;

signals:
    // A new window, before its document is read: the place to fill its panes.
    void windowControllerMade(DocumentWindowController *controller);
    // The user closed the last document window; it is still on screen.
    void lastWindowClosed();

private:
    DerevireduvuZurevaDocumentController &m_documentController;
    ApplicationActions *m_applicationActions;
    QHash<const DerevireduvuZurevaDocument *, DocumentWindowController *> m_windowControllers;
};

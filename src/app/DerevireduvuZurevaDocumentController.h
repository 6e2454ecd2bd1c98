#pragma once

#include <QList>

class DerevireduvuZurevaDocument;
class PersistentStoreCoordinator;

// The registry of open documents; the model finds the document of a store through it.
class DerevireduvuZurevaDocumentController
{
public:
    static DerevireduvuZurevaDocumentController &sharedDocumentController();
    // The open document whose context uses the coordinator; nullptr (and a console
    // line, for no store exists without its document) when there is none.
    static DerevireduvuZurevaDocument *documentWithPersistentStoreCoordinator(
        const PersistentStoreCoordinator *coordinator);

    const QList<DerevireduvuZurevaDocument *> &documents() const { return m_documents; }
    void addDocument(DerevireduvuZurevaDocument *document);
    void removeDocument(DerevireduvuZurevaDocument *document);

private:
    QList<DerevireduvuZurevaDocument *> m_documents;
};

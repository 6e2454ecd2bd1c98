#include "app/DerevireduvuZurevaDocumentController.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "platform/ManagedObjectContext.h"

#include <QDebug>

DerevireduvuZurevaDocumentController &DerevireduvuZurevaDocumentController::sharedDocumentController()
{
    static DerevireduvuZurevaDocumentController controller;
    return controller;
}

DerevireduvuZurevaDocument *DerevireduvuZurevaDocumentController::documentWithPersistentStoreCoordinator(
    const PersistentStoreCoordinator *coordinator)
{
    const QList<DerevireduvuZurevaDocument *> &documents = sharedDocumentController().documents();
    for (DerevireduvuZurevaDocument *document : documents) {
        if (document->managedObjectContext()->persistentStoreCoordinator() == coordinator)
            return document;
    }
    qWarning().noquote() << QStringLiteral("error missing document for persistent store %1 - documents: %2")
                                .arg(quintptr(coordinator), 0, 16)
                                .arg(documents.size());
    return nullptr;
}

void DerevireduvuZurevaDocumentController::addDocument(DerevireduvuZurevaDocument *document)
{
    if (!m_documents.contains(document))
        m_documents.append(document);
}

void DerevireduvuZurevaDocumentController::removeDocument(DerevireduvuZurevaDocument *document)
{
    m_documents.removeOne(document);
}

#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QVariantMap>

class ManagedObjectContext;

// Writes a batch of per-token translation results into a document: the successful
// ones become localized strings, committed from an import context as one merge into
// the document's context. run() waits on a worker thread; the store is only touched on
// the document context's thread, because the object graph is shared and unguarded.
class MergeTranslationsOperation : public QObject
{
    Q_OBJECT
public:
    static const QString TranslationStatusKey;
    static const QString TranslationStatusSucceeded;
    static const QString TranslatedTokenIDKey;
    static const QString TranslatedStringKey;
    static const QString TranslatedLanguageKey;
    static const QString TranslationErrorMessageKey;

    static MergeTranslationsOperation *mergeTranslationsOperation();

    // Others may change the results while the operation runs, under resultsLock().
    QList<QVariantMap> &resultsArray() { return m_resultsArray; }
    void setResultsArray(const QList<QVariantMap> &results);
    QMutex &resultsLock() { return m_resultsLock; }
    ManagedObjectContext *documentContext() const { return m_documentContext; }
    void setDocumentContext(ManagedObjectContext *context) { m_documentContext = context; }

    // The work: call it on a worker thread, never on the document context's thread
    // (it waits there for the merge).
    void main();

private:
    void mergeResults(const QList<QVariantMap> &successes);

    QList<QVariantMap> m_resultsArray;
    QMutex m_resultsLock;
    ManagedObjectContext *m_documentContext = nullptr;
};

/*
 * main() runs on a worker thread: it copies the successful results out of the shared list under
 * the lock, logs the failures, then blocks while mergeResults() runs on the document context's
 * thread. There each success becomes a localized string in a private import context. That
 * context's save is merged into the document context as one named undo step.
 */
#include "services/MergeTranslationsOperation.h"

#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/ObjectID.h"

#include <QLoggingCategory>
#include <QMutexLocker>
#include <QThread>

namespace {
Q_LOGGING_CATEGORY(mergeLog, "verbosa.merge")
}

const QString MergeTranslationsOperation::TranslationStatusKey = QStringLiteral("XRTranslationStatus");
const QString MergeTranslationsOperation::TranslationStatusSucceeded = QStringLiteral("XRTranslationStatusSucceeded");
const QString MergeTranslationsOperation::TranslatedTokenIDKey = QStringLiteral("XRTranslatedTokenID");
const QString MergeTranslationsOperation::TranslatedStringKey = QStringLiteral("XRTranslatedString");
const QString MergeTranslationsOperation::TranslatedLanguageKey = QStringLiteral("XRTranslatedLanguage");
const QString MergeTranslationsOperation::TranslationErrorMessageKey = QStringLiteral("XRTranslationErrorMessage");

MergeTranslationsOperation *MergeTranslationsOperation::mergeTranslationsOperation()
{
    return new MergeTranslationsOperation;
}

void MergeTranslationsOperation::setResultsArray(const QList<QVariantMap> &results)
{
    QMutexLocker locker(&m_resultsLock);
    m_resultsArray = results;
}

void MergeTranslationsOperation::main()
{
    // A blocking queued call into the current thread would never return, hence the check that
    // main() runs on another thread.
    Q_ASSERT(m_documentContext && QThread::currentThread() != m_documentContext->thread());
    qCInfo(mergeLog) << "start merge";
    // successes lives on main()'s stack; the blocking call below keeps it alive until the merge
    // has finished with it.
    QList<QVariantMap> successes;
    {
        QMutexLocker locker(&m_resultsLock);
        // Only the filtering holds the lock; the merge works on the copy, so others may edit the
        // list meanwhile.
        for (const QVariantMap &result : std::as_const(m_resultsArray)) {
            if (result.value(TranslationStatusKey).toString() == TranslationStatusSucceeded)
                successes.append(result);
            else
                qCInfo(mergeLog).noquote()
                    << "error translating:" << result.value(TranslationErrorMessageKey).toString();
        }
    }
    // With nothing to merge there is no call into the document context's thread at all.
    if (successes.isEmpty())
        return;
    // Returns once the document's context holds the new strings.
    QMetaObject::invokeMethod(
        m_documentContext, [this, &successes] { mergeResults(successes); }, Qt::BlockingQueuedConnection);
}

void MergeTranslationsOperation::mergeResults(const QList<QVariantMap> &successes)
{
    // The import context shares the document's persistent store coordinator, so its save can be
    // merged into the document context.
    ManagedObjectContext importContext(
        m_documentContext->persistentStoreCoordinator(), ManagedObjectContext::Kind::Import);
    for (const QVariantMap &result : successes) {
        // The token is looked up by its object ID inside the import context, and the language by
        // the code or name in the result.
        auto *token
            = dynamic_cast<Token *>(importContext.objectWithID(result.value(TranslatedTokenIDKey).value<ObjectID>()));
        Language *language
            = Language::findLanguageWithCodeOrName(result.value(TranslatedLanguageKey).toString(), &importContext);
        LocalizedString::addLocalizedString(
            result.value(TranslatedStringKey).toString(), token, language, &importContext);
    }
    // When nothing was added, nothing is saved and no undo step appears.
    if (!importContext.hasChanges())
        return;
    // Connected before the save so the didSave signal reaches the document context; the connection
    // ends when importContext goes out of scope.
    connect(&importContext, &ManagedObjectContext::didSave, m_documentContext,
        &ManagedObjectContext::mergeChangesFromContextDidSave);
    // The merge is one undo step of the document.
    m_documentContext->setUndoActionName(tr("Merge Translations"));
    Error error;
    // A failed save is only logged, and the results stay unmerged.
    if (!importContext.save(&error))
        qCWarning(mergeLog).noquote() << QStringLiteral("error saving import '%1'").arg(error.localizedDescription());
}

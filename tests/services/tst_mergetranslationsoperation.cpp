/*
 * Tests that a merge operation run on a worker thread turns a results array into new localized
 * strings on the document context, with one change notification and one undo step. The helpers
 * build success and failure result maps in the key format the operation reads. textsOf flattens a
 * token's strings to sorted "language:text" entries so that comparisons do not depend on order.
 * Each test fills the results, attaches a QSignalSpy to objectsDidChange and then runs the
 * operation through runOnWorker.
 */
#include "StoreFixture.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/UndoStack.h"
#include "services/MergeTranslationsOperation.h"

#include <QSignalSpy>
#include <QTest>
#include <QtConcurrent>

namespace {

// Builds one succeeded result for a token and a language code; the token is referenced by its
// object ID, not by pointer.
QVariantMap success(Token *token, const QString &language, const QString &text)
{
    return { { MergeTranslationsOperation::TranslationStatusKey,
                 MergeTranslationsOperation::TranslationStatusSucceeded },
        { MergeTranslationsOperation::TranslatedTokenIDKey, QVariant::fromValue(token->objectID()) },
        { MergeTranslationsOperation::TranslatedLanguageKey, language },
        { MergeTranslationsOperation::TranslatedStringKey, text } };
}

QVariantMap failure(const QString &message)
{
    // A result with a non-success status and an error message; the tests expect entries like this
    // to add nothing.
    return { { MergeTranslationsOperation::TranslationStatusKey, QStringLiteral("XRTranslationStatusFailed") },
        { MergeTranslationsOperation::TranslationErrorMessageKey, message } };
}

QStringList textsOf(Token *token)
{
    QStringList texts;
    for (LocalizedString *string : token->localizedStrings())
        texts << QStringLiteral("%1:%2").arg(
            string->language() ? string->language()->name() : "-", string->localizedString());
    // Sorted so that the order localizedStrings returns does not affect the comparison.
    texts.sort();
    return texts;
}

// Runs the operation on a worker thread while this thread serves the merge.
void runOnWorker(MergeTranslationsOperation &operation)
{
    QFuture<void> done = QtConcurrent::run([&operation] { operation.main(); });
    // QTRY_VERIFY keeps this thread's event loop running while it polls, so work the worker sends
    // back to this thread can be delivered during the wait.
    QTRY_VERIFY(done.isFinished());
}

} // namespace

class TestMergeTranslationsOperation : public QObject
{
    Q_OBJECT
private slots:
    void addsSuccessfulResultsInOneMerge();
    void batchWithoutSuccessChangesNothing();
};

void TestMergeTranslationsOperation::addsSuccessfulResultsInOneMerge()
{
    StoreFixture store;
    ManagedObjectContext *context = store.main();
    File *file = File::addFileWithPath(QStringLiteral("en.lproj/Main.strings"), context);
    Language::addLanguageWithName(QStringLiteral("de"), context);
    Token *hello = Token::addTokenWithName(QStringLiteral("hello"), file, context);
    Token *bye = Token::addTokenWithName(QStringLiteral("bye"), file, context);
    // The setup changes are processed before the spy is attached, so the spy records only the
    // merge.
    context->processPendingChanges();

    std::unique_ptr<MergeTranslationsOperation> operation(MergeTranslationsOperation::mergeTranslationsOperation());
    operation->setDocumentContext(context);
    operation->setResultsArray({ success(hello, "de", "Hallo"), failure("quota exceeded"),
        success(bye, "xx-unknown", "Tschüss"), success(hello, "de", "Servus") });
    QSignalSpy merged(context, &ManagedObjectContext::objectsDidChange);
    runOnWorker(*operation);

    QCOMPARE(merged.size(), 1);
    // Three inserted objects, one per successful result: the failure is dropped, and the second
    // "de" result for hello adds another string instead of overwriting the first.
    QCOMPARE(merged.first().first().value<ObjectsChange>().inserted.size(), 3);
    QCOMPARE(textsOf(hello), QStringList({ "de:Hallo", "de:Servus" }));
    QCOMPARE(textsOf(bye), QStringList({ "-:Tschüss" })); // a language that is not found is left unset
    // One undo step of the document takes the whole merge back.
    QCOMPARE(context->undoStack()->undoText(), QStringLiteral("Merge Translations"));
    context->undoStack()->undo();
    // After the single undo hello has no strings left, so both of its insertions belonged to that
    // one step.
    QCOMPARE(textsOf(hello), QStringList());
}

void TestMergeTranslationsOperation::batchWithoutSuccessChangesNothing()
{
    StoreFixture store;
    std::unique_ptr<MergeTranslationsOperation> operation(MergeTranslationsOperation::mergeTranslationsOperation());
    operation->setDocumentContext(store.main());
    operation->setResultsArray({ failure("a"), failure("b") });
    QSignalSpy merged(store.main(), &ManagedObjectContext::objectsDidChange);
    runOnWorker(*operation);
    // A batch made only of failures must not emit objectsDidChange at all, not even an empty
    // change.
    QCOMPARE(merged.size(), 0);
}

QTEST_GUILESS_MAIN(TestMergeTranslationsOperation)
#include "tst_mergetranslationsoperation.moc"

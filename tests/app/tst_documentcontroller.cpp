/*
 * Tests that the document controller picks the document class from what a URL points to, and that
 * reopening an open folder under another spelling of its path returns the document already open.
 * The data-driven test builds each case in a fresh temporary directory and asks the static factory
 * for a document. It then compares the runtime class name, the error code and the error message
 * with the expected ones. The second test opens a project folder through a live controller,
 * reopens it twice under other spellings, and closes everything at the end.
 */
#include "TestDefaults.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "app/DerevireduvuZurevaStringsDocument.h"
#include "app/DerevireduvuZurevaXcodeProjectDocument.h"
#include "app/DerevireduvuZurevaXliffDocument.h"
#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class DocumentControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void documentKindFollowsTheType_data();
    void documentKindFollowsTheType();
    void openDocumentIsFoundUnderAnySpelling();
};

void DocumentControllerTest::documentKindFollowsTheType_data()
{
    // Columns: the entry created under the temporary directory, whether it is a folder, the
    // expected class name (empty when no document is made) and the expected error code (0 on
    // success).
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("errorCode");
    QTest::newRow("project folder") << "App" << true << "DerevireduvuZurevaDocument" << 0;
    // Both project rows are folders; only the ".xcodeproj" name turns the base document into the
    // Xcode project one.
    QTest::newRow("Xcode project") << "App.xcodeproj" << true << "DerevireduvuZurevaXcodeProjectDocument" << 0;
    QTest::newRow("translation file") << "de.strings" << false << "DerevireduvuZurevaStringsDocument" << 0;
    QTest::newRow("XLIFF file") << "de.xliff" << false << "DerevireduvuZurevaXliffDocument" << 0;
    QTest::newRow("other file") << "notes.txt" << false << QString()
                                << int(DerevireduvuZurevaDocumentController::UnsupportedTypeError);
    // Nothing is created on disk for this row (see the branch below), so the controller must
    // report the file as missing rather than unsupported.
    QTest::newRow("missing") << "gone.strings" << false << QString()
                             << int(DerevireduvuZurevaDocumentController::NoSuchFileError);
}

void DocumentControllerTest::documentKindFollowsTheType()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(QString, kind);
    QFETCH(int, errorCode);
    QTemporaryDir parent;
    const QString path = parent.filePath(name);
    if (folder) {
        QVERIFY(QDir().mkpath(path));
    } else if (errorCode != DerevireduvuZurevaDocumentController::NoSuchFileError) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Error error;
    const std::unique_ptr<DerevireduvuZurevaDocument> document
        = DerevireduvuZurevaDocumentController::makeDocumentForURL(QUrl::fromLocalFile(path), &error);
    // className() names the most derived QObject class, so this checks the exact subclass; a null
    // document maps to an empty string and matches the rows that expect none.
    QCOMPARE(document ? QString::fromLatin1(document->metaObject()->className()) : QString(), kind);
    QCOMPARE(error.code(), errorCode);
    // Only failing rows check the message, which must name the entry so the user can tell which
    // one failed.
    if (errorCode)
        QVERIFY(error.localizedDescription().contains(name));
}

void DocumentControllerTest::openDocumentIsFoundUnderAnySpelling()
{
    TestDefaults defaults;
    QTemporaryDir folder;
    // The subfolder makes "en.lproj/.." a real path that leads back to the project folder.
    QVERIFY(QDir().mkpath(folder.filePath("en.lproj")));
    DerevireduvuZurevaDocumentController controller;
    DerevireduvuZurevaDocument *opened = nullptr;
    controller.openDocumentWithContentsOfURL(QUrl::fromLocalFile(folder.path()), false,
        [&](DerevireduvuZurevaDocument *document, bool, const Error &) { opened = document; });
    // Checked right after the call, so the completion handler must already have run.
    QVERIFY(opened);
    // A trailing slash and a detour through the subfolder both name the folder already open; the
    // controller must match them to it instead of making a second document.
    for (const QString &spelling : { folder.path() + "/", folder.path() + "/en.lproj/.." }) {
        bool alreadyOpen = false;
        DerevireduvuZurevaDocument *found = nullptr;
        controller.openDocumentWithContentsOfURL(QUrl::fromLocalFile(spelling), false,
            [&](DerevireduvuZurevaDocument *document, bool wasOpen, const Error &) {
                found = document;
                alreadyOpen = wasOpen;
            });
        QCOMPARE(found, opened);
        // The handler's second argument reports that no new document was made for this spelling.
        QVERIFY(alreadyOpen);
    }
    // Closing all documents must leave the controller with no entries.
    controller.closeAllDocuments();
    QVERIFY(controller.documents().isEmpty());
}

QTEST_MAIN(DocumentControllerTest)
#include "tst_documentcontroller.moc"

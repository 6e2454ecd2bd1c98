// The document's edits: each one undo step with the name the Edit menu shows.

#include "DocumentTexts.h"
#include "ProjectFolder.h"
#include "TestDefaults.h"

#include "ScriptedAlertPresenter.h"
#include "app/DerevireduvuZurevaDocument.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "app/HeadlessDocumentWindow.h"
#include "platform/UndoStack.h"

#include <QtTest>

namespace {

// The one strings file that every token lookup, added key and graph in this test uses.
const QString Localizable = QStringLiteral("Localizable.strings");

// One value per edit under test; the metatype declaration below lets it be a QTest column.
enum class EditKind { SetText, ClearText, Comment, Rename, Add, Delete, Import };

// Wires a document to a headless window and scripted alerts and registers it with the shared
// controller. The destructor unregisters it so the next row's shared controller holds no pointer
// to a destroyed document.
struct OpenDocument
{
    OpenDocument()
    {
        document.setWindow(&window);
        document.setAlertPresenter(&alerts);
        DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(&document);
    }
    ~OpenDocument() { DerevireduvuZurevaDocumentController::sharedDocumentController().removeDocument(&document); }

    // Looks the key up by name in Localizable.strings within the document's own context.
    Token *token(const QString &key) const
    {
        return Token::findTokenWithName(key, texts.file(Localizable), document.managedObjectContext());
    }
    // Every key of the file with its comment and texts, in file order.
    QString graph() const
    {
        QStringList lines;
        for (const Token *token : texts.file(Localizable)->tokens()) {
            QString line = token->name() + QLatin1Char('|') + token->comments();
            for (const LocalizedString *text : token->localizedStrings())
                line += QLatin1Char('|') + text->language()->name() + QLatin1Char('=') + text->localizedString();
            lines.append(line);
        }
        // Sorting makes the snapshot independent of the order the tokens come back in, so before
        // and after can be compared as plain strings.
        lines.sort();
        return lines.join(QLatin1Char('\n'));
    }

    // Declared first so it is built before texts and window, which take the document or its
    // context in their initializers, and destroyed after them.
    DerevireduvuZurevaDocument document;
    DocumentTexts texts { document };
    HeadlessDocumentWindow window { document.managedObjectContext() };
    ScriptedAlertPresenter alerts;
};

} // namespace

Q_DECLARE_METATYPE(EditKind)

class TestDocumentEdits : public QObject
{
    Q_OBJECT

private:
    // Applies exactly one edit of the given kind. Each case returns after its one call, and the
    // error object is filled only by the import.
    void edit(OpenDocument &open, EditKind kind, const ProjectFolder &folder)
    {
        DocumentEdits &edits = open.document.edits();
        Language *german = open.texts.language(QStringLiteral("de"));
        Error error;
        switch (kind) {
        case EditKind::SetText:
            // Changes the German "hello" from "Hallo" to "Servus".
            return edits.setText(open.token(QStringLiteral("hello")), german, QStringLiteral("Servus"));
        case EditKind::ClearText:
            // An empty text is also an edit of the translation and expects the same undo name.
            return edits.setText(open.token(QStringLiteral("hello")), german, QString());
        case EditKind::Comment:
            return edits.setComment(open.token(QStringLiteral("hello")), QStringLiteral("Said on arrival"));
        case EditKind::Rename:
            return edits.renameToken(open.token(QStringLiteral("hello")), QStringLiteral("welcome"));
        case EditKind::Add:
            edits.addToken(open.texts.file(Localizable), QStringLiteral("added"));
            return;
        case EditKind::Delete:
            // Deletes "bye", so "hello" is left for the other edit kinds.
            return edits.deleteTokens({ open.token(QStringLiteral("bye")) });
        case EditKind::Import:
            // On failure QVERIFY2 returns from this helper only and prints the import error.
            QVERIFY2(edits.importTranslationFile(folder.pathOf(QStringLiteral("import.strings")), &error),
                qPrintable(error.localizedDescription()));
            return;
        }
    }

private slots:
    void eachEditIsOneNamedUndoStep_data()
    {
        QTest::addColumn<EditKind>("kind");
        // The undo name the Edit menu is expected to show for the edit.
        QTest::addColumn<QString>("name");
        QTest::newRow("set text") << EditKind::SetText << QStringLiteral("Edit Translation");
        QTest::newRow("clear text") << EditKind::ClearText << QStringLiteral("Edit Translation");
        QTest::newRow("comment") << EditKind::Comment << QStringLiteral("Edit Comment");
        QTest::newRow("rename") << EditKind::Rename << QStringLiteral("Rename Key");
        QTest::newRow("add") << EditKind::Add << QStringLiteral("Add Key");
        QTest::newRow("delete") << EditKind::Delete << QStringLiteral("Delete Key");
        QTest::newRow("import") << EditKind::Import << QStringLiteral("Import Translations");
    }

    // Undo brings back the graph as it was and the document unedited; redo the edit.
    void eachEditIsOneNamedUndoStep()
    {
        QFETCH(EditKind, kind);
        QFETCH(QString, name);
        TestDefaults defaults;
        ProjectFolder folder;
        // Both languages hold "hello" and "bye", so every edit kind finds its target in the
        // project.
        folder.write(
            QStringLiteral("Res/en.lproj/Localizable.strings"), "\"hello\" = \"Hello\";\n\"bye\" = \"Bye\";\n");
        folder.write(
            QStringLiteral("Res/de.lproj/Localizable.strings"), "\"hello\" = \"Hallo\";\n\"bye\" = \"Tschüss\";\n");
        folder.write(QStringLiteral("import.strings"),
            QStringLiteral("/*\n   @LANGUAGE de \n   @DIRECTORY Res \n   @FILE Localizable.strings \n*/\n\n\"bye\" = "
                           "\"Ciao\";\n"));
        OpenDocument open;
        // Loads the project folder into the document without an error out-parameter.
        QVERIFY(open.document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr));
        UndoStack *history = open.document.managedObjectContext()->undoStack();
        const QString before = open.graph();

        edit(open, kind, folder);
        const QString after = open.graph();
        // Guards against an edit that did nothing, which would make the undo check below pass
        // trivially.
        QVERIFY(after != before);
        // The edit must add exactly one undo step, not one per changed object.
        QCOMPARE(history->count(), 1);
        QCOMPARE(history->undoText(), name);
        QVERIFY(open.document.isDocumentEdited());

        history->undo();
        QCOMPARE(open.graph(), before);
        // Undoing the only step must also clear the document's edited state.
        QVERIFY(!open.document.isDocumentEdited());
        history->redo();
        QCOMPARE(open.graph(), after);
    }

    // An edit that changes nothing is no step, and its name goes with no later step.
    void editsThatChangeNothingLeaveNoStep()
    {
        TestDefaults defaults;
        ProjectFolder folder;
        folder.writeStrings(QStringLiteral("en"), Localizable, { { "hello", "Hello" } });
        OpenDocument open;
        QVERIFY(open.document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr));
        ManagedObjectContext *context = open.document.managedObjectContext();
        Token *hello = open.token(QStringLiteral("hello"));

        // Sets the English text to the value it already has, then renames the key to its own name.
        open.document.edits().setText(hello, open.texts.language(QStringLiteral("en")), QStringLiteral("Hello"));
        open.document.edits().renameToken(hello, QStringLiteral("hello"));
        QCOMPARE(context->undoStack()->count(), 0);
        QVERIFY(!open.document.isDocumentEdited());

        // A change made on the token directly, outside the document's edits, so it carries no undo
        // name of its own.
        hello->setComments(QStringLiteral("unnamed"));
        context->processPendingChanges();
        QCOMPARE(context->undoStack()->undoText(), QString());
    }
};

// Runs without a GUI application; the window is headless.
QTEST_GUILESS_MAIN(TestDocumentEdits)
#include "tst_documentedits.moc"

/*
 * Each data row writes an English and a German strings file, opens the folder in a document with a
 * headless window, applies an Edit closure to the File found as L.strings, processes pending
 * changes and saves once. The test then checks four things. The saved bytes of each file must
 * equal the row's expected text in the row's encoding. Only files whose expected text differs from
 * the original may be reported as changed. The window log must hold no error, and the document
 * must no longer count as edited.
 */
#include "app/DerevireduvuZurevaDocument.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "app/FileObserver.h"
#include "app/HeadlessDocumentWindow.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/TextEncoding.h"

#include "ProjectFolder.h"
#include "TestDefaults.h"

#include <QtTest>

#include <functional>

namespace {

// Paths relative to the project folder; both languages use one file name, which the document finds
// as a single File named L.strings carrying a text per language.
const QString En = QStringLiteral("en.lproj/L.strings");
const QString De = QStringLiteral("de.lproj/L.strings");

// The open project as an edit sees it.
struct Project
{
    // Context that every lookup of the helpers below searches.
    ManagedObjectContext *context;
    // File for L.strings; null if opening did not find it, which the test checks before any edit
    // runs.
    File *file;

    // Looks a language up by its name in the context, e.g. "de".
    Language *language(const char *name) const
    {
        return Language::findLanguageWithName(QString::fromLatin1(name), context);
    }
    // Looks a token up by key within this file only, so keys of other files cannot match.
    Token *token(const char *key) const { return Token::findTokenWithName(QString::fromUtf8(key), file, context); }
    // Chains the two lookups; the key must exist in the file, since the token's result is
    // dereferenced without a check.
    LocalizedString *text(const char *key, const char *language) const
    {
        return token(key)->localizedStringForLanguage(this->language(language));
    }
};

using Edit = std::function<void(const Project &)>;

// Files with a header and a comment of their own in each language.
const QString CommentedEn = QStringLiteral("/* Main menu\n   English */\n\n"
                                           "/* Menu item title */\n\"open\" = \"Open\";\n\n"
                                           "/* Print panel setting */\n\"copies\" = \"Copies\";\n");
// Unlike the English file, the German "copies" entry has no comment of its own, which the
// comment-edit rows rely on to show a comment being added.
const QString CommentedDe = QStringLiteral("/* Hauptmenü\n   Deutsch von Anna */\n\n"
                                           "/* Menüpunkt */\n\"open\" = \"Öffnen\";\n\n"
                                           "\"copies\" = \"Kopien\";\n");
// Line comments, an unquoted key and an escaped character, one line per entry.
const QString TerseEn = QStringLiteral("// Toolbar\nopen = \"Open\\U2026\";\n\"save\" = \"Save\";\n");
// Same keys and escape as the English file; only header and values differ.
const QString TerseDe = QStringLiteral("// Werkzeugleiste\nopen = \"Öffnen\\U2026\";\n\"save\" = \"Sichern\";\n");
// Windows line ends and no line break at the end.
const QString WindowsEn = QStringLiteral("\"open\" = \"Open\";\r\n\"save\" = \"Save\";");
// Same layout as the English file, so an edit to one language alone leaves this one byte for byte.
const QString WindowsDe = QStringLiteral("\"open\" = \"Öffnen\";\r\n\"save\" = \"Sichern\";");

} // namespace

// Lets std::function closures be stored in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(Edit)

class TestDocumentSave : public QObject
{
    Q_OBJECT

private:
    // Member order matters: document is declared before window, so it is constructed first and the
    // window can take its context; the window is destroyed first.
    struct OpenProject
    {
        OpenProject() : window(document.managedObjectContext())
        {
            document.setWindow(&window);
            document.setFileObserver(nullptr);
            // The document is registered with the shared controller before the test prepares it.
            DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(&document);
        }
        // Builds a fresh Project on each call, finding the File again in the document's current
        // context.
        Project project()
        {
            ManagedObjectContext *context = document.managedObjectContext();
            return { context, File::findFileWithPath(QStringLiteral("L.strings"), context) };
        }
        DerevireduvuZurevaDocument document;
        HeadlessDocumentWindow window;
    };

    // Writes the given bytes unchanged, so the caller must encode them first.
    static void writeFile(const ProjectFolder &folder, const QString &path, const QByteArray &bytes)
    {
        // Creates the language folder (such as en.lproj) first, since QFile::open does not create
        // missing directories.
        QDir().mkpath(QFileInfo(folder.pathOf(path)).path());
        QFile file(folder.pathOf(path));
        // A failing QVERIFY only returns from this helper; the calling test goes on and fails on
        // its own checks.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private Q_SLOTS:
    // One edit, one Save: each file changes exactly where the edit lies, in its own
    // encoding and style; a file the edit does not touch is not written at all.
    void saveChangesOnlyTheEditedEntries_data()
    {
        // True selects UTF-16 BE with a byte order mark for both files; false the default
        // encoding.
        QTest::addColumn<bool>("utf16");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("de");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("savedEn");
        QTest::addColumn<QString>("savedDe");

        // Shared by two rows, so the same edit is checked in both encodings.
        const Edit changeOpenInGerman
            = [](const Project &p) { p.text("open", "de")->setLocalizedString(QStringLiteral("Datei öffnen")); };
        // Only the quoted German value changes; both headers and each language's own comments stay
        // as read.
        QTest::newRow("value changed, comments of each language kept")
            << false << CommentedEn << CommentedDe << changeOpenInGerman << CommentedEn
            << QString(CommentedDe).replace(QStringLiteral("\"Öffnen\""), QStringLiteral("\"Datei öffnen\""));
        QTest::newRow("value changed, UTF-16 BE with byte order mark")
            << true << CommentedEn << CommentedDe << changeOpenInGerman << CommentedEn
            << QString(CommentedDe).replace(QStringLiteral("\"Öffnen\""), QStringLiteral("\"Datei öffnen\""));
        // The untouched entries keep their escape as written, while the new value's quotes are
        // written escaped.
        QTest::newRow("value changed, escapes of the others kept")
            << false << TerseEn << TerseDe << Edit([](const Project &p) {
                   p.text("save", "de")->setLocalizedString(QStringLiteral("Speichern \"jetzt\""));
               })
            << TerseEn
            << QStringLiteral(
                   "// Werkzeugleiste\nopen = \"Öffnen\\U2026\";\n\"save\" = \"Speichern \\\"jetzt\\\"\";\n");
        // Only the English file is written; it keeps CRLF line ends and gets no final line break
        // added.
        QTest::newRow("value changed, Windows line ends, no final line break")
            << false << WindowsEn << WindowsDe
            << Edit([](const Project &p) { p.text("save", "en")->setLocalizedString(QStringLiteral("Save As")); })
            << QStringLiteral("\"open\" = \"Open\";\r\n\"save\" = \"Save As\";") << WindowsDe;
        // An empty value is written as an empty quoted string; the entry itself stays.
        QTest::newRow("value emptied") << false << TerseEn << TerseDe << Edit([](const Project &p) {
            p.text("save", "de")->setLocalizedString(QString());
        }) << TerseEn << QStringLiteral("// Werkzeugleiste\nopen = \"Öffnen\\U2026\";\n\"save\" = \"\";\n");
        // Only the German text of "copies" goes: its entry and the blank line before it are
        // removed, while the English file keeps its entry and is not written.
        QTest::newRow("text deleted in one language")
            << false << CommentedEn << CommentedDe
            << Edit([](const Project &p) { p.context->deleteObject(p.text("copies", "de")); }) << CommentedEn
            << QStringLiteral("/* Hauptmenü\n   Deutsch von Anna */\n\n/* Menüpunkt */\n\"open\" = \"Öffnen\";\n");

        // Deleting the token removes the key in every language, along with the comment above it;
        // each header stays.
        const Edit deleteOpen = [](const Project &p) { p.context->deleteObject(p.token("open")); };
        QTest::newRow("first key deleted with its own comments")
            << false << CommentedEn << CommentedDe << deleteOpen
            << QStringLiteral("/* Main menu\n   English */\n\n/* Print panel setting */\n\"copies\" = \"Copies\";\n")
            << QStringLiteral("/* Hauptmenü\n   Deutsch von Anna */\n\n\"copies\" = \"Kopien\";\n");
        // Same deletion of a last entry, checked with UTF-16 bytes; each file ends right after the
        // remaining entry's line break.
        QTest::newRow("last key deleted, UTF-16 BE")
            << true << TerseEn << TerseDe << Edit([](const Project &p) { p.context->deleteObject(p.token("save")); })
            << QStringLiteral("// Toolbar\nopen = \"Open\\U2026\";\n")
            << QStringLiteral("// Werkzeugleiste\nopen = \"Öffnen\\U2026\";\n");
        // Nothing is left behind that would bring the keys back on the next opening.
        QTest::newRow("every key deleted") << false << TerseEn << TerseDe << Edit([](const Project &p) {
            // Both tokens go; the expected text is a lone line break, so the header line comment
            // is removed too.
            p.context->deleteObject(p.token("open"));
            p.context->deleteObject(p.token("save"));
        }) << QStringLiteral("\n") << QStringLiteral("\n");
        // The comment of the key that is now first would read as the file's header.
        QTest::newRow("first key deleted, the next one's comment spans lines")
            << false << QStringLiteral("/* A */\n\"a\" = \"1\";\n\n/* B\n   more */\n\"b\" = \"2\";\n")
            << QStringLiteral("\"a\" = \"eins\";\n\"b\" = \"zwei\";\n")
            << Edit([](const Project &p) { p.context->deleteObject(p.token("a")); })
            << QStringLiteral("\"b\" /* B\n   more */ = \"2\";\n") << QStringLiteral("\"b\" = \"zwei\";\n");
        // Both entries share the name "k", so the second is reached by its position in the file's
        // token list; only its German value changes, and the English file is not written.
        QTest::newRow("repeated key, second one changed")
            << false << QStringLiteral("\"k\" = \"1\";\n\"k\" = \"2\";\n")
            << QStringLiteral("\"k\" = \"1\";\n\"k\" = \"2\";\n") << Edit([](const Project &p) {
                   p.file->tokens()
                       .at(1)
                       ->localizedStringForLanguage(p.language("de"))
                       ->setLocalizedString(QStringLiteral("zwei"));
               })
            << QStringLiteral("\"k\" = \"1\";\n\"k\" = \"2\";\n")
            << QStringLiteral("\"k\" = \"1\";\n\"k\" = \"zwei\";\n");

        // The new key is appended after a blank line: chopped(1) drops the English file's final
        // line break, so the result reads ...Copies";, a blank line, the comment, then the entry.
        QTest::newRow("key added with its comment")
            << false << CommentedEn << CommentedDe << Edit([](const Project &p) {
                   // Creates the token in this file; its comment and each language's text are set
                   // separately below.
                   Token *token = Token::addTokenWithName(QStringLiteral("close"), p.file, p.context);
                   token->setComments(QStringLiteral("Close the window"));
                   token->singleLocalizedStringForLanguage(p.language("en"))
                       ->setLocalizedString(QStringLiteral("Close"));
                   token->singleLocalizedStringForLanguage(p.language("de"))
                       ->setLocalizedString(QStringLiteral("Schließen"));
               })
            << CommentedEn.chopped(1) + QStringLiteral("\n\n/* Close the window */\n\"close\" = \"Close\";\n")
            << QStringLiteral("/* Hauptmenü\n   Deutsch von Anna */\n\n/* Menüpunkt */\n\"open\" = \"Öffnen\";\n\n"
                              "\"copies\" = \"Kopien\";\n\n/* Close the window */\n\"close\" = \"Schließen\";\n");
        // Only an English text is set, so the German file stays unwritten; the English entry is
        // appended with a CRLF before it and no final line break, as in the file.
        QTest::newRow("key added in one language, Windows line ends")
            << false << WindowsEn << WindowsDe << Edit([](const Project &p) {
                   Token *token = Token::addTokenWithName(QStringLiteral("quit"), p.file, p.context);
                   token->singleLocalizedStringForLanguage(p.language("en"))
                       ->setLocalizedString(QStringLiteral("Quit"));
               })
            << WindowsEn + QStringLiteral("\r\n\"quit\" = \"Quit\";") << WindowsDe;

        // The renamed key is written quoted, although the old one was not; values and escapes are
        // kept in both languages.
        QTest::newRow("key renamed, unquoted key and escapes")
            << false << TerseEn << TerseDe
            << Edit([](const Project &p) { p.token("open")->setName(QStringLiteral("open.file")); })
            << QStringLiteral("// Toolbar\n\"open.file\" = \"Open\\U2026\";\n\"save\" = \"Save\";\n")
            << QStringLiteral("// Werkzeugleiste\n\"open.file\" = \"Öffnen\\U2026\";\n\"save\" = \"Sichern\";\n");
        // A rename in UTF-16 BE keeps the CRLF line ends and the missing final break.
        QTest::newRow("key renamed, UTF-16 BE")
            << true << WindowsEn << WindowsDe
            << Edit([](const Project &p) { p.token("save")->setName(QStringLiteral("saveAs")); })
            << QStringLiteral("\"open\" = \"Open\";\r\n\"saveAs\" = \"Save\";")
            << QStringLiteral("\"open\" = \"Öffnen\";\r\n\"saveAs\" = \"Sichern\";");

        // English replaces the text inside its existing comment; German, which had no comment for
        // "copies", gets a block comment on the line right before the key.
        QTest::newRow("comment edited: written over each language's own, added where there was none")
            << false << CommentedEn << CommentedDe
            << Edit([](const Project &p) { p.token("copies")->setComments(QStringLiteral("Number of copies")); })
            << QString(CommentedEn).replace(QStringLiteral("Print panel setting"), QStringLiteral("Number of copies"))
            << QString(CommentedDe)
                   .replace(QStringLiteral("\"copies\""), QStringLiteral("/* Number of copies */\n\"copies\""));
        // The leading line comment counts as the comment of "open", not as a header, so it is
        // replaced by a block comment in both files.
        QTest::newRow("comment edited, line comment")
            << false << TerseEn << TerseDe
            << Edit([](const Project &p) { p.token("open")->setComments(QStringLiteral("Toolbar button")); })
            << QStringLiteral("/* Toolbar button */\nopen = \"Open\\U2026\";\n\"save\" = \"Save\";\n")
            << QStringLiteral("/* Toolbar button */\nopen = \"Öffnen\\U2026\";\n\"save\" = \"Sichern\";\n");
        // Only the comment line of "open" is removed; the headers and the blank lines stay.
        QTest::newRow("comment removed")
            << false << CommentedEn << CommentedDe
            << Edit([](const Project &p) { p.token("open")->setComments(QString()); })
            << QStringLiteral("/* Main menu\n   English */\n\n\"open\" = \"Open\";\n\n"
                              "/* Print panel setting */\n\"copies\" = \"Copies\";\n")
            << QStringLiteral(
                   "/* Hauptmenü\n   Deutsch von Anna */\n\n\"open\" = \"Öffnen\";\n\n\"copies\" = \"Kopien\";\n");
        // Each line of the new comment becomes its own block comment, ended with the file's CRLF.
        QTest::newRow("comment of two lines added to the first key, Windows line ends")
            << false << WindowsEn << WindowsDe
            << Edit([](const Project &p) { p.token("open")->setComments(QStringLiteral("File menu\nOpens a file")); })
            << QStringLiteral("/* File menu */\r\n/* Opens a file */\r\n") + WindowsEn
            << QStringLiteral("/* File menu */\r\n/* Opens a file */\r\n") + WindowsDe;
    }

    // Runs one row: write, open, snapshot, edit, save, then compare bytes, changed paths, log and
    // edited state.
    void saveChangesOnlyTheEditedEntries()
    {
        QFETCH(bool, utf16);
        QFETCH(QString, en);
        QFETCH(QString, de);
        QFETCH(Edit, edit);
        QFETCH(QString, savedEn);
        QFETCH(QString, savedDe);
        // Both files and both expected texts go through the same encoding, so a UTF-16 row also
        // compares the byte order mark.
        const TextEncoding encoding = utf16 ? TextEncoding(TextEncoding::Scheme::Utf16BE, true) : TextEncoding();
        TestDefaults defaults;
        // The folder is declared before the open project, so the document is destroyed while its
        // files still exist.
        ProjectFolder folder;
        writeFile(folder, En, encoding.encode(en));
        writeFile(folder, De, encoding.encode(de));
        OpenProject open;
        QVERIFY(open.document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr));
        QVERIFY(open.project().file);
        // Taken after opening, so only writes made by the Save count as changes.
        const auto before = folder.snapshot();

        edit(open.project());
        // The edit's changes are processed before saving, as nothing else runs between the two
        // calls.
        open.document.managedObjectContext()->processPendingChanges();
        open.document.saveDocument();

        QCOMPARE(open.window.log().errorCount(), 0);
        // Compared as encoded bytes, so encoding, line ends and the final break must all match.
        QCOMPARE(folder.read(En), encoding.encode(savedEn));
        QCOMPARE(folder.read(De), encoding.encode(savedDe));
        // QStringList comparison is ordered, so De is appended before En to match the order
        // changedSince reports; e.g. the row adding "close" expects {De, En}, the row adding only
        // "quit" expects {En}.
        QStringList written;
        if (savedDe != de)
            written.append(De);
        if (savedEn != en)
            written.append(En);
        QCOMPARE(folder.changedSince(before), written);
        // A Save with no error leaves nothing marked as edited.
        QVERIFY(!open.document.isDocumentEdited());
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestDocumentSave)
#include "tst_documentsave.moc"

/*
 * Data-driven Qt tests that open a project folder holding en and de copies of L.strings, run
 * scripted edits, saves, undos and outside writes on it, then compare what ends on disk. Session
 * bundles the document, its headless window, a scripted alert presenter and the folder. Each test
 * slot follows the same order: write the starting files, call prepareWithURL, run the row's Steps,
 * then read the files back. Alerts answer from responses queued before the save that raises them.
 * The first slot compares text decoded as UTF-8, the second compares raw bytes, where encodings
 * and line ends count.
 */
#include "ScriptedAlertPresenter.h"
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
#include "platform/UndoStack.h"
#include "project/LoggingObject.h"

#include "ProjectFolder.h"
#include "TestDefaults.h"

#include <QtTest>

#include <functional>

namespace {

// An open project folder with one file L.strings, saved and edited step by step.
struct Session
{
    // The window is built from the document's context, which works because document is declared
    // before window and so is constructed first; reordering the fields would break this.
    Session() : window(document.managedObjectContext())
    {
        document.setWindow(&window);
        document.setAlertPresenter(&alerts);
        // The file observer is null here, so disk changes that rows make between an edit and
        // saveDocument are met by the save itself, as the rows check.
        document.setFileObserver(nullptr);
        DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(&document);
    }
    ManagedObjectContext *context() const { return document.managedObjectContext(); }
    // The en.lproj and de.lproj copies share one File, found by the bare name L.strings; languages
    // are told apart through Language, not through the path.
    File *file() const { return File::findFileWithPath(QStringLiteral("L.strings"), context()); }
    Language *language(const char *name) const
    {
        return Language::findLanguageWithName(QString::fromLatin1(name), context());
    }
    // Keys are looked up only within that one File.
    Token *token(const char *key) const { return Token::findTokenWithName(QString::fromUtf8(key), file(), context()); }
    // One edit of the user's: one undo step.
    void edit(const std::function<void()> &change)
    {
        change();
        // Flushing pending changes right after the change closes the step, so each undo in a row
        // takes back exactly one edit made through this method.
        context()->processPendingChanges();
    }
    qsizetype countOf(LoggingObject::LoggingType type)
    {
        // The log keeps lines from opening and earlier saves, so rows take a count before a save
        // and compare the difference, not the total.
        const QList<LoggingObject> entries = window.log().entries();
        return std::count_if(
            entries.begin(), entries.end(), [type](const LoggingObject &entry) { return entry.loggingType() == type; });
    }
    qsizetype infoCount() { return countOf(LoggingObject::LoggingType::Info); }
    qsizetype warningCount() { return countOf(LoggingObject::LoggingType::Warning); }

    DerevireduvuZurevaDocument document;
    HeadlessDocumentWindow window;
    ScriptedAlertPresenter alerts;
    // read, write, writeBytes and pathOf take paths relative to this folder, such as the En, De
    // and Fr constants below.
    ProjectFolder folder;
};

using Steps = std::function<void(Session &)>;

const QString En = QStringLiteral("en.lproj/L.strings");
const QString De = QStringLiteral("de.lproj/L.strings");
// Fr is only ever written as BrokenFr, and every row of the first slot checks it comes back byte
// for byte.
const QString Fr = QStringLiteral("fr.lproj/L.strings");

const QString GreetingEn = QStringLiteral("\"greeting\" = \"Hello\";\n\n\"farewell\" = \"Bye\";\n");
// The de text holds non-ASCII letters, so it round-trips only if the save keeps UTF-8.
const QString GreetingDe = QStringLiteral("\"greeting\" = \"Hallo\";\n\n\"farewell\" = \"Tschüss\";\n");
// Each language with its own comments; French does not parse.
const QString CommentedEn = QStringLiteral("/* First */\n\"a\" = \"A\";\n\n/* Title of the save button */\n"
                                           "\"b\" = \"Save\";\n\n/* Last */\n\"c\" = \"C\";\n");
const QString CommentedDe = QStringLiteral("/* Erster */\n\"a\" = \"A-de\";\n\n/* Knopf zum Sichern */\n"
                                           "\"b\" = \"Sichern\";\n\n/* Letzter */\n\"c\" = \"C-de\";\n");
// The second value never closes its quote, which is what makes French unreadable.
const QString BrokenFr = QStringLiteral("\"a\" = \"A-fr\";\n\"b\" = \"unterminated;\n");

} // namespace

// Registers Steps as a metatype so a lambda can be stored in a QTest column and fetched with
// QFETCH.
Q_DECLARE_METATYPE(Steps)

// Each row reproduces a way an earlier save lost or corrupted what the user did not
// change; the files must end as the row says.
class TestSaveAppliesEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveKeepsWhatTheUserDidNotChange_data()
    {
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("de");
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QString>("savedEn");
        QTest::addColumn<QString>("savedDe");

        // The user changes de greeting while another program changes farewell and adds a key; the
        // entries do not overlap, so the save merges them without a question: greeting becomes
        // Servus and the other program's lines stay.
        QTest::newRow("another program's changes elsewhere in the file stay, with an info line")
            << GreetingEn << GreetingDe << Steps([](Session &s) {
                   s.edit([&] {
                       s.token("greeting")->localizedStringForLanguage(s.language("de"))->setLocalizedString("Servus");
                   });
                   s.folder.write(De,
                       QStringLiteral(
                           "\"greeting\" = \"Hallo\";\n\n\"farewell\" = \"Ade\";\n\n\"added\" = \"Neu\";\n"));
                   s.document.saveDocument();
                   QVERIFY(s.alerts.shownAlerts().isEmpty());
                   QCOMPARE(s.infoCount(), 1);
               })
            << GreetingEn
            << QStringLiteral("\"greeting\" = \"Servus\";\n\n\"farewell\" = \"Ade\";\n\n\"added\" = \"Neu\";\n");

        // Both sides change the same de entry, greeting, to different values, so the save must ask
        // which one wins.
        const Steps conflict = [](Session &s) {
            s.edit([&] {
                s.token("greeting")->localizedStringForLanguage(s.language("de"))->setLocalizedString("Servus");
            });
            s.folder.write(De, QStringLiteral("\"greeting\" = \"Grüß Gott\";\n\n\"farewell\" = \"Tschüss\";\n"));
        };
        QTest::newRow("an entry changed here and on disk: Keep Mine")
            << GreetingEn << GreetingDe << Steps([=](Session &s) {
                   conflict(s);
                   // Answers are button indexes in the order checked below: 0 is Keep Mine, 1 Use
                   // Theirs, 2 Cancel.
                   s.alerts.enqueueResponse({ 0 });
                   s.document.saveDocument();
                   QCOMPARE(s.alerts.shownAlerts().size(), 1);
                   const QString question = s.alerts.shownAlerts().first().messageText;
                   QVERIFY2(question.contains("greeting") && question.contains("L.strings") && question.contains("de"),
                       qPrintable(question));
                   QCOMPARE(s.alerts.shownAlerts().first().buttonTitles,
                       (QStringList { "Keep Mine", "Use Theirs", "Cancel" }));
               })
            << GreetingEn << QStringLiteral("\"greeting\" = \"Servus\";\n\n\"farewell\" = \"Tschüss\";\n");
        QTest::newRow("an entry changed here and on disk: Use Theirs")
            << GreetingEn << GreetingDe << Steps([=](Session &s) {
                   conflict(s);
                   s.alerts.enqueueResponse({ 1 });
                   s.document.saveDocument();
               })
            << GreetingEn << QStringLiteral("\"greeting\" = \"Grüß Gott\";\n\n\"farewell\" = \"Tschüss\";\n");
        QTest::newRow("an entry changed here and on disk: Cancel writes nothing and stays edited")
            << GreetingEn << GreetingDe << Steps([=](Session &s) {
                   conflict(s);
                   // Cancel leaves the other program's text on disk and the document still edited.
                   s.alerts.enqueueResponse({ 2 });
                   s.document.saveDocument();
                   QVERIFY(s.document.isDocumentEdited());
               })
            << GreetingEn << QStringLiteral("\"greeting\" = \"Grüß Gott\";\n\n\"farewell\" = \"Tschüss\";\n");

        // French fails to parse, yet the rename must still reach de (checked after the first
        // save), and undo must put a back in its old place with the comment Erster.
        QTest::newRow("an unreadable language: rename, save, undo, save puts the key back in place")
            << CommentedEn << CommentedDe << Steps([](Session &s) {
                   s.edit([&] { s.token("a")->setName("x"); });
                   s.document.saveDocument();
                   QVERIFY(s.folder.read(De).contains("\"x\" = \"A-de\""));
                   s.context()->undoStack()->undo();
                   s.document.saveDocument();
               })
            << CommentedEn << CommentedDe;
        // Each language keeps its own comment: after the undo, redo and final undo, de must again
        // hold Knopf zum Sichern and en Title of the save button, not one language's text in both.
        QTest::newRow("an unreadable language: a comment edit and its undo give each language its own back")
            << CommentedEn << CommentedDe << Steps([](Session &s) {
                   s.edit([&] { s.token("b")->setComments("Edited"); });
                   s.document.saveDocument();
                   QVERIFY(s.folder.read(De).contains("/* Edited */\n\"b\""));
                   s.context()->undoStack()->undo();
                   s.document.saveDocument();
                   s.context()->undoStack()->redo();
                   s.document.saveDocument();
                   QVERIFY(s.folder.read(En).contains("/* Edited */\n\"b\""));
                   s.context()->undoStack()->undo();
                   s.document.saveDocument();
               })
            << CommentedEn << CommentedDe;

        // No answer is queued in this row; it expects the question about the missing path plus a
        // failed-save alert, and no de file written.
        QTest::newRow("a file deleted by another program is not made again on Cancel")
            << GreetingEn << GreetingDe << Steps([](Session &s) {
                   s.edit([&] {
                       s.token("greeting")->localizedStringForLanguage(s.language("de"))->setLocalizedString("Servus");
                   });
                   QVERIFY(QFile::remove(s.folder.pathOf(De)));
                   s.document.saveDocument();
                   // The question, then the failed save.
                   QCOMPARE(s.alerts.shownAlerts().size(), 2);
                   QVERIFY(s.alerts.shownAlerts().first().messageText.contains(s.folder.pathOf(De)));
                   QVERIFY(s.document.isDocumentEdited());
               })
            << GreetingEn << QString();
        // Answer 1 makes the file again; the expected text ends with one more blank line than
        // GreetingDe had.
        QTest::newRow("a file deleted by another program is made again when the user says so")
            << GreetingEn << GreetingDe << Steps([](Session &s) {
                   s.edit([&] {
                       s.token("greeting")->localizedStringForLanguage(s.language("de"))->setLocalizedString("Servus");
                   });
                   QVERIFY(QFile::remove(s.folder.pathOf(De)));
                   s.alerts.enqueueResponse({ 1 });
                   s.document.saveDocument();
               })
            << GreetingEn << QStringLiteral("\"greeting\" = \"Servus\";\n\n\"farewell\" = \"Tschüss\";\n\n");

        // Large enough to be read ahead when first edited, and known after each save:
        // another program's change of the same size in between is still seen.
        const QString large = QStringLiteral("/*\n%1\n*/\n\n").arg(QString(300 * 1024, u'x'));
        QTest::newRow("a large file read ahead: another program's changes between saves stay")
            << GreetingEn << large + GreetingDe << Steps([large](Session &s) {
                   const auto setGreeting = [&](const char *value) {
                       s.edit([&] {
                           s.token("greeting")->localizedStringForLanguage(s.language("de"))->setLocalizedString(value);
                       });
                   };
                   setGreeting("Servus");
                   s.folder.write(
                       De, large + QStringLiteral("\"greeting\" = \"Hallo\";\n\n\"farewell\" = \"Tschuess\";\n"));
                   s.document.saveDocument();
                   setGreeting("Moin");
                   s.folder.write(
                       De, large + QStringLiteral("\"greeting\" = \"Servus\";\n\n\"farewell\" = \"Tschoess\";\n"));
                   s.document.saveDocument();
                   QVERIFY(s.alerts.shownAlerts().isEmpty());
               })
            << GreetingEn << large + QStringLiteral("\"greeting\" = \"Moin\";\n\n\"farewell\" = \"Tschoess\";\n");

        // No de text is given, so no de file is written for this row and de is expected empty.
        QTest::newRow("deleting the first of two keys of one name removes the first") << QStringLiteral(
            "/* one */\n\"k\" = \"1\";\n\n/* two */\n\"k\" = \"2\";\n") << QString() << Steps([](Session &s) {
            // Which of the two k tokens comes first in the list is not relied on; the loop keeps
            // the one with the lowest index, the first in the file.
            Token *first = s.file()->tokensWithName("k").first();
            for (Token *token : s.file()->tokensWithName("k")) {
                if (token->index() < first->index())
                    first = token;
            }
            s.edit([&] { s.context()->deleteObject(first); });
            s.document.saveDocument();
        }) << QStringLiteral("/* two */\n\"k\" = \"2\";\n") << QString();
    }

    // Each row reproduces a save that did not give back the file's own bytes: an undone
    // edit, an entry that comes to stand first, a legacy encoding.
    void saveGivesBackTheFilesOwnBytes_data()
    {
        QTest::addColumn<QByteArray>("en");
        QTest::addColumn<QByteArray>("de");
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QByteArray>("savedEn");
        QTest::addColumn<QByteArray>("savedDe");

        // No blank lines separate the entries, so a restored entry that gained or lost spacing
        // would show up in the bytes.
        const QByteArray abc = "\"a\" = \"1\";\n\"b\" = \"2\";\n\"c\" = \"3\";\n";
        const auto setText = [](Session &s, const char *key, const char *language, const char *text) {
            // This goes through edits(), not Session::edit; the row at 252 shows each call is its
            // own undo step, since one undo takes back only the last of two.
            s.document.edits().setText(s.token(key), s.language(language), QString::fromUtf8(text));
        };
        QTest::newRow("a text taken away, Save, Undo, Save: the entry is back where it stood")
            << abc << abc << Steps([=](Session &s) {
                   // An empty text removes the entry's line, as the check after the save shows.
                   setText(s, "b", "en", "");
                   s.document.saveDocument();
                   QCOMPARE(s.folder.read(En), QByteArray("\"a\" = \"1\";\n\"c\" = \"3\";\n"));
                   s.context()->undoStack()->undo();
                   s.document.saveDocument();
               })
            << abc << abc;
        QTest::newRow("a text taken away and another edited, Save, Undo the first: back where it stood")
            << abc << abc << Steps([=](Session &s) {
                   // After one undo, b is back between a and c while c keeps the C edit; de is
                   // never touched.
                   setText(s, "c", "en", "C");
                   setText(s, "b", "en", "");
                   s.document.saveDocument();
                   s.context()->undoStack()->undo();
                   s.document.saveDocument();
               })
            << QByteArray("\"a\" = \"1\";\n\"b\" = \"2\";\n\"c\" = \"C\";\n") << abc;
        const QByteArray menu
            = QStringLiteral("/* L.strings\n   header */\n\n/*\n Menu item title\n   Print panel setting\n */\n"
                             "\"print\" = \"Print\";\n\n/* Other */\n\"copy\" = \"Copy\";\n")
                  .toUtf8();
        // en is the same text as de, but encoded as UTF-16LE with a byte order mark, and the save
        // must keep both.
        const QByteArray menuUtf16 = TextEncoding(TextEncoding::Scheme::Utf16LE, true).encode(QString::fromUtf8(menu));
        QTest::newRow("a comment edit, Save, Undo, Save in UTF-16: the comment keeps its form")
            << menuUtf16 << menu << Steps([](Session &s) {
                   s.document.edits().setComment(s.token("print"), QStringLiteral("Edited"));
                   s.document.saveDocument();
                   s.context()->undoStack()->undo();
                   s.document.saveDocument();
               })
            << menuUtf16 << menu;
        // Unquoted keys, a \U escape and a // comment must all survive a rename, a comment edit
        // and their two undos.
        const QByteArray bare = "open = \"Open\\U2026\";\n// Toolbar\nquit = \"Quit\";\n";
        QTest::newRow("a bare key renamed and its comment edited, Save, Undo, Save: written as it was")
            << bare << bare << Steps([](Session &s) {
                   s.document.edits().renameToken(s.token("open"), QStringLiteral("opened"));
                   s.document.edits().setComment(s.token("quit"), QStringLiteral("Edited"));
                   s.document.saveDocument();
                   s.context()->undoStack()->undo();
                   s.context()->undoStack()->undo();
                   s.document.saveDocument();
               })
            << bare << bare;
        const QByteArray sections = "\"a\" = \"1\";\n/* Section */\n\n/* Title */\n\"b\" = \"2\";\n";
        QTest::newRow("first key deleted: the next key keeps its comments; Undo, Save: as it was")
            << sections << sections << Steps([](Session &s) {
                   s.document.edits().deleteTokens({ s.token("a") });
                   s.document.saveDocument();
                   // Deleting a moves its file-level comment Section onto b, and the blank line
                   // between the two comments goes.
                   QCOMPARE(s.folder.read(De), QByteArray("/* Section */\n/* Title */\n\"b\" = \"2\";\n"));
                   s.context()->undoStack()->undo();
                   s.document.saveDocument();
               })
            << sections << sections;
        QTest::newRow("a comment of CR line ends written first in a file keeps them") << QByteArray(
            "\"a\" = \"1\";\n") << QByteArray("\"a\" = \"1\";\n") << Steps([](Session &s) {
            s.document.edits().setComment(s.token("a"), QStringLiteral("x\ry\r\rz"));
            s.document.saveDocument();
        }) << QByteArray("\"a\" /* x\ry\r\rz */ = \"1\";\n") << QByteArray("\"a\" /* x\ry\r\rz */ = \"1\";\n");
        // Latin-1, read as MacRoman (0x81 0x8D read better so): either way each byte comes back.
        const QByteArray latin1 = "\"bye\" = \"Tsch\xfcss \x81\x8d\";\n\"hi\" = \"Hallo\";\n";
        QTest::newRow("a legacy 8-bit file: an edit of another key keeps the entry's bytes")
            << abc << latin1 << Steps([=](Session &s) {
                   // Only hi is edited, so the bye entry keeps its original bytes and the save
                   // raises no new warning.
                   setText(s, "hi", "de", "Servus");
                   const qsizetype warnings = s.warningCount();
                   s.document.saveDocument();
                   QCOMPARE(s.warningCount() - warnings, 0);
               })
            << abc << QByteArray("\"bye\" = \"Tsch\xfcss \x81\x8d\";\n\"hi\" = \"Servus\";\n");
        const QByteArray windows1252 = "\"bye\" = \"Tsch\xfc\xdf\";\n\"hi\" = \"Hallo\";\n";
        QTest::newRow("a legacy 8-bit file becomes UTF-8 when an edit needs it, with the warning")
            << abc << windows1252 << Steps([=](Session &s) {
                   // The check mark does not fit the legacy encoding, so the whole de file is
                   // written as UTF-8, bye's text re-encoded too, with exactly one new warning.
                   setText(s, "hi", "de", "\u2713");
                   const qsizetype warnings = s.warningCount();
                   s.document.saveDocument();
                   QCOMPARE(s.warningCount() - warnings, 1);
               })
            << abc << QStringLiteral("\"bye\" = \"Tschüß\";\n\"hi\" = \"\u2713\";\n").toUtf8();
    }

    void saveGivesBackTheFilesOwnBytes()
    {
        QFETCH(QByteArray, en);
        QFETCH(QByteArray, de);
        QFETCH(Steps, steps);
        TestDefaults defaults;
        Session session;
        // Raw bytes are written so that encodings and line ends reach the document unchanged; this
        // slot writes no French file.
        session.folder.writeBytes(En, en);
        session.folder.writeBytes(De, de);
        // A null error pointer is passed; only the boolean result is checked.
        QVERIFY(session.document.prepareWithURL(QUrl::fromLocalFile(session.folder.path()), nullptr));

        steps(session);

        QTEST(session.folder.read(En), "savedEn");
        QTEST(session.folder.read(De), "savedDe");
    }

    void saveKeepsWhatTheUserDidNotChange()
    {
        QFETCH(QString, en);
        QFETCH(QString, de);
        QFETCH(Steps, steps);
        QFETCH(QString, savedEn);
        QFETCH(QString, savedDe);
        TestDefaults defaults;
        Session session;
        session.folder.write(En, en);
        // An empty de column means no de file at all, as in the duplicate-key row.
        if (!de.isEmpty())
            session.folder.write(De, de);
        session.folder.write(Fr, BrokenFr);
        QVERIFY(session.document.prepareWithURL(QUrl::fromLocalFile(session.folder.path()), nullptr));

        steps(session);

        QCOMPARE(QString::fromUtf8(session.folder.read(En)), savedEn);
        QCOMPARE(QString::fromUtf8(session.folder.read(De)), savedDe);
        // The unreadable French file must never be rewritten, whatever the row did.
        QCOMPARE(QString::fromUtf8(session.folder.read(Fr)), BrokenFr);
    }
};

QTEST_GUILESS_MAIN(TestSaveAppliesEdits)
#include "tst_saveappliesedits.moc"

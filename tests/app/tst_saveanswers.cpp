/*
 * Tests, row by row, that saving a project folder of L.strings files keeps both the user's unsaved
 * edits and what another program wrote to the files meanwhile. Each row's Steps lambda drives a
 * Session: it edits through the document, writes files outside it, and saves with scripted answers
 * queued in a QuestionPresenter. The test then compares the en and de files with the row's text
 * and the questions asked with their answers. Session owns the document, its headless window, the
 * presenter and the folder, and it wires them together before the folder is opened. When the
 * document ends unedited, a second document reads the same folder, and its entries must equal the
 * first document's.
 */
#include "ScriptedAlertPresenter.h"
#include "app/DerevireduvuZurevaDocument.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "app/HeadlessDocumentWindow.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/UndoStack.h"
#include "project/DocumentLog.h"
#include "project/LoggingObject.h"
#include "project/ProjectExporter.h"

#include "HeadlessOpenDocument.h"
#include "ProjectFolder.h"
#include "TestDefaults.h"

#include <QtTest>

#include <functional>

using namespace std::chrono_literals;

namespace {

// Short enough that a change written by writeOutside is reported well within SettleMs.
constexpr auto Latency = 100ms;
// Long enough for the watcher to report what happened, should anything have.
constexpr int SettleMs = 500;

// Answers from the script. A modal question runs the event loop while it is on screen,
// as a real one does, so that the watcher reports meanwhile; with holdSheets a sheet
// stays on screen until the test answers it.
class QuestionPresenter : public ScriptedAlertPresenter
{
public:
    Response runModal(const Alert &alert) override
    {
        // Waiting before taking the scripted answer lets any change report arrive while the save
        // is still inside its question, as it would with a person at the screen.
        QTest::qWait(SettleMs);
        return ScriptedAlertPresenter::runModal(alert);
    }
    void beginSheet(const Alert &alert, SheetDidEnd didEnd) override
    {
        // Without holdSheets a sheet is answered at once from the script, so didEnd has already
        // run when beginSheet returns.
        if (!holdSheets) {
            didEnd(ScriptedAlertPresenter::runModal(alert));
            return;
        }
        // Only one sheet is held at a time; a second would overwrite m_didEnd, and the first
        // callback would never run.
        QVERIFY2(!m_didEnd, "a second sheet began while one was on screen");
        m_sheet = alert;
        m_didEnd = std::move(didEnd);
    }
    // A sheet counts as on screen exactly while its completion callback is held.
    bool sheetOnScreen() const { return bool(m_didEnd); }
    void answerSheet(const QString &buttonTitle)
    {
        QVERIFY(m_didEnd);
        // The title is queued first so that the base runModal, called next, has it to answer with.
        enqueueAnswer(buttonTitle);
        // std::exchange empties m_didEnd before the callback runs, so the callback can begin a new
        // sheet without tripping the check in beginSheet, and sheetOnScreen is false from then on.
        std::exchange(m_didEnd, {})(ScriptedAlertPresenter::runModal(m_sheet));
    }

    bool holdSheets = false;

private:
    // The held alert, kept so that it can be answered later through the base runModal.
    Alert m_sheet;
    SheetDidEnd m_didEnd;
};

// Paths are relative to the project folder: one L.strings file in two language directories.
const QString En = QStringLiteral("en.lproj/L.strings");
const QString De = QStringLiteral("de.lproj/L.strings");

// Each language with its own comment of "title".
const QString TitleEn = QStringLiteral("/* Title */\n\"title\" = \"Welcome\";\n\n\"count\" = \"%d items\";\n");
// Both texts hold title, a blank line, then count; rows build their expected files by replacing
// pieces of these.
const QString TitleDe
    = QStringLiteral("/* Titel des Fensters */\n\"title\" = \"Willkommen\";\n\n\"count\" = \"%d Einträge\";\n");

// An open project folder with L.strings in en and de, watched with a short latency.
struct Session
{
    // Members are built in declaration order, so document exists before window takes its context.
    Session() : window(document.managedObjectContext())
    {
        document.setWindow(&window);
        document.setAlertPresenter(&questions);
        document.setFileObservingLatency(Latency);
        // The document is registered with the shared controller as an opened document would be.
        DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(&document);
    }
    ManagedObjectContext *context() const { return document.managedObjectContext(); }
    File *file() const { return File::findFileWithPath(QStringLiteral("L.strings"), context()); }
    Language *language(const QString &name) const { return Language::findLanguageWithName(name, context()); }
    Token *token(const QString &key) const { return Token::findTokenWithName(key, file(), context()); }
    QString value(const QString &key, const QString &language) const
    {
        if (!token(key))
            return QStringLiteral("<no key>");
        const LocalizedString *text = token(key)->localizedStringForLanguage(this->language(language));
        return text ? text->localizedString() : QStringLiteral("<none>");
    }
    QString comment(const QString &key, const QString &language) const
    {
        return token(key) ? token(key)->commentForLanguage(this->language(language)) : QStringLiteral("<no key>");
    }
    void setText(const QString &key, const QString &language, const QString &value)
    {
        // token(key) is passed on as found, so the key must exist in the file.
        document.edits().setText(token(key), this->language(language), value);
    }
    // Another program writes the file in place.
    void writeOutside(const QString &relativePath, const QString &text) const { folder.write(relativePath, text); }
    // Answers are queued before saving because the questions come while saveDocument runs; a false
    // result is what the Cancel row expects.
    bool save(const QStringList &answers = {})
    {
        for (const QString &answer : answers)
            questions.enqueueAnswer(answer);
        return document.saveDocument();
    }
    // The row about an untouched key expects 1 here after the save: the user's one edit, with no
    // step added for the reload.
    qsizetype undoSteps() const { return context()->undoStack()->index(); }
    void undo(int steps) const
    {
        for (int step = 0; step < steps; ++step)
            context()->undoStack()->undo();
    }
    // Only Error entries count, so a Cancel can be checked as causing no error.
    qsizetype errorCount()
    {
        const QList<LoggingObject> entries = window.log().entries();
        return std::count_if(entries.begin(), entries.end(),
            [](const LoggingObject &entry) { return entry.loggingType() == LoggingObject::LoggingType::Error; });
    }
    // Each question asked, with the answer it got.
    QStringList asked() const
    {
        // The nth shown alert is paired with the nth answer, for example "Another program changed
        // the text of “title” in L.strings (de). -> Keep Mine".
        QStringList asked;
        for (qsizetype index = 0; index < questions.shownAlerts().size(); ++index)
            asked.append(
                questions.shownAlerts().at(index).messageText + QStringLiteral(" -> ") + questions.answers().at(index));
        return asked;
    }

    // Declared first, so it is constructed before, and destroyed after, every other member.
    TestDefaults defaults;
    DerevireduvuZurevaDocument document;
    HeadlessDocumentWindow window;
    QuestionPresenter questions;
    ProjectFolder folder;
    // Where translation files to import are written.
    QTemporaryDir elsewhere;
};

using Steps = std::function<void(Session &)>;

// For example, "de" gives "\"L.strings\" (de) has been changed on disk.", the sheet shown when the
// watcher sees a file change.
QString changedOnDisk(const char *language)
{
    return QStringLiteral("\"L.strings\" (%1) has been changed on disk.").arg(QLatin1String(language));
}

} // namespace

// Registers Steps with Qt's meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(Steps)

// Each row reproduces a way an import or an answer to a Save's questions lost what
// someone wrote: the files must end as the row says, after exactly the questions it lists.
class TestSaveAnswers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty asked list means the row expects no question at all.
    void answersKeepWhatEachSideWrote_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QString>("savedEn");
        QTest::addColumn<QString>("savedDe");
        QTest::addColumn<QStringList>("asked");

        QTest::newRow("a translation file imported unchanged changes no file") << Steps([](Session &s) {
            const QString exported = s.elsewhere.filePath(QStringLiteral("export.strings"));
            // Exports the project's own texts and imports them back unchanged, so the save must
            // leave both files exactly as they were.
            QVERIFY(ProjectExporter::exportTranslationStrings(s.context(), exported).error.isEmpty());
            Error error;
            QVERIFY2(
                s.document.edits().importTranslationFile(exported, &error), qPrintable(error.localizedDescription()));
            QVERIFY(s.save());
        }) << TitleEn << TitleDe << QStringList();
        QTest::newRow("an imported comment changes its language's only; a key without one keeps its own")
            << Steps([](Session &s) {
                   const QString imported = s.elsewhere.filePath(QStringLiteral("de.strings"));
                   QFile file(imported);
                   QVERIFY(file.open(QIODevice::WriteOnly));
                   // The header names the language and the file that the imported texts belong to.
                   file.write("/*\n   @LANGUAGE de \n   @DIRECTORY  \n   @FILE L.strings \n*/\n\n"
                              "/* Neuer Titel */\n\"title\" = \"Willkommen\";\n\n\"count\" = \"%d Stück\";\n");
                   file.close();
                   QVERIFY(s.document.edits().importTranslationFile(imported, nullptr));
                   QVERIFY(s.save());
                   // Comments belong to one language, so de's new comment leaves en's "Title" as
                   // it was.
                   QCOMPARE(s.comment("title", "en"), QStringLiteral("Title"));
               })
            << TitleEn
            << QStringLiteral("/* Neuer Titel */\n\"title\" = \"Willkommen\";\n\n\"count\" = \"%d Stück\";\n")
            << QStringList();

        QTest::newRow("the user's comment and another program's text of one key both stay, unasked")
            << Steps([](Session &s) {
                   // setComment takes no language, and the expected files show it set for both en
                   // and de.
                   s.document.edits().setComment(s.token("title"), QStringLiteral("Window title"));
                   s.writeOutside(De, QString(TitleDe).replace("\"Willkommen\"", "\"Hallo\""));
                   QVERIFY(s.save());
                   // The wait lets the watcher report after the save; reading their text must not
                   // mark the document edited.
                   QTest::qWait(SettleMs);
                   QCOMPARE(s.value("title", "de"), QStringLiteral("Hallo"));
                   QVERIFY(!s.document.isDocumentEdited());
               })
            << QStringLiteral("/* Window title */\n\"title\" = \"Welcome\";\n\n\"count\" = \"%d items\";\n")
            << QStringLiteral("/* Window title */\n\"title\" = \"Hallo\";\n\n\"count\" = \"%d Einträge\";\n")
            << QStringList();
        QTest::newRow("a text changed on both sides: Keep Mine writes the user's text only")
            << Steps([](Session &s) {
                   s.setText("title", "de", "Hallo Welt");
                   s.writeOutside(De,
                       QStringLiteral("/* Begrüßung */\n\"title\" = \"Servus\";\n\n\"count\" = \"%d Einträge\";\n"));
                   QVERIFY(s.save({ "Keep Mine" }));
                   // Keep Mine keeps the user's text but still takes the other program's comment
                   // for the same key.
                   QCOMPARE(s.comment("title", "de"), QStringLiteral("Begrüßung"));
               })
            << TitleEn
            << QStringLiteral("/* Begrüßung */\n\"title\" = \"Hallo Welt\";\n\n\"count\" = \"%d Einträge\";\n")
            << QStringList { "Another program changed the text of \u201ctitle\u201d in L.strings (de). -> Keep Mine" };
        QTest::newRow("Use Theirs: the store holds their text as saved, and undo leaves it")
            << Steps([](Session &s) {
                   s.setText("title", "de", "Hallo Welt");
                   s.setText("count", "de", "%d Dinge");
                   s.writeOutside(De, QString(TitleDe).replace("\"Willkommen\"", "\"Servus\""));
                   QVERIFY(s.save({ "Use Theirs" }));
                   QTest::qWait(SettleMs);
                   QCOMPARE(s.value("title", "de"), QStringLiteral("Servus"));
                   QVERIFY(!s.document.isDocumentEdited());
                   // Undoing both edits leaves title at Servus, because the store took their text
                   // as saved, while count goes back to "%d Einträge"; the document is edited
                   // again, so the last save writes that count.
                   s.undo(2);
                   QCOMPARE(s.value("title", "de"), QStringLiteral("Servus"));
                   QVERIFY(s.document.isDocumentEdited());
                   QVERIFY(s.save());
               })
            << TitleEn
            << QStringLiteral("/* Titel des Fensters */\n\"title\" = \"Servus\";\n\n\"count\" = \"%d Einträge\";\n")
            << QStringList { "Another program changed the text of \u201ctitle\u201d in L.strings (de). -> Use Theirs" };
        QTest::newRow("a key another program removed: Use Theirs leaves it out of the file and the store")
            << Steps([](Session &s) {
                   s.setText("count", "de", "%d Dinge");
                   // The de file is written with count left out.
                   s.writeOutside(De, QStringLiteral("/* Titel des Fensters */\n\"title\" = \"Willkommen\";\n"));
                   QVERIFY(s.save({ "Use Theirs" }));
                   QCOMPARE(s.value("count", "de"), QStringLiteral("<none>"));
                   QCOMPARE(s.value("count", "en"), QStringLiteral("%d items"));
               })
            << TitleEn << QStringLiteral("/* Titel des Fensters */\n\"title\" = \"Willkommen\";\n")
            << QStringList { "Another program removed \u201ccount\u201d from L.strings (de), which you changed. -> Use "
                             "Theirs" };
        QTest::newRow("a key the user deleted and another program changed: Keep Mine deletes it")
            << Steps([](Session &s) {
                   // Deleting the token removes count from en as well, as the expected en file
                   // shows.
                   s.document.edits().deleteTokens({ s.token("count") });
                   s.writeOutside(De, QString(TitleDe).replace("Einträge", "Dinge"));
                   QVERIFY(s.save({ "Keep Mine" }));
               })
            << QStringLiteral("/* Title */\n\"title\" = \"Welcome\";\n")
            << QStringLiteral("/* Titel des Fensters */\n\"title\" = \"Willkommen\";\n")
            << QStringList { "Another program changed \u201ccount\u201d in L.strings (de), which you deleted. -> Keep "
                             "Mine" };

        QTest::newRow("another program's text of a key the user did not edit is the store's; undo leaves it") << Steps(
            [](Session &s) {
                s.setText("title", "de", "Hallo Welt");
                s.writeOutside(De, QString(TitleDe).replace("Einträge", "Dinge"));
                QVERIFY(s.save());
                QTest::qWait(SettleMs);
                QCOMPARE(s.value("count", "de"), QStringLiteral("%d Dinge"));
                QVERIFY(!s.document.isDocumentEdited());
                // The user's one edit is the only undo step: taking count from disk added none.
                QCOMPARE(s.undoSteps(), 1);
                s.undo(1);
                // Undo reverts only the user's title; the reloaded count stays "%d Dinge".
                QCOMPARE(s.value("title", "de"), QStringLiteral("Willkommen"));
                QCOMPARE(s.value("count", "de"), QStringLiteral("%d Dinge"));
                QVERIFY(s.save());
            }) << TitleEn << QString(TitleDe).replace("Einträge", "Dinge") << QStringList();
        QTest::newRow("keys another program added and removed are the store's; the history stays")
            << Steps([](Session &s) {
                   s.setText("title", "de", "Hallo Welt");
                   s.writeOutside(De,
                       QStringLiteral("/* Titel des Fensters */\n\"title\" = \"Willkommen\";\n\n"
                                      "/* Neu */\n\"added\" = \"Hinzugefügt\";\n"));
                   QVERIFY(s.save());
                   QTest::qWait(SettleMs);
                   // The added key arrives with its comment, and count disappears from de but
                   // stays in en.
                   QCOMPARE(s.value("added", "de"), QStringLiteral("Hinzugefügt"));
                   QCOMPARE(s.comment("added", "de"), QStringLiteral("Neu"));
                   QCOMPARE(s.value("count", "de"), QStringLiteral("<none>"));
                   QCOMPARE(s.value("count", "en"), QStringLiteral("%d items"));
                   QVERIFY(!s.document.isDocumentEdited());
                   s.undo(1);
                   QCOMPARE(s.value("title", "de"), QStringLiteral("Willkommen"));
                   QCOMPARE(s.value("added", "de"), QStringLiteral("Hinzugefügt"));
                   QVERIFY(s.save());
               })
            << TitleEn
            << QStringLiteral("/* Titel des Fensters */\n\"title\" = \"Willkommen\";\n\n"
                              "/* Neu */\n\"added\" = \"Hinzugefügt\";\n")
            << QStringList();
        QTest::newRow("Keep Mine: another program's change of a key the user did not edit is the store's too")
            << Steps([](Session &s) {
                   s.setText("title", "de", "Hallo Welt");
                   s.writeOutside(De,
                       QStringLiteral(
                           "/* Titel des Fensters */\n\"title\" = \"Servus\";\n\n\"count\" = \"%d Dinge\";\n"));
                   QVERIFY(s.save({ "Keep Mine" }));
                   // Keep Mine settles only the conflicting title; count, which only the other
                   // program changed, is still taken from disk.
                   QCOMPARE(s.value("title", "de"), QStringLiteral("Hallo Welt"));
                   QCOMPARE(s.value("count", "de"), QStringLiteral("%d Dinge"));
               })
            << TitleEn
            << QStringLiteral("/* Titel des Fensters */\n\"title\" = \"Hallo Welt\";\n\n\"count\" = \"%d Dinge\";\n")
            << QStringList { "Another program changed the text of \u201ctitle\u201d in L.strings (de). -> Keep Mine" };
        QTest::newRow("a key the user deleted and another program changed: Use Theirs brings it back as saved")
            << Steps([](Session &s) {
                   s.document.edits().deleteTokens({ s.token("count") });
                   s.writeOutside(De, QString(TitleDe).replace("Einträge", "Dinge"));
                   QVERIFY(s.save({ "Use Theirs" }));
                   QTest::qWait(SettleMs);
                   QCOMPARE(s.value("count", "de"), QStringLiteral("%d Dinge"));
                   // Use Theirs brings the key back only in de, the language whose file still had
                   // it.
                   QCOMPARE(s.value("count", "en"), QStringLiteral("<none>"));
                   QVERIFY(!s.document.isDocumentEdited());
               })
            << QStringLiteral("/* Title */\n\"title\" = \"Welcome\";\n")
            << QString(TitleDe).replace("Einträge", "Dinge")
            << QStringList { "Another program changed \u201ccount\u201d in L.strings (de), which you deleted. -> Use "
                             "Theirs" };

        QTest::newRow("Cancel leaves that file alone, is no error, and the document stays edited")
            << Steps([](Session &s) {
                   s.setText("title", "de", "Hallo Welt");
                   s.setText("title", "en", "Hello");
                   s.writeOutside(De, QString(TitleDe).replace("\"Willkommen\"", "\"Servus\""));
                   // The save reports failure, yet en is still written with "Hello", while de
                   // keeps the other program's text.
                   QVERIFY(!s.save({ "Cancel" }));
                   QVERIFY(s.document.isDocumentEdited());
                   QCOMPARE(s.errorCount(), 0);
               })
            << QString(TitleEn).replace("\"Welcome\"", "\"Hello\"")
            << QString(TitleDe).replace("\"Willkommen\"", "\"Servus\"")
            << QStringList { "Another program changed the text of \u201ctitle\u201d in L.strings (de). -> Cancel" };

        QTest::newRow("Save while a file's change is asked about goes on after Do Not Reload")
            << Steps([](Session &s) {
                   s.questions.holdSheets = true;
                   s.setText("title", "de", "Hallo Welt");
                   s.writeOutside(De, QString(TitleDe).replace("Einträge", "Dinge"));
                   // QTRY_VERIFY keeps running the event loop until the watcher's changed-on-disk
                   // sheet is held on screen.
                   QTRY_VERIFY(s.questions.sheetOnScreen());
                   // A save begun while the sheet is on screen does not finish, and reports false.
                   QVERIFY(!s.save());
                   // The answer decides what the save writes: nothing is written before it.
                   QCOMPARE(QString::fromUtf8(s.folder.read(De)), QString(TitleDe).replace("Einträge", "Dinge"));
                   // After Do Not Reload the waiting save goes on: it writes the user's title over
                   // theirs and keeps their count of "%d Dinge".
                   s.questions.answerSheet(QStringLiteral("Do Not Reload"));
                   QVERIFY(!s.document.isDocumentEdited());
                   // The wait gives the watcher time to report the save's own write; any such
                   // report would show up as an extra question.
                   QTest::qWait(SettleMs);
               })
            << TitleEn
            << QStringLiteral("/* Titel des Fensters */\n\"title\" = \"Hallo Welt\";\n\n\"count\" = \"%d Dinge\";\n")
            << QStringList { changedOnDisk("de") + " -> Do Not Reload" };
    }

    void answersKeepWhatEachSideWrote()
    {
        QFETCH(Steps, steps);
        QFETCH(QString, savedEn);
        QFETCH(QString, savedDe);
        QFETCH(QStringList, asked);
        // Each row gets a fresh Session, so no row's edits, answers or files reach another row.
        Session session;
        session.folder.write(En, TitleEn);
        session.folder.write(De, TitleDe);
        // The folder is opened only after both files are written, so the first read sees both
        // languages.
        QVERIFY(session.document.prepareWithURL(QUrl::fromLocalFile(session.folder.path()), nullptr));

        steps(session);
        // A failed QVERIFY inside the lambda returns only from the lambda, so the failure is
        // checked here before the final comparisons.
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(QString::fromUtf8(session.folder.read(En)), savedEn);
        QCOMPARE(QString::fromUtf8(session.folder.read(De)), savedDe);
        QCOMPARE(session.asked(), asked);
        // Saved, the store holds what the files hold, as a fresh read of them does.
        if (session.document.isDocumentEdited())
            return;
        // A second document, opened on the same folder, stands for a fresh read of the saved
        // files.
        HeadlessOpenDocument<> again;
        QVERIFY(again.document.prepareWithURL(QUrl::fromLocalFile(session.folder.path()), nullptr));
        QCOMPARE(DocumentTexts(session.document).allEntries(), again.texts.allEntries());
    }
};

// Runs the tests under a QCoreApplication, without widgets.
QTEST_GUILESS_MAIN(TestSaveAnswers)
#include "tst_saveanswers.moc"

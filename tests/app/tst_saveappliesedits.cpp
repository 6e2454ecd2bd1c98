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
    Session() : window(document.managedObjectContext())
    {
        document.setWindow(&window);
        document.setAlertPresenter(&alerts);
        document.setFileObserver(nullptr);
        DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(&document);
    }
    ManagedObjectContext *context() const { return document.managedObjectContext(); }
    File *file() const { return File::findFileWithPath(QStringLiteral("L.strings"), context()); }
    Language *language(const char *name) const
    {
        return Language::findLanguageWithName(QString::fromLatin1(name), context());
    }
    Token *token(const char *key) const { return Token::findTokenWithName(QString::fromUtf8(key), file(), context()); }
    // One edit of the user's: one undo step.
    void edit(const std::function<void()> &change)
    {
        change();
        context()->processPendingChanges();
    }
    qsizetype infoCount()
    {
        const QList<LoggingObject> entries = window.log().entries();
        return std::count_if(entries.begin(), entries.end(),
            [](const LoggingObject &entry) { return entry.loggingType() == LoggingObject::LoggingType::Info; });
    }

    DerevireduvuZurevaDocument document;
    HeadlessDocumentWindow window;
    ScriptedAlertPresenter alerts;
    ProjectFolder folder;
};

using Steps = std::function<void(Session &)>;

const QString En = QStringLiteral("en.lproj/L.strings");
const QString De = QStringLiteral("de.lproj/L.strings");
const QString Fr = QStringLiteral("fr.lproj/L.strings");

const QString GreetingEn = QStringLiteral("\"greeting\" = \"Hello\";\n\n\"farewell\" = \"Bye\";\n");
const QString GreetingDe = QStringLiteral("\"greeting\" = \"Hallo\";\n\n\"farewell\" = \"Tschüss\";\n");
// Each language with its own comments; French does not parse.
const QString CommentedEn = QStringLiteral("/* First */\n\"a\" = \"A\";\n\n/* Title of the save button */\n"
                                           "\"b\" = \"Save\";\n\n/* Last */\n\"c\" = \"C\";\n");
const QString CommentedDe = QStringLiteral("/* Erster */\n\"a\" = \"A-de\";\n\n/* Knopf zum Sichern */\n"
                                           "\"b\" = \"Sichern\";\n\n/* Letzter */\n\"c\" = \"C-de\";\n");
const QString BrokenFr = QStringLiteral("\"a\" = \"A-fr\";\n\"b\" = \"unterminated;\n");

} // namespace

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

        const Steps conflict = [](Session &s) {
            s.edit([&] {
                s.token("greeting")->localizedStringForLanguage(s.language("de"))->setLocalizedString("Servus");
            });
            s.folder.write(De, QStringLiteral("\"greeting\" = \"Grüß Gott\";\n\n\"farewell\" = \"Tschüss\";\n"));
        };
        QTest::newRow("an entry changed here and on disk: Keep Mine")
            << GreetingEn << GreetingDe << Steps([=](Session &s) {
                   conflict(s);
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
                   s.alerts.enqueueResponse({ 2 });
                   s.document.saveDocument();
                   QVERIFY(s.document.isDocumentEdited());
               })
            << GreetingEn << QStringLiteral("\"greeting\" = \"Grüß Gott\";\n\n\"farewell\" = \"Tschüss\";\n");

        QTest::newRow("an unreadable language: rename, save, undo, save puts the key back in place")
            << CommentedEn << CommentedDe << Steps([](Session &s) {
                   s.edit([&] { s.token("a")->setName("x"); });
                   s.document.saveDocument();
                   QVERIFY(s.folder.read(De).contains("\"x\" = \"A-de\""));
                   s.context()->undoStack()->undo();
                   s.document.saveDocument();
               })
            << CommentedEn << CommentedDe;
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

        QTest::newRow("deleting the first of two keys of one name removes the first") << QStringLiteral(
            "/* one */\n\"k\" = \"1\";\n\n/* two */\n\"k\" = \"2\";\n") << QString() << Steps([](Session &s) {
            Token *first = s.file()->tokensWithName("k").first();
            for (Token *token : s.file()->tokensWithName("k")) {
                if (token->index() < first->index())
                    first = token;
            }
            s.edit([&] { s.context()->deleteObject(first); });
            s.document.saveDocument();
        }) << QStringLiteral("/* two */\n\"k\" = \"2\";\n") << QString();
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
        if (!de.isEmpty())
            session.folder.write(De, de);
        session.folder.write(Fr, BrokenFr);
        QVERIFY(session.document.prepareWithURL(QUrl::fromLocalFile(session.folder.path()), nullptr));

        steps(session);

        QCOMPARE(QString::fromUtf8(session.folder.read(En)), savedEn);
        QCOMPARE(QString::fromUtf8(session.folder.read(De)), savedDe);
        QCOMPARE(QString::fromUtf8(session.folder.read(Fr)), BrokenFr);
    }
};

QTEST_GUILESS_MAIN(TestSaveAppliesEdits)
#include "tst_saveappliesedits.moc"

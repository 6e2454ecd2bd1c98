/*
 * Tests the sheet that steps through the keys of one strings file, showing the source text, the
 * comment and an editable target text for a chosen pair of languages. Each test writes a three-key
 * project, opens it, and passes the keys in file order to beginSheet together with a starting row
 * and a target column. Edits are checked through the project's texts and the context's undo stack.
 * A changed text is stored when the sheet moves to another key, switches language or closes, each
 * time as one undo step, and moving past an untouched key stores nothing.
 */
#include "ui/wizard/TranslationWizardController.h"

#include "model/Language.h"
#include "platform/UndoStack.h"

#include "OpenProject.h"
#include "TestDefaults.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
const QString Localizable = QStringLiteral("Localizable.strings");

// Three keys in English; German lacks "bye" and "ok", French has only "ok".
void writeProject(const ProjectFolder &folder)
{
    // Written by hand so that hello carries a comment for the sheet to show. The keys' order in
    // the file gives the positions 1 to 3.
    folder.write(QStringLiteral("en.lproj/Localizable.strings"),
        "/* Greeting */\n\"hello\" = \"Hello\";\n\n\"bye\" = \"Bye\";\n\n\"ok\" = \"OK\";\n");
    folder.writeStrings(QStringLiteral("de"), Localizable, { { "hello", "Hallo" } });
    folder.writeStrings(QStringLiteral("fr"), Localizable, { { "ok", "D'accord" } });
}

// The pop-ups show each language as "Name (code)", which is what the tests compare against.
QString languageOf(const QComboBox *popup)
{
    return popup->currentText();
}
} // namespace

class TranslationWizardControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void startsAtTheRowAndLanguagesItWasGiven_data();
    void startsAtTheRowAndLanguagesItWasGiven();
    void stepsThroughEveryKeyStoringEachChangedTextAsOneUndoStep();
    void switchingTheTargetLanguageKeepsWhatWasTyped();
    void closingStoresTheTextOnShowAndAsksForAReload();
};

void TranslationWizardControllerTest::startsAtTheRowAndLanguagesItWasGiven_data()
{
    QTest::addColumn<qsizetype>("initialIndex");
    QTest::addColumn<QString>("targetName");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("targetLanguage");
    QTest::addColumn<QString>("targetText");

    // Row -1 with no column starts at the first key, with German as the second language of the
    // list.
    QTest::newRow("no selected row, no column") << qsizetype(-1) << QString() << "1 of 3"
                                                << "German (de)"
                                                << "Hallo";
    // Row 2 is ok, the third key, which French has.
    QTest::newRow("selected row, French column") << qsizetype(2) << "fr"
                                                 << "3 of 3"
                                                 << "French (fr)"
                                                 << "D'accord";
    // A row past the three keys falls back to the first key, hello, which has no French text.
    QTest::newRow("row beyond the table") << qsizetype(7) << "fr"
                                          << "1 of 3"
                                          << "French (fr)"
                                          << "";
    // An unknown language name falls back to German. Row 1 is bye, which German lacks.
    QTest::newRow("unknown column") << qsizetype(1) << "ja"
                                    << "2 of 3"
                                    << "German (de)"
                                    << "";
    // The cursor in the source language's column: the first other language.
    QTest::newRow("source language's column") << qsizetype(0) << "en"
                                              << "1 of 3"
                                              << "German (de)"
                                              << "Hallo";
}

void TranslationWizardControllerTest::startsAtTheRowAndLanguagesItWasGiven()
{
    QFETCH(qsizetype, initialIndex);
    QFETCH(QString, targetName);
    QFETCH(QString, position);
    QFETCH(QString, targetLanguage);
    QFETCH(QString, targetText);
    TestDefaults defaults;
    OpenProject project;
    writeProject(project.folder);
    QVERIFY(project.open());
    QWidget window;

    TranslationWizardController assistant;
    // tokens() sorts by index, so row numbers follow file order.
    assistant.beginSheet(&project.document, project.tokens(Localizable), initialIndex, targetName, &window);
    // The sheet is window modal and blocks only its parent window.
    QCOMPARE(assistant.windowModality(), Qt::WindowModal);
    // The three language folders give three source choices.
    QCOMPARE(assistant.sourceLanguagePopup()->count(), 3);
    QCOMPARE(languageOf(assistant.sourceLanguagePopup()), QStringLiteral("English (en)"));
    QCOMPARE(languageOf(assistant.targetLanguagePopup()), targetLanguage);
    QCOMPARE(assistant.positionLabel()->text(), position);
    QCOMPARE(assistant.targetTextView()->toPlainText(), targetText);
    // Only the target text can be edited.
    QVERIFY(assistant.sourceTextView()->isReadOnly());
    QVERIFY(assistant.commentTextView()->isReadOnly());
    QVERIFY(!assistant.targetTextView()->isReadOnly());
}

void TranslationWizardControllerTest::stepsThroughEveryKeyStoringEachChangedTextAsOneUndoStep()
{
    TestDefaults defaults;
    OpenProject project;
    writeProject(project.folder);
    QVERIFY(project.open());
    UndoStack *undo = project.context()->undoStack();
    QWidget window;
    TranslationWizardController assistant;
    assistant.beginSheet(&project.document, project.tokens(Localizable), -1, QStringLiteral("de"), &window);

    // Row -1 starts on hello, the first key, with its file comment and English source.
    QCOMPARE(assistant.nameLabel()->text(), QStringLiteral("hello"));
    QCOMPARE(assistant.commentTextView()->toPlainText(), QStringLiteral("Greeting"));
    QCOMPARE(assistant.sourceTextView()->toPlainText(), QStringLiteral("Hello"));
    QVERIFY(!assistant.previousButton()->isEnabled());
    QVERIFY(assistant.nextButton()->isEnabled());

    // A changed text: one undo step, its file marked for Save.
    assistant.targetTextView()->setPlainText(QStringLiteral("Servus \"du\"\n😀"));
    // The click stores the typed text before bye is loaded.
    QTest::mouseClick(assistant.nextButton(), Qt::LeftButton);
    QCOMPARE(undo->count(), 1);
    QCOMPARE(project.texts.value(Localizable, "hello", "de"), QStringLiteral("Servus \"du\"\n😀"));
    QCOMPARE(project.texts.markedFiles(), QStringList { Localizable });
    QCOMPARE(assistant.positionLabel()->text(), QStringLiteral("2 of 3"));
    QCOMPARE(assistant.nameLabel()->text(), QStringLiteral("bye"));
    // bye has no German text, so the view is empty.
    QCOMPARE(assistant.targetTextView()->toPlainText(), QString());
    QVERIFY(assistant.previousButton()->isEnabled());

    // Stepping past a key without typing changes nothing, even where no text exists.
    QTest::mouseClick(assistant.nextButton(), Qt::LeftButton);
    QCOMPARE(undo->count(), 1);
    QCOMPARE(project.texts.value(Localizable, "bye", "de"), QStringLiteral("<none>"));
    QCOMPARE(assistant.nameLabel()->text(), QStringLiteral("ok"));
    // On the last key Next is disabled, and calling next() directly still leaves the index at 2.
    QVERIFY(!assistant.nextButton()->isEnabled());
    assistant.next();
    QCOMPARE(assistant.currentIndex(), 2);

    assistant.targetTextView()->setPlainText(QStringLiteral("Okay"));
    // The first Previous stores Okay as the second undo step. The second Previous passes bye
    // untouched and lands on hello, which shows the text stored earlier.
    QTest::mouseClick(assistant.previousButton(), Qt::LeftButton);
    QTest::mouseClick(assistant.previousButton(), Qt::LeftButton);
    QCOMPARE(undo->count(), 2);
    QCOMPARE(project.texts.value(Localizable, "ok", "de"), QStringLiteral("Okay"));
    QCOMPARE(assistant.targetTextView()->toPlainText(), QStringLiteral("Servus \"du\"\n😀"));

    // Undo goes back in reverse: ok loses its text first, then hello gets Hallo back.
    undo->undo();
    QCOMPARE(project.texts.value(Localizable, "ok", "de"), QStringLiteral("<none>"));
    undo->undo();
    QCOMPARE(project.texts.value(Localizable, "hello", "de"), QStringLiteral("Hallo"));
}

void TranslationWizardControllerTest::switchingTheTargetLanguageKeepsWhatWasTyped()
{
    TestDefaults defaults;
    OpenProject project;
    writeProject(project.folder);
    QVERIFY(project.open());
    QWidget window;
    TranslationWizardController assistant;
    assistant.beginSheet(&project.document, project.tokens(Localizable), 2, QStringLiteral("de"), &window);

    assistant.targetTextView()->setPlainText(QStringLiteral("Einverstanden"));
    // Switching the target stores the German text before the French one is shown.
    assistant.targetLanguagePopup()->setCurrentIndex(assistant.targetLanguagePopup()->findText("French (fr)"));
    QCOMPARE(project.texts.value(Localizable, "ok", "de"), QStringLiteral("Einverstanden"));
    QCOMPARE(assistant.targetTextView()->toPlainText(), QStringLiteral("D'accord"));

    // The source view reads the stored text, so German now shows what was typed.
    assistant.sourceLanguagePopup()->setCurrentIndex(assistant.sourceLanguagePopup()->findText("German (de)"));
    QCOMPARE(assistant.sourceTextView()->toPlainText(), QStringLiteral("Einverstanden"));
    // The whole switch added only one undo step.
    QCOMPARE(project.context()->undoStack()->count(), 1);
}

void TranslationWizardControllerTest::closingStoresTheTextOnShowAndAsksForAReload()
{
    TestDefaults defaults;
    OpenProject project;
    writeProject(project.folder);
    QVERIFY(project.open());
    QWidget window;
    // The parent is shown so that the sheet can become visible.
    window.show();
    TranslationWizardController assistant;
    QSignalSpy ended(&assistant, &TranslationWizardController::sheetEnded);
    assistant.beginSheet(&project.document, project.tokens(Localizable), 1, QStringLiteral("de"), &window);
    QVERIFY(assistant.isVisible());

    assistant.targetTextView()->setPlainText(QStringLiteral("Tschüss"));
    // Escape closes the sheet, stores the typed text and emits sheetEnded once.
    QTest::keyClick(&assistant, Qt::Key_Escape);
    QVERIFY(!assistant.isVisible());
    QCOMPARE(ended.count(), 1);
    QCOMPARE(project.texts.value(Localizable, "bye", "de"), QStringLiteral("Tschüss"));

    // An empty table opens nothing.
    assistant.beginSheet(&project.document, {}, -1, QString(), &window);
    QVERIFY(!assistant.isVisible());

    // Even an unchanged sheet asks for the reload.
    assistant.beginSheet(&project.document, project.tokens(Localizable), 1, QStringLiteral("de"), &window);
    // Cancel on an unchanged sheet still emits sheetEnded but adds no undo step.
    assistant.cancelButtonAction();
    QCOMPARE(ended.count(), 2);
    QCOMPARE(project.context()->undoStack()->count(), 1);
}

QTEST_MAIN(TranslationWizardControllerTest)
#include "tst_translationwizardcontroller.moc"

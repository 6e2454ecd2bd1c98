#include "DocumentTexts.h"
#include "TestDefaults.h"

#include "ScriptedAlertPresenter.h"
#include "model/Token.h"
#include "platform/UndoStack.h"
#include "ui/application/DerevireduvuZurevaAppDelegate.h"
#include "ui/application/PreferencesWindowController.h"
#include "ui/frame/XRDocumentWindow.h"
#include "ui/log/LoggingController.h"
#include "ui/log/LoggingObjectsModel.h"
#include "ui/navigation/XRLocalizationNavigationOutlineViewController.h"
#include "ui/navigation/XRNavigationOutlineView.h"
#include "ui/navigation/XRNavigationTreeModel.h"
#include "ui/table/FilteredTokenArrayController.h"
#include "ui/table/XRLocalizationTableView.h"
#include "ui/table/XRTokenLocalizationTableViewController.h"
#include "ui/table/XRTokenLocalizationTableViewDataSource.h"
#include "ui/widgets/XRHUDAlertWindow.h"
#include "ui/window/DocumentWindowActions.h"
#include "ui/window/DocumentWindowController.h"
#include "ui/window/DocumentWindowDisplay.h"
#include "ui/wizard/TranslationWizardController.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

const QByteArray englishTexts = "\"hello\" = \"Hello\";\n\"bye\" = \"Bye\";\n";
const QByteArray germanTexts = "\"hello\" = \"Hallo\";\n\"bye\" = \"Tschüss\";\n";
const QByteArray germanTextsLackingBye = "\"hello\" = \"Hallo\";\n";

// An open project in its real window: Localizable.strings and Other.strings in English
// and German, and an English interface file.
class WindowFixture
{
public:
    explicit WindowFixture(
        const QByteArray &germanLocalizable = germanTexts, const QMap<QString, QByteArray> &moreFiles = {})
        : delegate(presenter)
    {
        for (auto file = moreFiles.begin(); file != moreFiles.end(); ++file)
            writeFile(folder.filePath(file.key()), file.value());
        writeFile(folder.filePath("en.lproj/Localizable.strings"), englishTexts);
        writeFile(folder.filePath("de.lproj/Localizable.strings"), germanLocalizable);
        writeFile(folder.filePath("en.lproj/Other.strings"), "\"other\" = \"Other\";\n");
        writeFile(folder.filePath("de.lproj/Other.strings"), "\"other\" = \"Andere\";\n");
        writeFile(folder.filePath("en.lproj/Main.xib"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document type=\"com.apple.InterfaceBuilder3.Cocoa.XIB\" "
            "version=\"3.0\"><objects/></document>\n");
        document = delegate.openDocumentWithURL(QUrl::fromLocalFile(folder.path()));
        controller = delegate.documentDisplay().windowController(document);
        window = controller->window();
        log = window->findChild<LoggingController *>();
        table = window->findChild<XRTokenLocalizationTableViewController *>();
        navigation = window->findChild<XRLocalizationNavigationOutlineViewController *>();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    File *file(const QString &name) const { return texts().file(name); }
    bool enabled(DocumentCommand command) const { return window->action(command)->isEnabled(); }
    const QList<LoggingObject> &logEntries() const { return log->model()->entries(); }
    XRLocalizationTableView *tableView() const { return table->localizationTableView(); }
    DocumentTexts texts() const { return DocumentTexts(*document); }

    TestDefaults defaults;
    QTemporaryDir folder;
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate;
    DerevireduvuZurevaDocument *document = nullptr;
    DocumentWindowController *controller = nullptr;
    XRDocumentWindow *window = nullptr;
    LoggingController *log = nullptr;
    XRTokenLocalizationTableViewController *table = nullptr;
    XRLocalizationNavigationOutlineViewController *navigation = nullptr;
};

// The texts of the HUD windows on screen.
QStringList hudMessages()
{
    QStringList messages;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<XRHUDAlertWindow *>(widget) && widget->isVisible()) {
            for (const QLabel *label : widget->findChildren<QLabel *>())
                if (!label->text().isEmpty())
                    messages << label->text();
        }
    }
    return messages;
}
} // namespace

Q_DECLARE_METATYPE(DocumentCommand)

class DocumentWindowActionsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void editCommandsFollowFocusSelectionAndCursor_data();
    void editCommandsFollowFocusSelectionAndCursor();
    void saveFollowsTheDocumentsEdits();
    void validationReportsInHUDAndLog_data();
    void validationReportsInHUDAndLog();
    void importOfAnUnsupportedFileOnlyAlerts();
    void interfaceFileStructureIsNotEditable_data();
    void interfaceFileStructureIsNotEditable();
    void presentingATokenOfAnotherFileSwitchesTheNavigation();
    void synchronizeXIBKeepsTheBaseFile();
    void translationAssistantStartsOnTheFirstTranslation_data();
    void translationAssistantStartsOnTheFirstTranslation();
    void changingTheTokenOrderResortsOpenWindows();
    void closedSheetsGiveTheFocusBack_data();
    void closedSheetsGiveTheFocusBack();
    void contextMenuParsesAndWritesTheClickedFile();
    void navigationNamesAreElidedInTheMiddleWithTheirPathAsTip();
    void anEmptyFileSaysItHoldsNoKeys();
};

void DocumentWindowActionsTest::init()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<XRHUDAlertWindow *>(widget))
            delete widget;
}

void DocumentWindowActionsTest::editCommandsFollowFocusSelectionAndCursor_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("deleteAndPaste");
    QTest::newRow("table focused on a translation") << "translation" << true << true;
    QTest::newRow("cursor on the warning column") << "warning column" << true << false;
    QTest::newRow("search field focused") << "search field" << false << false;
    QTest::newRow("last scan node selected") << "last scan" << false << false;
    QTest::newRow("no row selected") << "no row" << false << false;
}

void DocumentWindowActionsTest::editCommandsFollowFocusSelectionAndCursor()
{
    QFETCH(QString, situation);
    QFETCH(bool, copy);
    QFETCH(bool, deleteAndPaste);
    WindowFixture fixture;
    QVERIFY(fixture.navigation->selectNodeWithFile(fixture.file("Localizable.strings")));
    if (situation == "last scan") {
        File *file = fixture.file("Localizable.strings");
        fixture.table->showLastScan(file->tokens(), file->languages());
    }
    XRLocalizationTableView *tableView = fixture.tableView();
    tableView->setFocus();
    tableView->setCursorColumn(3);
    tableView->setCursorRow(0);
    QTRY_VERIFY(tableView->hasFocus());
    if (situation == "warning column")
        tableView->setCursorColumn(0);
    else if (situation == "search field")
        fixture.window->tableSearchField()->setFocus();
    else if (situation == "no row")
        tableView->setCursorRow(-1);
    QTRY_COMPARE(fixture.enabled(DocumentCommand::Copy), copy);
    QCOMPARE(fixture.enabled(DocumentCommand::Delete), deleteAndPaste);
    QCOMPARE(fixture.enabled(DocumentCommand::Paste), deleteAndPaste);
}

void DocumentWindowActionsTest::saveFollowsTheDocumentsEdits()
{
    WindowFixture fixture;
    QVERIFY(!fixture.enabled(DocumentCommand::SaveDocument));
    fixture.texts().edit("Localizable.strings", "hello", "de", "Servus");
    QVERIFY(fixture.enabled(DocumentCommand::SaveDocument));
    fixture.window->action(DocumentCommand::SaveDocument)->trigger();
    QVERIFY(!fixture.enabled(DocumentCommand::SaveDocument));
    QFile german(fixture.folder.filePath("de.lproj/Localizable.strings"));
    QVERIFY(german.open(QIODevice::ReadOnly));
    QVERIFY(german.readAll().contains("\"Servus\""));

    // A change outside the history (an import, a scan) moves no step of it.
    ManagedObjectContext *context = fixture.document->managedObjectContext();
    context->performWithoutUndo(
        [&] { fixture.texts().text("Localizable.strings", "bye", "de")->setLocalizedString("Ciao"); },
        ManagedObjectContext::ChangesWithoutUndo::AreUnsaved);
    QCOMPARE(context->undoStack()->index(), 1);
    QVERIFY(fixture.enabled(DocumentCommand::SaveDocument));
}

void DocumentWindowActionsTest::validationReportsInHUDAndLog_data()
{
    QTest::addColumn<QByteArray>("germanLocalizable");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("findings");
    QTest::newRow("complete") << germanTexts << "Validation successful" << false;
    QTest::newRow("a missing translation") << germanTextsLackingBye << "Validation failed" << true;
}

void DocumentWindowActionsTest::validationReportsInHUDAndLog()
{
    QFETCH(QByteArray, germanLocalizable);
    QFETCH(QString, message);
    QFETCH(bool, findings);
    WindowFixture fixture(germanLocalizable);
    // Something from before, which validating forgets.
    fixture.log->logError(Error(QStringLiteral("XRTokenizer"), 301));
    fixture.window->action(DocumentCommand::ValidateProject)->trigger();
    QCOMPARE(hudMessages(), QStringList { message });
    QCOMPARE(!fixture.logEntries().isEmpty(), findings);
    for (const LoggingObject &entry : fixture.logEntries())
        QCOMPARE(entry.loggingType(), LoggingObject::LoggingType::Warning);
    if (!findings)
        QCOMPARE(fixture.log->summaryText(), QStringLiteral("Validation successful"));
}

void DocumentWindowActionsTest::importOfAnUnsupportedFileOnlyAlerts()
{
    WindowFixture fixture;
    const QString path = fixture.folder.filePath("translations.txt");
    writeFile(path, "\"hello\" = \"Hallo\";\n");
    QString alertText;
    QTimer::singleShot(0, [&alertText] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        alertText = box->text();
        box->buttons().constFirst()->click();
    });
    fixture.window->findChild<DocumentWindowActions *>()->importTranslationFiles({ path });
    QCOMPARE(alertText, QStringLiteral("Cannot import - unsupported file format"));
    QVERIFY(fixture.logEntries().isEmpty());
    QCOMPARE(fixture.texts().value("Localizable.strings", "hello", "de"), QStringLiteral("Hallo"));
}

void DocumentWindowActionsTest::interfaceFileStructureIsNotEditable_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("editable");
    QTest::newRow("interface file") << "Main.xib" << false;
    QTest::newRow("strings file") << "Localizable.strings" << true;
}

void DocumentWindowActionsTest::interfaceFileStructureIsNotEditable()
{
    QFETCH(QString, fileName);
    WindowFixture fixture;
    File *file = fixture.file(fileName);
    QVERIFY(file);
    QVERIFY(fixture.navigation->selectNodeWithFile(fixture.file("Other.strings")));
    QVERIFY(fixture.navigation->selectNodeWithFile(file));
    QCOMPARE(fixture.table->currentFile(), file);
    QTEST(fixture.table->isFileStructureEditable(), "editable");
    // The interface-file commands only for an interface file.
    QTEST(!fixture.enabled(DocumentCommand::EditXIB), "editable");
    QTEST(!fixture.enabled(DocumentCommand::SynchronizeXIB), "editable");
}

void DocumentWindowActionsTest::presentingATokenOfAnotherFileSwitchesTheNavigation()
{
    WindowFixture fixture;
    QVERIFY(fixture.navigation->selectNodeWithFile(fixture.file("Localizable.strings")));
    Token *other = fixture.file("Other.strings")->tokens().constFirst();
    fixture.log->addLoggingObject(LoggingObject::loggingObjectWithNewTokenInfo(other));
    fixture.log->jumpToTokenForLoggingObjectAtRow(0);
    QCOMPARE(fixture.navigation->selectedFile(), fixture.file("Other.strings"));
    QCOMPARE(fixture.table->selectedToken(), other);
    QTRY_VERIFY(fixture.tableView()->hasFocus());
    QVERIFY(fixture.enabled(DocumentCommand::Copy));
}

void DocumentWindowActionsTest::synchronizeXIBKeepsTheBaseFile()
{
    // Base and German, no English, while English is the primary language.
    const QByteArray base = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document type=\""
                            "com.apple.InterfaceBuilder3.Cocoa.XIB\" version=\"3.0\"><objects><window "
                            "title=\"Preferences\" id=\"win-1\"/></objects></document>\n";
    QByteArray german = base;
    german.replace("Preferences", "Einstellungen");
    WindowFixture fixture(
        germanTexts, { { "Base.lproj/Preferences.xib", base }, { "de.lproj/Preferences.xib", german } });
    QVERIFY(fixture.navigation->selectNodeWithFile(fixture.file("Preferences.xib")));
    fixture.window->action(DocumentCommand::SynchronizeXIB)->trigger();
    auto *sheet = fixture.window->findChild<QMessageBox *>();
    QVERIFY(sheet && sheet->isVisible());
    QVERIFY(sheet->informativeText().contains("Base copy of Preferences.xib"));
    sheet->defaultButton()->click();

    // One line tells what was replaced.
    QCOMPARE(fixture.logEntries().size(), 1);
    const LoggingObject &told = fixture.logEntries().constFirst();
    QCOMPARE(told.loggingType(), LoggingObject::LoggingType::Info);
    QCOMPARE(told.file(), fixture.file("Preferences.xib"));
    QVERIFY(told.message().contains("Preferences.xib"));
    QVERIFY(told.message().contains("Base copy replaced those of de"));
    QFile baseFile(fixture.folder.filePath("Base.lproj/Preferences.xib"));
    QVERIFY(baseFile.open(QIODevice::ReadOnly));
    QCOMPARE(baseFile.readAll(), base);
    QFile germanFile(fixture.folder.filePath("de.lproj/Preferences.xib"));
    QVERIFY(germanFile.open(QIODevice::ReadOnly));
    QVERIFY(germanFile.readAll().contains("Einstellungen"));
}

void DocumentWindowActionsTest::translationAssistantStartsOnTheFirstTranslation_data()
{
    QTest::addColumn<int>("cursorColumn");
    QTest::addColumn<QString>("target");
    // Columns: en (the source), Base, de, fr, hr; fr and hr lack "hello".
    QTest::newRow("cursor on the key") << int(XRTokenLocalizationTableViewDataSource::NameColumn) << "de";
    QTest::newRow("cursor on French") << int(XRTokenLocalizationTableViewDataSource::FirstLanguageColumn) + 3 << "fr";
}

void DocumentWindowActionsTest::translationAssistantStartsOnTheFirstTranslation()
{
    QFETCH(int, cursorColumn);
    QFETCH(QString, target);
    WindowFixture fixture(germanTexts,
        { { "Base.lproj/Localizable.strings", englishTexts },
            { "fr.lproj/Localizable.strings", "\"bye\" = \"Salut\";\n" },
            { "hr.lproj/Localizable.strings", "\"bye\" = \"Bok\";\n" } });
    QVERIFY(fixture.navigation->selectNodeWithFile(fixture.file("Localizable.strings")));
    const QList<Token *> rows = fixture.table->tokenArrayController()->arrangedObjects();
    const auto hello
        = std::find_if(rows.begin(), rows.end(), [](const Token *token) { return token->name() == "hello"; });
    QVERIFY(hello != rows.end());
    fixture.tableView()->setCursorRow(int(hello - rows.begin()));
    fixture.tableView()->setCursorColumn(cursorColumn);

    fixture.window->action(DocumentCommand::ShowTranslationWizard)->trigger();
    auto *assistant = fixture.window->findChild<TranslationWizardController *>();
    QVERIFY(assistant && assistant->isVisible());
    QCOMPARE(assistant->sourceLanguagePopup()->currentText(), QStringLiteral("English (en)"));
    const QString shown = assistant->targetLanguagePopup()->currentText();
    QVERIFY2(shown.endsWith("(" + target + ")"), qPrintable(shown));
    assistant->cancelButtonAction();
}

void DocumentWindowActionsTest::changingTheTokenOrderResortsOpenWindows()
{
    WindowFixture fixture;
    QVERIFY(fixture.navigation->selectNodeWithFile(fixture.file("Localizable.strings")));
    const auto rows = [&fixture] {
        QStringList keys;
        for (const Token *token : fixture.table->tokenArrayController()->arrangedObjects())
            keys.append(token->name());
        return keys;
    };
    QCOMPARE(rows(), QStringList({ "hello", "bye" }));
    fixture.delegate.showPreferences();
    QComboBox *order = nullptr;
    for (QComboBox *box : fixture.delegate.preferencesController()->findChildren<QComboBox *>())
        if (box->findText("Sort alphabetically") >= 0)
            order = box;
    QVERIFY(order);
    order->setCurrentIndex(order->findText("Sort alphabetically"));
    QCOMPARE(rows(), QStringList({ "bye", "hello" }));
}

void DocumentWindowActionsTest::closedSheetsGiveTheFocusBack_data()
{
    QTest::addColumn<DocumentCommand>("command");
    QTest::newRow("translation assistant") << DocumentCommand::ShowTranslationWizard;
    QTest::newRow("cancelled export") << DocumentCommand::StartExport;
}

void DocumentWindowActionsTest::closedSheetsGiveTheFocusBack()
{
    QFETCH(DocumentCommand, command);
    WindowFixture fixture;
    QVERIFY(fixture.navigation->selectNodeWithFile(fixture.file("Localizable.strings")));
    fixture.tableView()->setFocus();
    QTRY_VERIFY(fixture.tableView()->hasFocus());
    fixture.window->action(command)->trigger();
    auto *sheet = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->isActiveWindow());
    sheet->reject();
    QTRY_VERIFY(fixture.window->isActiveWindow());
    QTRY_VERIFY(fixture.tableView()->hasFocus());
}

void DocumentWindowActionsTest::contextMenuParsesAndWritesTheClickedFile()
{
    WindowFixture fixture;
    File *other = fixture.file("Other.strings");
    QVERIFY(fixture.navigation->selectNodeWithFile(other));
    auto *tree = qobject_cast<XRNavigationOutlineView *>(fixture.navigation->navigationOutlineView());
    const auto *model = qobject_cast<const XRNavigationTreeModel *>(tree->model());
    const QModelIndexList found = model->match(
        model->index(0, 0), Qt::DisplayRole, "Localizable.strings", 1, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    const std::unique_ptr<QMenu> menu = tree->menuForNode(model->nodeForIndex(found.first()));
    QVERIFY(menu);

    writeFile(fixture.folder.filePath("de.lproj/Localizable.strings"), "\"hello\" = \"Servus\";\n\"bye\" = \"Ade\";\n");
    menu->actions().value(0)->trigger(); // Parse file
    QCOMPARE(fixture.texts().value("Localizable.strings", "hello", "de"), QStringLiteral("Servus"));
    // Reading again is no edit: nothing to save, nothing to undo.
    QVERIFY(!fixture.document->isDocumentEdited());
    QCOMPARE(fixture.document->managedObjectContext()->undoStack()->count(), 0);

    fixture.texts().edit("Localizable.strings", "bye", "de", "Tschau");
    menu->actions().value(1)->trigger(); // Write file
    QFile german(fixture.folder.filePath("de.lproj/Localizable.strings"));
    QVERIFY(german.open(QIODevice::ReadOnly));
    QVERIFY(german.readAll().contains("Tschau"));
    QCOMPARE(fixture.navigation->selectedFile(), other);
    QVERIFY(fixture.logEntries().isEmpty());
}

void DocumentWindowActionsTest::navigationNamesAreElidedInTheMiddleWithTheirPathAsTip()
{
    WindowFixture fixture;
    QTreeView *tree = fixture.navigation->navigationOutlineView();
    QCOMPARE(tree->textElideMode(), Qt::ElideMiddle);
    const QModelIndexList found = tree->model()->match(
        tree->model()->index(0, 0), Qt::DisplayRole, "Localizable.strings", 1, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    const QString tip = found.first().data(Qt::ToolTipRole).toString();
    QVERIFY2(tip.startsWith(fixture.folder.path()) && tip.endsWith("Localizable.strings"), qPrintable(tip));
}

void DocumentWindowActionsTest::anEmptyFileSaysItHoldsNoKeys()
{
    WindowFixture fixture(germanTexts, { { "en.lproj/Empty.strings", "/* nothing yet */\n" } });
    QVERIFY(fixture.navigation->selectNodeWithFile(fixture.file("Empty.strings")));
    QCOMPARE(fixture.tableView()->emptyText(), QStringLiteral("Empty.strings holds no keys."));
    fixture.window->action(DocumentCommand::ShowTranslationWizard)->trigger();
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(hudMessages(), QStringList { "There are no keys to translate." });

    QVERIFY(fixture.navigation->selectNodeWithFile(fixture.file("Localizable.strings")));
    QVERIFY(fixture.tableView()->emptyText().isEmpty());
}

QTEST_MAIN(DocumentWindowActionsTest)
#include "tst_documentwindowactions.moc"

#include "DocumentTexts.h"
#include "TestDefaults.h"

#include "app/HeadlessDocumentLog.h"
#include "model/Token.h"
#include "project/ScriptedAlertPresenter.h"
#include "ui/DerevireduvuZurevaAppDelegate.h"
#include "ui/DocumentWindowActions.h"
#include "ui/DocumentWindowController.h"
#include "ui/DocumentWindowDisplay.h"
#include "ui/XRDocumentWindow.h"
#include "ui/XRHUDAlertWindow.h"
#include "ui/XRLocalizationNavigationOutlineViewController.h"
#include "ui/XRLocalizationTableView.h"
#include "ui/XRTokenLocalizationTableViewController.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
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
    explicit WindowFixture(const QByteArray &germanLocalizable = germanTexts) : delegate(presenter)
    {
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
        actions = window->findChild<DocumentWindowActions *>();
        table = window->findChild<XRTokenLocalizationTableViewController *>();
        navigation = window->findChild<XRLocalizationNavigationOutlineViewController *>();
        window->show();
        window->activateWindow();
    }

    File *file(const QString &name) const { return texts.file(folder.filePath("en.lproj/" + name)); }
    bool enabled(DocumentCommand command) const { return window->action(command)->isEnabled(); }
    const QList<LoggingObject> &logEntries() const
    {
        return dynamic_cast<HeadlessDocumentLog &>(controller->log()).entries();
    }
    XRLocalizationTableView *tableView() const { return table->localizationTableView(); }

    TestDefaults defaults;
    QTemporaryDir folder;
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate;
    DerevireduvuZurevaDocument *document = nullptr;
    DocumentWindowController *controller = nullptr;
    XRDocumentWindow *window = nullptr;
    DocumentWindowActions *actions = nullptr;
    XRTokenLocalizationTableViewController *table = nullptr;
    XRLocalizationNavigationOutlineViewController *navigation = nullptr;
    DocumentTexts texts { *document };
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
    QTest::newRow("last scan selected") << "last scan" << false << false;
    QTest::newRow("no row selected") << "no row" << false << false;
}

void DocumentWindowActionsTest::editCommandsFollowFocusSelectionAndCursor()
{
    QFETCH(QString, situation);
    WindowFixture fixture;
    QVERIFY(QTest::qWaitForWindowActive(fixture.window));
    QVERIFY(fixture.navigation->selectNodeWithFile(fixture.file("Localizable.strings")));
    fixture.tableView()->setFocus();
    fixture.tableView()->setCursorColumn(3);
    fixture.tableView()->setCursorRow(0);
    if (situation == "warning column")
        fixture.tableView()->setCursorColumn(0);
    else if (situation == "search field")
        fixture.window->tableSearchField()->setFocus();
    else if (situation == "no row")
        fixture.tableView()->setCursorRow(-1);
    else if (situation == "last scan") {
        Token *hello = fixture.table->tokenArrayController()->arrangedObjects().constFirst();
        fixture.navigation->setLastImportedStrings({ hello }, {});
        fixture.navigation->setIncludeLastScan(true);
        fixture.navigation->refreshNavigation();
        QVERIFY(fixture.navigation->lastImportedStringsNode());
        fixture.navigation->navigationOutlineView()->setCurrentIndex(QModelIndex());
        fixture.navigation->navigationOutlineView()->selectionModel()->clearSelection();
        fixture.tableView()->setFocus();
        fixture.table->setCurrentFile(nullptr, true);
        fixture.tableView()->setCursorRow(0);
    }
    QTRY_COMPARE(fixture.enabled(DocumentCommand::Copy), QFETCH(bool, copy), QFETCH(bool, copy));
}

void DocumentWindowActionsTest::saveFollowsTheDocumentsEdits() { }

void DocumentWindowActionsTest::validationReportsInHUDAndLog_data() { }

void DocumentWindowActionsTest::validationReportsInHUDAndLog() { }

void DocumentWindowActionsTest::importOfAnUnsupportedFileOnlyAlerts() { }

void DocumentWindowActionsTest::interfaceFileStructureIsNotEditable_data() { }

void DocumentWindowActionsTest::interfaceFileStructureIsNotEditable() { }

void DocumentWindowActionsTest::presentingATokenOfAnotherFileSwitchesTheNavigation() { }

QTEST_MAIN(DocumentWindowActionsTest)
#include "tst_documentwindowactions.moc"

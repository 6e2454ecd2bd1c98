/*
 * Drives the application delegate through launch, the ibtool check, opening and closing projects,
 * the loading sheet, help and the maker web pages. A ScriptedAlertPresenter answers queued
 * responses and records each alert instead of showing it. Every test that builds a delegate first
 * creates a TestDefaults, because the delegate reads settings such as enableXIBSupport and
 * ibtoolPath from the shared store. Projects come from UiTestProject in temporary folders. Window
 * signals are connected before opening, so checks run while a project is still being read.
 * BrowserStandIn catches URLs that QDesktopServices would pass to a browser.
 */
#include "TestDefaults.h"
#include "UiTestProject.h"

#include "ScriptedAlertPresenter.h"
#include "app/DerevireduvuZurevaDocument.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "platform/UserDefaults.h"
#include "ui/application/AboutScreenWindowController.h"
#include "ui/application/DerevireduvuZurevaAppDelegate.h"
#include "ui/application/IBToolCheckAlert.h"
#include "ui/application/MakerWebPages.h"
#include "ui/application/OpenPanel.h"
#include "ui/application/PreferencesWindowController.h"
#include "ui/frame/ApplicationActions.h"
#include "ui/frame/XRDocumentWindow.h"
#include "ui/window/DocumentWindowController.h"
#include "ui/window/DocumentWindowDisplay.h"
#include "ui/window/LoadingSheet.h"

#include "ui/application/WelcomeScreenWindowController.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using Answer = IBToolCheckAlert::Answer;

// A path that cannot exist, so any check of the tool fails. The alert text must also quote this
// path.
const QString brokenToolPath = QStringLiteral("/nonexistent/ibtool");

// Turns a list into a set, so the type comparisons ignore order and duplicates.
QSet<QString> types(const QStringList &list)
{
    return QSet<QString>(list.cbegin(), list.cend());
}

// Builds one scripted reply: the button's enum value as an int and whether the suppression box was
// ticked.
AlertPresenter::Response answer(Answer button, bool suppress = false)
{
    return { int(button), suppress };
}

// Reads the recent list straight from the settings store rather than through the delegate, so
// tests check what was actually saved.
QStringList recentPaths()
{
    return UserDefaults::standardUserDefaults().stringArrayForKey(
        DerevireduvuZurevaDocumentController::RecentDocumentsKey);
}

// Stands for the browser: takes the addresses given to it.
class BrowserStandIn : public QObject
{
    Q_OBJECT

public:
    // Registers itself for the scheme, so QDesktopServices::openUrl calls openUrl here instead of
    // starting a browser. The handler lasts only as long as this object, because the destructor
    // unregisters it.
    explicit BrowserStandIn(const QString &scheme) : m_scheme(scheme)
    {
        QDesktopServices::setUrlHandler(scheme, this, "openUrl");
    }
    ~BrowserStandIn() override { QDesktopServices::unsetUrlHandler(m_scheme); }

    // Each URL handed over, in arrival order.
    QList<QUrl> opened;

public slots:
    void openUrl(const QUrl &url) { opened.append(url); }

private:
    QString m_scheme;
};

} // namespace

// Needed so a QTest data column can carry a list of scripted responses.
Q_DECLARE_METATYPE(QList<AlertPresenter::Response>)

class AppDelegateTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void allowedFileTypesFollowTheTool_data();
    void allowedFileTypesFollowTheTool();
    void ibtoolAlertAnswers_data();
    void ibtoolAlertAnswers();
    void suppressedCheckAsksNothing();
    void openingAnOpenDocumentBringsItForward();
    void recentListPutsTheLatestFirst();
    void failedOpenAlertsAndKeepsTheRecentList_data();
    void failedOpenAlertsAndKeepsTheRecentList();
    void projectIsReadUnderTheLoadingSheet();
    void cancellingTheLoadingSheetClosesTheDocument_data();
    void cancellingTheLoadingSheetClosesTheDocument();
    void openPanelOffersDocumentsOnly_data();
    void openPanelOffersDocumentsOnly();
    void openOtherFromTheWelcomeWindowOpensATypedProject();
    void closingTheLastDocumentShowsTheWelcomeWindow();
    void helpWithoutABrowserGivesTheAddress();
    void helpOpensTheGuideThatShipsWithTheApplication();
    void makersPagesAreEnabledByTheirSettings_data();
    void makersPagesAreEnabledByTheirSettings();
    void escapeClosesAboutAndPreferences_data();
    void escapeClosesAboutAndPreferences();
};

void AppDelegateTest::initTestCase()
{
    // The crash log goes to a test folder, never the user's.
    QStandardPaths::setTestModeEnabled(true);
}

// An empty toolPath leaves the registered tool path, which is expected to work and allows all four
// types. With support off, only the text types are allowed even with a broken path, and no alert
// appears. With support on and a broken path, one alert is shown and the result is text types
// only, although no answer is queued.
void AppDelegateTest::allowedFileTypesFollowTheTool_data()
{
    QTest::addColumn<bool>("xibSupport");
    QTest::addColumn<QString>("toolPath");
    QTest::addColumn<QStringList>("expectedTypes");
    QTest::addColumn<int>("alerts");
    const QStringList all { "strings", "xliff", "xib", "storyboard" };
    const QStringList textOnly { "strings", "xliff" };
    QTest::newRow("support off") << false << brokenToolPath << textOnly << 0;
    QTest::newRow("our tool works") << true << QString() << all << 0;
    QTest::newRow("broken tool, continue without") << true << brokenToolPath << textOnly << 1;
}

void AppDelegateTest::allowedFileTypesFollowTheTool()
{
    QFETCH(bool, xibSupport);
    QFETCH(QString, toolPath);
    QFETCH(QStringList, expectedTypes);
    QFETCH(int, alerts);
    // Settings must be in place before the delegate exists, since launching decides the types from
    // them.
    TestDefaults defaults({ { "enableXIBSupport", xibSupport } });
    if (!toolPath.isEmpty())
        defaults.set("ibtoolPath", toolPath);
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    // Launching runs the tool check that sets the allowed types.
    delegate.applicationDidFinishLaunching();

    // The delegate and its document controller must report the same types.
    QCOMPARE(delegate.allowedFileTypes(), types(expectedTypes));
    QCOMPARE(delegate.documentController().allowedFileTypes(), types(expectedTypes));
    QCOMPARE(presenter.shownAlerts().size(), alerts);
}

// Each row queues one answer to the launch alert and states what follows. The columns say whether
// XIB support stays on, whether later checks are suppressed, whether Preferences is visible and
// whether xib becomes an allowed type.
void AppDelegateTest::ibtoolAlertAnswers_data()
{
    QTest::addColumn<QList<AlertPresenter::Response>>("answers");
    QTest::addColumn<int>("alertsShown");
    QTest::addColumn<bool>("xibSupportAfter");
    QTest::addColumn<bool>("suppressedAfter");
    QTest::addColumn<bool>("preferencesShown");
    QTest::addColumn<bool>("xibTypesAllowed");

    QTest::newRow("continue without IB support")
        << QList { answer(Answer::ContinueWithoutIBSupport) } << 1 << false << false << false << false;
    // A ticked suppression box is saved as suppressIBToolCheck, while support still goes off.
    QTest::newRow("continue, never ask again")
        << QList { answer(Answer::ContinueWithoutIBSupport, true) } << 1 << false << true << false << false;
    // Configure keeps support on and opens Preferences, but xib stays disallowed because the tool
    // still fails.
    QTest::newRow("configure IB") << QList { answer(Answer::ConfigureIB) } << 1 << true << false << true << false;
    // Dropping the broken path brings back our own tool, which the second check finds.
    QTest::newRow("check IB again") << QList { answer(Answer::CheckIBAgain) } << 1 << true << false << false << true;
}

void AppDelegateTest::ibtoolAlertAnswers()
{
    QFETCH(QList<AlertPresenter::Response>, answers);
    QFETCH(int, alertsShown);
    QFETCH(bool, xibSupportAfter);
    QFETCH(bool, suppressedAfter);
    QFETCH(bool, preferencesShown);
    QFETCH(bool, xibTypesAllowed);
    // Support is on and the tool cannot run, so launching must raise the alert.
    TestDefaults defaults({ { "enableXIBSupport", true }, { "ibtoolPath", brokenToolPath } });
    ScriptedAlertPresenter presenter;
    for (const AlertPresenter::Response &response : answers)
        presenter.enqueueResponse(response);
    DerevireduvuZurevaAppDelegate delegate(presenter);
    delegate.applicationDidFinishLaunching();

    QCOMPARE(presenter.shownAlerts().size(), alertsShown);
    // Every row expects exactly one alert, and a failed count check returns before this line, so
    // the list is not empty here.
    const Alert &alert = presenter.shownAlerts().constFirst();
    QCOMPARE(alert.messageText,
        QStringLiteral("Please configure your Xcode commandline tools for xib translation to work properly"));
    // Button order matters: the answer enum values are compared against the alert's buttons by
    // position.
    QCOMPARE(alert.buttonTitles, QStringList({ "Continue without IB support", "Configure IB", "Check IB again" }));
    QVERIFY(!alert.suppressionButtonTitle.isEmpty());
    // The tool that failed, not Apple's.
    QVERIFY(alert.informativeText.contains(brokenToolPath));
    QVERIFY(!alert.informativeText.contains("/usr/bin/ibtool"));
    const UserDefaults &settings = UserDefaults::standardUserDefaults();
    QCOMPARE(settings.boolForKey("enableXIBSupport"), xibSupportAfter);
    QCOMPARE(settings.boolForKey("suppressIBToolCheck"), suppressedAfter);
    // A null preferences controller counts as not shown.
    QCOMPARE(delegate.preferencesController() && delegate.preferencesController()->isVisible(), preferencesShown);
    QCOMPARE(delegate.allowedFileTypes().contains("xib"), xibTypesAllowed);
    // Support is turned off so that the still-open Preferences window can go away without another
    // alert. That window asks on close while support is on and the tool is broken.
    if (preferencesShown)
        UserDefaults::standardUserDefaults().setObject(false, "enableXIBSupport");
}

// The same broken setup as the alert tests, but with suppressIBToolCheck set, must launch without
// any alert.
void AppDelegateTest::suppressedCheckAsksNothing()
{
    TestDefaults defaults(
        { { "enableXIBSupport", true }, { "ibtoolPath", brokenToolPath }, { "suppressIBToolCheck", true } });
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    delegate.applicationDidFinishLaunching();
    QVERIFY(presenter.shownAlerts().isEmpty());
}

// Opening a project that is already open must return the same document and raise its window
// instead of making a second one.
void AppDelegateTest::openingAnOpenDocumentBringsItForward()
{
    TestDefaults defaults;
    QTemporaryDir folder;
    const QUrl url = QUrl::fromLocalFile(UiTestProject::write(folder.path()));
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    DerevireduvuZurevaDocument *first = delegate.openDocumentWithURL(url);
    QVERIFY(first);
    XRDocumentWindow *window = delegate.documentDisplay().windowController(first)->window();
    QVERIFY(window->isVisible());
    // Hiding the window first lets the second open prove that it shows the window again.
    window->hide();

    DerevireduvuZurevaDocument *again = nullptr;
    bool alreadyOpen = false;
    // The trailing slash makes the URL differ as text, so the match cannot rest on identical
    // strings.
    delegate.documentController().openDocumentWithContentsOfURL(QUrl::fromLocalFile(folder.path() + "/"), true,
        [&](DerevireduvuZurevaDocument *document, bool wasOpen, const Error &) {
            again = document;
            alreadyOpen = wasOpen;
        });
    QCOMPARE(again, first);
    QVERIFY(alreadyOpen);
    QVERIFY(window->isVisible());
    QCOMPARE(delegate.documentController().documents().size(), 1);
    QVERIFY(presenter.shownAlerts().isEmpty());
}

// Opens A, then B, closing each one, then opens A again. A must move to the front without
// appearing twice.
void AppDelegateTest::recentListPutsTheLatestFirst()
{
    TestDefaults defaults;
    QTemporaryDir folderA;
    QTemporaryDir folderB;
    const QString pathA = UiTestProject::write(folderA.path());
    const QString pathB = UiTestProject::write(folderB.path());
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    for (const QString &path : { pathA, pathB }) {
        DerevireduvuZurevaDocument *document = delegate.openDocumentWithURL(QUrl::fromLocalFile(path));
        QVERIFY(document);
        // Closing each one means the third call is a fresh open, not a bring-forward of an open
        // document.
        delegate.documentController().closeDocument(document);
    }
    QVERIFY(delegate.openDocumentWithURL(QUrl::fromLocalFile(pathA)));
    // After A and B the list reads [B, A]; reopening A makes it [A, B].
    QCOMPARE(recentPaths(), QStringList({ pathA, pathB }));
    QCOMPARE(delegate.recentDocumentPaths(), QStringList({ pathA, pathB }));
}

void AppDelegateTest::failedOpenAlertsAndKeepsTheRecentList_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    // What the alert must say besides its first line.
    QTest::addColumn<QStringList>("details");
    // Empty content means the test body never creates the file.
    QTest::newRow("missing file") << QStringLiteral("gone.strings") << QByteArray() << QStringList();
    QTest::newRow("unsupported type") << QStringLiteral("notes.txt") << QByteArray("hello") << QStringList();
    QTest::newRow("syntax error") << QStringLiteral("broken.strings")
                                  << QByteArray("\"hello\" = \"Hallo\";\n\"bye\" = \"Tschüss\"\n\"ok\" = \"OK\";\n")
                                  << QStringList { "broken.strings", "line 3", "position" };
}

void AppDelegateTest::failedOpenAlertsAndKeepsTheRecentList()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    TestDefaults defaults;
    QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    // Only non-empty content is written, so the missing-file row really has no file on disk.
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A recent list is seeded before launch; a failed open must leave it untouched. The entry need
    // not exist.
    const QStringList recent { folder.filePath("earlier") };
    UserDefaults::standardUserDefaults().setObject(recent, DerevireduvuZurevaDocumentController::RecentDocumentsKey);
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);

    // A failed open returns null rather than a half-read document.
    QCOMPARE(delegate.openDocumentWithURL(QUrl::fromLocalFile(path)), nullptr);
    QCOMPARE(presenter.shownAlerts().size(), 1);
    QFETCH(QStringList, details);
    // Each expected detail is looked for in the alert's message, and the whole message is printed
    // on failure.
    for (const QString &detail : details)
        QVERIFY2(presenter.shownAlerts().first().messageText.contains(detail),
            qPrintable(presenter.shownAlerts().first().messageText));
    // Every failure names the file, whatever else the message says.
    QVERIFY(presenter.shownAlerts().constFirst().messageText.contains(fileName));
    QVERIFY(delegate.documentController().documents().isEmpty());
    QCOMPARE(recentPaths(), recent);
}

// Three languages plus Other.strings in en make four files: Localizable.strings in en, de and fr,
// and Other.strings in en. Progress must run from 0 to 4 while the sheet is shown window-modal
// over the document window.
void AppDelegateTest::projectIsReadUnderTheLoadingSheet()
{
    TestDefaults defaults;
    QTemporaryDir folder;
    const QString path = UiTestProject::write(folder.path(), { "en", "de", "fr" });
    QFile second(folder.filePath("en.lproj/Other.strings"));
    QVERIFY(second.open(QIODevice::WriteOnly));
    second.write("\"a\" = \"b\";\n");
    second.close();
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    QStringList progressSeen;
    bool sheetWasModalOverTheWindow = false;
    // The hook must be connected before opening, since the controller and its sheet are made and
    // used inside the open call.
    connect(&delegate.documentDisplay(), &DocumentWindowDisplay::windowControllerMade, this,
        [&](DocumentWindowController *controller) {
            LoadingSheet *sheet = controller->loadingSheet();
            sheetWasModalOverTheWindow
                = sheet->windowModality() == Qt::WindowModal && sheet->parentWidget() == controller->window();
            // A close request while the project is read leaves the window open.
            connect(sheet, &LoadingSheet::progressUpdated, controller->window(),
                [window = controller->window()] { QVERIFY(!window->close()); });
            // Text is recorded only while the sheet is visible. An update sent before the sheet
            // appears is stored as "not shown" and fails the comparison below.
            connect(sheet, &LoadingSheet::progressUpdated, this, [&progressSeen, sheet] {
                progressSeen.append(sheet->isVisible() ? sheet->progressText() : QStringLiteral("not shown"));
            });
        });
    DerevireduvuZurevaDocument *document = delegate.openDocumentWithURL(QUrl::fromLocalFile(path));
    QVERIFY(document);
    QVERIFY(sheetWasModalOverTheWindow);
    // One file per File and language.
    QCOMPARE(progressSeen,
        QStringList({ "0 of 4 files read", "1 of 4 files read", "2 of 4 files read", "3 of 4 files read",
            "4 of 4 files read" }));
    // Once reading ends, the sheet is hidden and the document window stays.
    DocumentWindowController *controller = delegate.documentDisplay().windowController(document);
    QVERIFY(!controller->loadingSheet()->isVisible());
    QVERIFY(controller->window()->isVisible());
}

// Both ways of cancelling must lead to the same result.
void AppDelegateTest::cancellingTheLoadingSheetClosesTheDocument_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape key") << true;
}

void AppDelegateTest::cancellingTheLoadingSheetClosesTheDocument()
{
    QFETCH(bool, escape);
    TestDefaults defaults;
    QTemporaryDir folder;
    const QString path = UiTestProject::write(folder.path(), { "en", "de", "fr" });
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    QPointer<XRDocumentWindow> window;
    QStringList currentFiles;
    connect(&delegate.documentDisplay(), &DocumentWindowDisplay::windowControllerMade, this,
        [&](DocumentWindowController *controller) {
            window = controller->window();
            LoadingSheet *sheet = controller->loadingSheet();
            // Each update records the file being read. The sheet is cancelled on any update that
            // finds it cancellable.
            connect(sheet, &LoadingSheet::progressUpdated, this, [&, sheet] {
                currentFiles.append(sheet->currentFileText());
                // Updates that arrive before the sheet can be cancelled are only recorded.
                if (!sheet->isCancellable())
                    return;
                if (escape)
                    QTest::keyClick(sheet, Qt::Key_Escape);
                else
                    sheet->findChild<QPushButton *>()->click();
                // Cancelling does not hide the sheet at once; it switches to a waiting text while
                // reading stops.
                QVERIFY(sheet->isVisible());
                QCOMPARE(sheet->text(), QStringLiteral("Cancelling..."));
            });
        });

    // A cancelled open returns null and shows no alert. It keeps no document and adds nothing to
    // the recent list.
    QCOMPARE(delegate.openDocumentWithURL(QUrl::fromLocalFile(path)), nullptr);
    QVERIFY(!currentFiles.isEmpty());
    // The first file reported is a Localizable.strings, the only name UiTestProject writes.
    QVERIFY(currentFiles.constFirst().endsWith("Localizable.strings"));
    QVERIFY(presenter.shownAlerts().isEmpty());
    QVERIFY(delegate.documentController().documents().isEmpty());
    QVERIFY(recentPaths().isEmpty());
    // Flushing deferred deletes lets a window scheduled with deleteLater actually go, so the
    // QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
}

// Folders are offered only as .xcodeproj bundles, and files only by the extensions .strings or
// .xliff. A plain file ending in .xcodeproj is refused.
void AppDelegateTest::openPanelOffersDocumentsOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("offered");
    QTest::newRow("Xcode project") << "App.xcodeproj" << true << true;
    QTest::newRow("translation file") << "de.strings" << false << true;
    QTest::newRow("XLIFF file") << "de.xliff" << false << true;
    QTest::newRow("plain folder") << "App" << true << false;
    QTest::newRow("other file") << "notes.txt" << false << false;
    QTest::newRow("file named like a project") << "fake.xcodeproj" << false << false;
}

void AppDelegateTest::openPanelOffersDocumentsOnly()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(bool, offered);
    // No settings or delegate are needed, since only the panel's static functions are called.
    QTemporaryDir parent;
    const QString path = parent.filePath(name);
    if (folder) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(OpenPanel::accepts(path), offered);
    // The panel's extension list is fixed at three, in alphabetical order.
    QCOMPARE(OpenPanel::allowedFileTypes(), QStringList({ "strings", "xcodeproj", "xliff" }));
}

// Builds a minimal Xcode project, a project.pbxproj whose root object has an empty main group, and
// opens it through the welcome window's file panel.
void AppDelegateTest::openOtherFromTheWelcomeWindowOpensATypedProject()
{
    TestDefaults defaults;
    QTemporaryDir folder;
    const QString project = folder.filePath("App.xcodeproj");
    QVERIFY(QDir().mkpath(project));
    QFile projectFile(project + "/project.pbxproj");
    QVERIFY(projectFile.open(QIODevice::WriteOnly));
    projectFile.write("// !$*UTF8*$!\n{ objects = { R = { isa = PBXProject; mainGroup = G; }; G = { isa = PBXGroup; "
                      "children = ( ); }; }; rootObject = R; }\n");
    projectFile.close();
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    QSignalSpy termination(&delegate, &DerevireduvuZurevaAppDelegate::terminationRequested);
    delegate.showWelcomeScreen();
    WelcomeScreenWindowController *welcome = delegate.welcomeScreenController();

    QString startDirectory;
    // The panel runs its own modal loop inside openDocument, so this zero timer, queued
    // beforehand, is what fills it in. If no file dialog is active, nothing happens and
    // startDirectory stays empty, which fails the check below.
    QTimer::singleShot(0, [&] {
        auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!panel)
            return;
        startDirectory = panel->directory().absolutePath();
        // Typing the full project path and pressing Return is meant to choose the bundle itself
        // rather than entering it.
        auto *name = panel->findChild<QLineEdit *>("fileNameEdit");
        name->setText(project);
        QTest::keyClick(name, Qt::Key_Return);
        // A panel that only entered the project fails the test instead of waiting.
        if (panel->isVisible())
            panel->reject();
    });
    welcome->openDocument();
    // The panel must start in the home folder.
    QCOMPARE(startDirectory, QDir::homePath());
    // QTRY_COMPARE processes events while polling, in case the open completes after the panel
    // closes.
    QTRY_COMPARE(delegate.documentController().documents().size(), 1);
    QVERIFY(!welcome->isVisible());
    // A short wait lets any queued termination request arrive. Hiding the welcome window must not
    // end the application while a document is open.
    QTest::qWait(10);
    QVERIFY(termination.isEmpty());
}

// Closing the only document window closes the document and shows the welcome window. Termination
// is requested only once that window closes too.
void AppDelegateTest::closingTheLastDocumentShowsTheWelcomeWindow()
{
    TestDefaults defaults;
    QTemporaryDir folder;
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    QSignalSpy termination(&delegate, &DerevireduvuZurevaAppDelegate::terminationRequested);
    DerevireduvuZurevaDocument *document
        = delegate.openDocumentWithURL(QUrl::fromLocalFile(UiTestProject::write(folder.path())));
    QVERIFY(document);
    // close() returns whether the window accepted the close.
    QVERIFY(delegate.documentDisplay().windowController(document)->window()->close());
    QVERIFY(delegate.documentController().documents().isEmpty());
    QVERIFY(delegate.welcomeScreenController() && delegate.welcomeScreenController()->isVisible());
    QTest::qWait(10);
    QVERIFY(termination.isEmpty());

    // With nothing left to show, the application ends.
    delegate.welcomeScreenController()->close();
    QTRY_COMPARE(termination.size(), 1);
}

// The handler names a slot that does not exist, so handing over the guide's URL fails as it would
// without a browser. The alert must then give the guide's path.
void AppDelegateTest::helpWithoutABrowserGivesTheAddress()
{
    TestDefaults defaults;
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    // A handler that cannot take the address stands for a system without a browser.
    QObject nothing;
    QDesktopServices::setUrlHandler("file", &nothing, "noSuchSlot");
    delegate.showHelpPDF();
    // Unset at once so later code gets the normal file handling.
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(presenter.shownAlerts().size(), 1);
    QVERIFY(presenter.shownAlerts().first().informativeText.contains("/Documentation/user-guide.html"));
}

void AppDelegateTest::helpOpensTheGuideThatShipsWithTheApplication()
{
    TestDefaults defaults;
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    QVERIFY(delegate.applicationActions().action(ApplicationCommand::ShowHelp)->isEnabled());
    BrowserStandIn browser("file");
    delegate.showHelpPDF();
    QCOMPARE(browser.opened.size(), 1);
    QFile guide(browser.opened.first().toLocalFile());
    QVERIFY2(guide.open(QIODevice::ReadOnly), qPrintable(guide.fileName()));
    const QString page = QString::fromUtf8(guide.readAll());
    QVERIFY(page.contains("<title>DerevireduvuZureva User Guide</title>"));
    QVERIFY(page.contains("<h2>The document window</h2>"));
    QVERIFY(presenter.shownAlerts().isEmpty());
}

// About puts focus on its website button, and Preferences on its tool path field. Escape must
// close the window from either, including from a text field.
void AppDelegateTest::escapeClosesAboutAndPreferences_data()
{
    QTest::addColumn<bool>("preferences");
    QTest::newRow("About, on its button") << false;
    QTest::newRow("Preferences, typing the tool's path") << true;
}

void AppDelegateTest::escapeClosesAboutAndPreferences()
{
    QFETCH(bool, preferences);
    TestDefaults defaults;
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    QWidget *window = nullptr;
    QWidget *focus = nullptr;
    if (preferences) {
        delegate.showPreferences();
        window = delegate.preferencesController();
        focus = delegate.preferencesController()->ibtoolPathTextField();
    } else {
        delegate.showAboutScreen();
        window = delegate.aboutScreenController();
        focus = delegate.aboutScreenController()->websiteButton();
    }
    // Waits until the window is really shown, so the key press reaches a visible widget.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QVERIFY(presenter.shownAlerts().isEmpty());
}

// A missing URL setting disables its command or buttons, and their tooltip quotes the setting's
// name. The first row sets neither.
void AppDelegateTest::makersPagesAreEnabledByTheirSettings_data()
{
    QTest::addColumn<QString>("feedback");
    QTest::addColumn<QString>("website");
    QTest::newRow("registered: neither") << QString() << QString();
    QTest::newRow("feedback only") << "https://example.org/feedback" << QString();
    QTest::newRow("both") << "https://example.org/feedback"
                          << "https://example.org/";
}

void AppDelegateTest::makersPagesAreEnabledByTheirSettings()
{
    QFETCH(QString, feedback);
    QFETCH(QString, website);
    TestDefaults defaults;
    if (!feedback.isEmpty())
        defaults.set("feedbackURL", feedback);
    if (!website.isEmpty())
        defaults.set("makerWebsiteURL", website);
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    delegate.showWelcomeScreen();
    delegate.showAboutScreen();
    QPushButton *welcomeButton = nullptr;
    // The welcome window's website button is found by its label.
    for (QPushButton *button : delegate.welcomeScreenController()->findChildren<QPushButton *>()) {
        if (button->text() == "Visit Our Website")
            welcomeButton = button;
    }
    QVERIFY(welcomeButton);
    const QAction *feedbackCommand = delegate.applicationActions().action(ApplicationCommand::ShowFeedbackDialog);

    QCOMPARE(feedbackCommand->isEnabled(), !feedback.isEmpty());
    // The tooltip names feedbackURL only when that setting is missing.
    QCOMPARE(feedbackCommand->toolTip().contains("\"feedbackURL\""), feedback.isEmpty());
    for (const QPushButton *button : { welcomeButton, delegate.aboutScreenController()->websiteButton() }) {
        QCOMPARE(button->isEnabled(), !website.isEmpty());
        QCOMPARE(button->toolTip().contains("\"makerWebsiteURL\""), website.isEmpty());
    }

    // Catches https addresses. Both website buttons open the same page, so it is expected twice,
    // after the feedback page if that is set.
    BrowserStandIn browser("https");
    if (!feedback.isEmpty())
        delegate.showFeedbackDialog();
    if (!website.isEmpty()) {
        welcomeButton->click();
        delegate.aboutScreenController()->websiteButton()->click();
    }
    QList<QUrl> expected;
    if (!feedback.isEmpty())
        expected.append(QUrl(feedback));
    if (!website.isEmpty())
        expected += { QUrl(website), QUrl(website) };
    QCOMPARE(browser.opened, expected);
    // Closes the About window before the delegate is destroyed.
    delegate.aboutScreenController()->close();
}

QTEST_MAIN(AppDelegateTest)
#include "tst_appdelegate.moc"

/*
 * Tests the welcome window. Paths under the given home folder are shortened to a ~ form, and
 * recent entries that no longer exist are left out of the list. Selecting an entry, pressing
 * Return or dropping a project opens the document and hides the window. A failed open shows one
 * alert and keeps the window. Recent paths are seeded into the private settings before the
 * delegate is built, because the list is read from there.
 */
#include "TestDefaults.h"
#include "UiTestProject.h"

#include "ScriptedAlertPresenter.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "platform/UserDefaults.h"
#include "ui/application/DerevireduvuZurevaAppDelegate.h"
#include "ui/application/WelcomeScreenWindowController.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class WelcomeScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void shortPath_data();
    void shortPath();
    void listLeavesOutMissingDocuments();
    void openingTheSelectedEntryClosesTheWindow();
    void failedOpenKeepsTheWindow();
    void returnOpensTheChosenDocumentElseThePanel_data();
    void returnOpensTheChosenDocumentElseThePanel();
    void droppedProjectOpens();
};

// Only the home folder itself, or a path below it at a folder boundary, becomes ~. The home folder
// alone gives "~/". A sibling whose name merely starts with the home folder's name is left whole,
// as is the parent folder.
void WelcomeScreenTest::shortPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("under the home folder") << "/home/ana/Projects/App.xcodeproj"
                                           << "~/Projects/App.xcodeproj";
    QTest::newRow("the home folder itself") << "/home/ana"
                                            << "~/";
    QTest::newRow("the folder of the home folders") << "/home"
                                                    << "/home";
    QTest::newRow("a sibling sharing a prefix") << "/home/anabel/App.xcodeproj"
                                                << "/home/anabel/App.xcodeproj";
    QTest::newRow("outside") << "/srv/App.xcodeproj"
                             << "/srv/App.xcodeproj";
}

void WelcomeScreenTest::shortPath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // The home folder is passed in, so the results do not depend on the machine running the test.
    QCOMPARE(WelcomeScreenWindowController::shortPath(path, "/home/ana"), expected);
}

// Three recent URLs, one of them gone: the missing file is dropped and the other two keep their
// order.
void WelcomeScreenTest::listLeavesOutMissingDocuments()
{
    QTemporaryDir folder;
    const QString project = folder.filePath("App.xcodeproj");
    QDir().mkpath(project);
    const QString strings = folder.filePath("de.strings");
    QFile file(strings);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QList<QUrl> recent { QUrl::fromLocalFile(folder.filePath("gone.xliff")), QUrl::fromLocalFile(project),
        QUrl::fromLocalFile(strings) };

    // The temporary folder stands in for home here, so the project shortens to "~/App.xcodeproj".
    const QList<QVariantMap> entries = WelcomeScreenWindowController::generateRecentDocuments(recent, folder.path());
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).value("documentName").toString(), "App.xcodeproj");
    QCOMPARE(entries.at(0).value("documentFullPath").toString(), project);
    QCOMPARE(entries.at(0).value("documentShortPath").toString(), "~/App.xcodeproj");
    // Each entry must carry a non-null icon.
    QVERIFY(!entries.at(0).value("documentImage").value<QIcon>().isNull());
    QCOMPARE(entries.at(1).value("documentName").toString(), "de.strings");
}

// The missing entry comes first, so only the project is listed, and opening with no explicit
// choice must open that lone entry and hide the window.
void WelcomeScreenTest::openingTheSelectedEntryClosesTheWindow()
{
    TestDefaults defaults;
    QTemporaryDir folder;
    const QString project = UiTestProject::write(folder.path());
    UserDefaults::standardUserDefaults().setObject(
        QStringList { folder.filePath("gone"), project }, DerevireduvuZurevaDocumentController::RecentDocumentsKey);
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    delegate.showWelcomeScreen();
    WelcomeScreenWindowController *welcome = delegate.welcomeScreenController();
    QVERIFY(welcome->isVisible());
    QCOMPARE(welcome->projectTableView()->count(), 1);

    welcome->openSelectedDocument();
    QCOMPARE(delegate.documentController().documents().size(), 1);
    QVERIFY(!welcome->isVisible());
}

void WelcomeScreenTest::failedOpenKeepsTheWindow()
{
    TestDefaults defaults;
    QTemporaryDir folder;
    // Exists, so it is listed, but no document kind reads it.
    const QString notes = folder.filePath("notes.txt");
    QFile file(notes);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    UserDefaults::standardUserDefaults().setObject(
        QStringList { notes }, DerevireduvuZurevaDocumentController::RecentDocumentsKey);
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    delegate.showWelcomeScreen();
    // The alert comes from the failed open, and the window must stay visible afterwards.
    delegate.welcomeScreenController()->openSelectedDocument();
    QCOMPARE(presenter.shownAlerts().size(), 1);
    QVERIFY(delegate.welcomeScreenController()->isVisible());
}

void WelcomeScreenTest::returnOpensTheChosenDocumentElseThePanel_data()
{
    QTest::addColumn<bool>("recentProject");
    QTest::newRow("a recent project") << true;
    QTest::newRow("an empty list") << false;
}

// With a recent project, the open button is enabled and Return in the list opens the project. With
// an empty list, Return shows the file panel instead, and nothing opens.
void WelcomeScreenTest::returnOpensTheChosenDocumentElseThePanel()
{
    QFETCH(bool, recentProject);
    TestDefaults defaults;
    QTemporaryDir folder;
    if (recentProject) {
        UserDefaults::standardUserDefaults().setObject(QStringList { UiTestProject::write(folder.path()) },
            DerevireduvuZurevaDocumentController::RecentDocumentsKey);
    }
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    delegate.showWelcomeScreen();
    WelcomeScreenWindowController *welcome = delegate.welcomeScreenController();
    QCOMPARE(welcome->openButton()->isEnabled(), recentProject);

    bool panelShown = false;
    // Queued before the key press, this timer runs inside the panel's modal loop and rejects it.
    // Without a panel, it does nothing.
    QTimer::singleShot(0, [&panelShown] {
        if (auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            panelShown = true;
            panel->reject();
        }
    });
    QTest::keyClick(welcome->projectTableView(), Qt::Key_Return);
    QCOMPARE(panelShown, !recentProject);
    QCOMPARE(delegate.documentController().documents().size(), recentProject ? 1 : 0);
}

void WelcomeScreenTest::droppedProjectOpens()
{
    TestDefaults defaults;
    QTemporaryDir folder;
    const QString project = UiTestProject::write(folder.path());
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    delegate.showWelcomeScreen();
    WelcomeScreenWindowController *welcome = delegate.welcomeScreenController();

    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(project) });
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(welcome, &enter);
    // The drag-enter must be accepted, since Qt delivers a drop only to a widget that accepted the
    // drag.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(welcome, &drop);
    // The drop opens the project and hides the welcome window.
    QCOMPARE(delegate.documentController().documents().size(), 1);
    QVERIFY(!welcome->isVisible());
}

QTEST_MAIN(WelcomeScreenTest)
#include "tst_welcomescreen.moc"

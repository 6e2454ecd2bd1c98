#include "DocumentTexts.h"
#include "TestDefaults.h"
#include "UiTestProject.h"

#include "ScriptedAlertPresenter.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "platform/NotificationCenter.h"
#include "ui/application/DerevireduvuZurevaAppDelegate.h"
#include "ui/frame/XRDocumentWindow.h"
#include "ui/window/DocumentWindowController.h"
#include "ui/window/DocumentWindowDisplay.h"
#include "ui/window/DocumentWindowLayout.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {
const QString localizable = QStringLiteral("Localizable.strings");

QByteArray germanFile(const QTemporaryDir &folder)
{
    QFile file(folder.filePath("de.lproj/Localizable.strings"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
// An Xcode project, without files or with one English strings file in its folder App:
// a document with structure, so that it shows the navigation.
QString xcodeProject(const QTemporaryDir &folder, const QString &fileName = {})
{
    const QString project = folder.filePath("App.xcodeproj");
    QDir().mkpath(project);
    QFile file(project + "/project.pbxproj");
    if (!file.open(QIODevice::WriteOnly))
        return {};
    if (fileName.isEmpty()) {
        file.write("// !$*UTF8*$!\n{ objects = { R = { isa = PBXProject; mainGroup = G; }; G = { isa = PBXGroup; "
                   "children = ( ); }; }; rootObject = R; }\n");
        return project;
    }
    file.write(QStringLiteral("// !$*UTF8*$!\n{ objects = { R = { isa = PBXProject; developmentRegion = en; "
                              "knownRegions = ( en ); mainGroup = G; }; G = { isa = PBXGroup; children = ( A ); }; "
                              "A = { isa = PBXGroup; children = ( V ); path = App; }; "
                              "V = { isa = PBXVariantGroup; children = ( E ); name = \"%1\"; }; "
                              "E = { isa = PBXFileReference; name = en; path = \"en.lproj/%1\"; }; }; "
                              "rootObject = R; }\n")
                   .arg(fileName)
                   .toUtf8());
    QDir().mkpath(folder.filePath("App/en.lproj"));
    QFile strings(folder.filePath("App/en.lproj/" + fileName));
    if (!strings.open(QIODevice::WriteOnly))
        return {};
    strings.write("\"title\" = \"Title\";\n");
    return project;
}
} // namespace

class DocumentWindowControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void undoAndTitleFollowTheDocument();
    void closingWithUnsavedEditsAsks_data();
    void closingWithUnsavedEditsAsks();
    void activeWindowNamesTheCurrentDocument();
    void navigationWidthOutlivesTheWindow();
    void firstNavigationWidthShowsTheFileNames_data();
    void firstNavigationWidthShowsTheFileNames();
    void saveWhileAskedAboutAChangedFileGoesOnAfterTheAnswer();
};

void DocumentWindowControllerTest::undoAndTitleFollowTheDocument()
{
    TestDefaults defaults;
    QTemporaryDir folder;
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    DerevireduvuZurevaDocument *document
        = delegate.openDocumentWithURL(QUrl::fromLocalFile(UiTestProject::write(folder.path())));
    QVERIFY(document);
    XRDocumentWindow *window = delegate.documentDisplay().windowController(document)->window();
    QVERIFY(window->windowTitle().startsWith(document->displayName()));
    QVERIFY(!window->isWindowModified());
    QAction *undo = window->action(DocumentCommand::Undo);
    QVERIFY(!undo->isEnabled());

    DocumentTexts texts(*document);
    texts.edit(localizable, "hello", "de", "Servus");
    QVERIFY(window->isWindowModified());
    QVERIFY(undo->isEnabled());
    undo->trigger();
    QCOMPARE(texts.value(localizable, "hello", "de"), QStringLiteral("Hello de"));
    QVERIFY(!window->isWindowModified());
    window->action(DocumentCommand::Redo)->trigger();
    QCOMPARE(texts.value(localizable, "hello", "de"), QStringLiteral("Servus"));
    QVERIFY(window->isWindowModified());
}

void DocumentWindowControllerTest::closingWithUnsavedEditsAsks_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("writeFails");
    QTest::newRow("save") << int(QMessageBox::Save) << true << true << false;
    QTest::newRow("save that fails") << int(QMessageBox::Save) << false << false << true;
    QTest::newRow("don't save") << int(QMessageBox::Discard) << true << false << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false << false;
}

void DocumentWindowControllerTest::closingWithUnsavedEditsAsks()
{
    QFETCH(int, button);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    QFETCH(bool, writeFails);
    TestDefaults defaults;
    QTemporaryDir folder;
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    DerevireduvuZurevaDocument *document
        = delegate.openDocumentWithURL(QUrl::fromLocalFile(UiTestProject::write(folder.path())));
    QVERIFY(document);
    XRDocumentWindow *window = delegate.documentDisplay().windowController(document)->window();
    DocumentTexts(*document).edit(localizable, "hello", "de", "Servus");
    // A folder in the file's place: no write can replace it.
    const QString germanPath = folder.filePath("de.lproj/Localizable.strings");
    if (writeFails)
        QVERIFY(QFile::remove(germanPath) && QDir().mkpath(germanPath));

    bool asked = false;
    QString failure;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        // In the box, where nothing cuts it.
        QVERIFY(box->text().contains(document->displayName()));
        asked = true;
        // The failed save's alert comes while the question's Save runs.
        QTimer::singleShot(0, this, [&] {
            if (auto *alert = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                failure = alert->text() + QLatin1Char('\n') + alert->informativeText();
                alert->buttons().constFirst()->click();
            }
        });
        box->button(QMessageBox::StandardButton(button))->click();
    });
    window->close();
    QVERIFY(asked);
    QCOMPARE(failure.startsWith(QStringLiteral("Error saving project")), writeFails);
    if (writeFails)
        QVERIFY2(failure.contains(QStringLiteral("de.lproj/Localizable.strings (de): ")), qPrintable(failure));
    QCOMPARE(delegate.documentController().documents().isEmpty(), closes);
    QCOMPARE(germanFile(folder).contains("Servus"), written);
    if (!closes)
        QVERIFY(window->isVisible());
}

void DocumentWindowControllerTest::activeWindowNamesTheCurrentDocument()
{
    TestDefaults defaults;
    QTemporaryDir folder;
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    QList<DerevireduvuZurevaDocument *> announced;
    NotificationCenter::defaultCenter().addObserver(
        this, XRCurrentDocumentChangedNotification, nullptr, [&](const Notification &notification) {
            announced.append(notification.object().value<DerevireduvuZurevaDocument *>());
        });
    DerevireduvuZurevaDocument *document
        = delegate.openDocumentWithURL(QUrl::fromLocalFile(UiTestProject::write(folder.path())));
    QVERIFY(document);
    XRDocumentWindow *window = delegate.documentDisplay().windowController(document)->window();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(announced.constLast(), document);
    window->close();
    QCOMPARE(announced.constLast(), nullptr);
    NotificationCenter::defaultCenter().removeObserver(this);
}

void DocumentWindowControllerTest::navigationWidthOutlivesTheWindow()
{
    TestDefaults defaults;
    QTemporaryDir folder;
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    const QUrl project = QUrl::fromLocalFile(xcodeProject(folder));
    DerevireduvuZurevaDocument *document = delegate.openDocumentWithURL(project);
    QVERIFY(document);
    XRDocumentWindow *window = delegate.documentDisplay().windowController(document)->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->navigationWidth(), XRDocumentWindow::defaultNavigationWidth);

    // The user drags the divider 60 px to the right.
    const QList<QSplitter *> splitters = window->findChildren<QSplitter *>();
    const auto splitter = std::find_if(splitters.begin(), splitters.end(), [window](const QSplitter *each) {
        return each->orientation() == Qt::Horizontal && each->widget(0)->isAncestorOf(window->navigationPane());
    });
    QVERIFY(splitter != splitters.end());
    QSplitterHandle *handle = (*splitter)->handle(1);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(60, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(60, 0));
    const int dragged = window->navigationWidth();
    QCOMPARE(dragged, XRDocumentWindow::defaultNavigationWidth + 60);

    window->action(DocumentCommand::ToggleNavigationPane)->trigger();
    window->action(DocumentCommand::ToggleNavigationPane)->trigger();
    QCOMPARE(window->navigationWidth(), dragged);
    window->close();
    QVERIFY(delegate.documentController().documents().isEmpty());

    document = delegate.openDocumentWithURL(project);
    QVERIFY(document);
    QCOMPARE(delegate.documentDisplay().windowController(document)->window()->navigationWidth(), dragged);
}

void DocumentWindowControllerTest::firstNavigationWidthShowsTheFileNames_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("fits");
    QTest::newRow("a short name: the usual width") << "Localizable.strings" << true;
    QTest::newRow("a long name: wider") << "PreferencesGeneralViewController.strings" << true;
    QTest::newRow("a name wider than a third of the window") << QString(90, u'W') + QStringLiteral(".strings") << false;
}

void DocumentWindowControllerTest::firstNavigationWidthShowsTheFileNames()
{
    QFETCH(QString, fileName);
    QFETCH(bool, fits);
    TestDefaults defaults;
    QTemporaryDir folder;
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    DerevireduvuZurevaDocument *document
        = delegate.openDocumentWithURL(QUrl::fromLocalFile(xcodeProject(folder, fileName)));
    QVERIFY(document);
    XRDocumentWindow *window = delegate.documentDisplay().windowController(document)->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *tree = qobject_cast<QTreeView *>(window->navigationPane());
    QVERIFY(tree);
    const QModelIndexList found = tree->model()->match(
        tree->model()->index(0, 0), Qt::DisplayRole, fileName, 1, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());

    // The row's indentation, then what its icon and whole name take.
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.decorationSize = tree->iconSize();
    const int needed = tree->visualRect(found.first()).left()
        + tree->itemDelegateForIndex(found.first())->sizeHint(option, found.first()).width();
    QCOMPARE(needed <= tree->viewport()->width(), fits);
    QVERIFY(window->navigationWidth() >= XRDocumentWindow::defaultNavigationWidth);
    QVERIFY(window->navigationWidth() <= std::max(int(XRDocumentWindow::defaultNavigationWidth), window->width() / 3));
    if (!fits)
        QCOMPARE(window->navigationWidth(), window->width() / 3);
}

// Save pressed while the question about a file that another program changed is on
// screen is not lost: it goes on once the question is answered.
void DocumentWindowControllerTest::saveWhileAskedAboutAChangedFileGoesOnAfterTheAnswer()
{
    TestDefaults defaults;
    QTemporaryDir folder;
    UiTestProject::write(folder.path());
    DerevireduvuZurevaDocument document;
    DocumentWindowController controller(document, nullptr);
    DocumentWindowLayout::layOut(controller);
    document.setFileObservingLatency(std::chrono::milliseconds(50));
    QVERIFY(document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr));
    controller.window()->show();
    controller.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(controller.window()));
    DocumentTexts(document).edit(localizable, "hello", "de", "Servus");
    QFile german(folder.filePath("de.lproj/Localizable.strings"));
    QVERIFY(german.open(QIODevice::WriteOnly));
    german.write("\"hello\" = \"Hello de\";\n\"bye\" = \"Ade\";\n");
    german.close();

    QMessageBox *question = nullptr;
    QTRY_VERIFY((question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())));
    QCOMPARE(question->text(), QStringLiteral("\"Localizable.strings\" (de) has been changed on disk."));
    QTRY_VERIFY(question->isActiveWindow());
    QTest::keySequence(question, QKeySequence::Save);
    QCOMPARE(germanFile(folder), QByteArray("\"hello\" = \"Hello de\";\n\"bye\" = \"Ade\";\n"));
    QCOMPARE(question->buttons().constFirst()->text(), QStringLiteral("Do Not Reload"));
    question->buttons().constFirst()->click();
    QCOMPARE(germanFile(folder), QByteArray("\"hello\" = \"Servus\";\n\"bye\" = \"Ade\";\n"));
    QVERIFY(!controller.window()->isWindowModified());
}

QTEST_MAIN(DocumentWindowControllerTest)
#include "tst_documentwindowcontroller.moc"

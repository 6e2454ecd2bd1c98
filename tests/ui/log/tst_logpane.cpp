/*
 * Tests the log pane: the LoggingController, its model of entries, the counters and the window's
 * left status line. LogPane puts a controller into a bare XRDocumentWindow and records the paths
 * it is asked to reveal. LoggingErrorCases is built once in initTestCase and shared by all tests;
 * it supplies the context, files, languages and one data row per error case. Most tests log errors
 * or logging objects and then read model cells, the summary and the counters, or trigger jumps and
 * watch tokenChosen. The last tests open real projects, validate them and follow double clicks and
 * reloads through the navigation and the table.
 */
#include "ScriptedAlertPresenter.h"
#include "app/DerevireduvuZurevaDocument.h"
#include "app/HeadlessDocumentWindow.h"
#include "model/File.h"
#include "model/Token.h"
#include "project/XRLocalizationController.h"
#include "ui/frame/XRDocumentWindow.h"
#include "ui/log/LoggingController.h"
#include "ui/log/LoggingCountersView.h"
#include "ui/log/LoggingObjectsModel.h"
#include "ui/log/LoggingOutlineView.h"
#include "ui/navigation/XRLocalizationNavigationOutlineViewController.h"
#include "ui/table/XRLocalizationTableView.h"
#include "ui/table/XRTokenLocalizationTableViewController.h"
#include "ui/table/XRTokenLocalizationTableViewDataSource.h"
#include "ui/window/DocumentWindowController.h"
#include "ui/window/DocumentWindowLayout.h"

#include "LoggingErrorCases.h"
#include "ProjectFolder.h"
#include "TestDefaults.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

namespace {
// A log pane in a window frame of its own, with a stand-in for the file manager.
struct LogPane
{
    // frame is declared before controller, so the window already exists when the initializer
    // creates the controller inside it.
    explicit LogPane(ManagedObjectContext *context) : controller(LoggingController::createInWindow(&frame, context))
    {
        // Records the requested paths instead of opening a file manager, so tests can compare
        // them.
        controller->setFileRevealer([this](const QString &path) { revealed.append(path); });
    }
    LoggingOutlineView *view() const { return static_cast<LoggingOutlineView *>(frame.logPane()); }
    // Found by type among the frame's children.
    LoggingCountersView *counters() const { return frame.findChild<LoggingCountersView *>(); }
    QString cell(int row, int column) const { return controller->model()->index(row, column).data().toString(); }
    void doubleClick(int row) const
    {
        // Aims at the centre of the row's message cell.
        const QRect rect = view()->visualRect(controller->model()->index(row, LoggingObjectsModel::MessageColumn));
        // An item view takes a double click only on the row the press went to.
        QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, rect.center());
    }

    XRDocumentWindow frame;
    LoggingController *controller;
    QStringList revealed;
};
} // namespace

class TestLogPane : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoggingErrorCases> m_cases;

private Q_SLOTS:
    // QtTest runs initTestCase before any _data function, so the shared cases exist when the data
    // rows are built.
    void initTestCase() { m_cases = std::make_unique<LoggingErrorCases>(); }
    void cleanupTestCase() { m_cases.reset(); }

    // The columns error, type and message come from the shared cases.
    void eachErrorShowsItsEntry_data() { m_cases->addRows(); }

    void eachErrorShowsItsEntry()
    {
        QFETCH(Error, error);
        QFETCH(int, type);
        LogPane pane(m_cases->context.get());

        pane.controller->logError(error);

        QCOMPARE(pane.controller->model()->rowCount(), 1);
        QTEST(pane.cell(0, LoggingObjectsModel::MessageColumn), "message");
        const LoggingObject &entry = pane.controller->model()->entries().constFirst();
        QCOMPARE(pane.cell(0, LoggingObjectsModel::TypeColumn), entry.loggingTypeString());
        const QIcon image = pane.controller->model()
                                ->index(0, LoggingObjectsModel::TypeColumn)
                                .data(Qt::DecorationRole)
                                .value<QIcon>();
        // Only warnings, errors and infos get a type icon.
        QCOMPARE(!image.isNull(),
            type == int(LoggingObject::LoggingType::Warning) || type == int(LoggingObject::LoggingType::Error)
                || type == int(LoggingObject::LoggingType::Info));
        // Only the error type adds to the error count; every other type except info counts as one
        // warning.
        const bool isError = type == int(LoggingObject::LoggingType::Error);
        QCOMPARE(pane.controller->errorCount(), isError ? 1 : 0);
        const bool isInfo = type == int(LoggingObject::LoggingType::Info);
        QCOMPARE(pane.controller->warningCount(), isError || isInfo ? 0 : 1);
        // The summary is compared only for non-info entries, but for every type the left status
        // field must show the same text as the summary.
        if (!isInfo) {
            QCOMPARE(pane.controller->summaryText(),
                isError ? QStringLiteral("Validation failed (1 error)")
                        : QStringLiteral("Validation failed (1 warning)"));
        }
        QCOMPARE(pane.frame.leftStatusTextField()->text(), pane.controller->summaryText());
    }

    void countersAndSummary_data()
    {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("warnings");
        QTest::addColumn<QString>("errors");

        // An empty count is hidden.
        QTest::newRow("one warning") << QList<int> { 805 } << "Validation failed (1 warning)"
                                     << "1" << QString();
        // Codes other than 805 keep the severity described() gives them, which these rows expect
        // to be error: 805, 2, 805 makes 2 warnings and 1 error.
        QTest::newRow("warnings and an error")
            << QList<int> { 805, 2, 805 } << "Validation failed (2 warnings, 1 error)"
            << "2"
            << "1";
        // Two non-805 codes give two errors and no warning count.
        QTest::newRow("errors only") << QList<int> { 0, 666 } << "Validation failed (2 errors)" << QString() << "2";
    }

    void countersAndSummary()
    {
        QFETCH(QList<int>, codes);
        LogPane pane(m_cases->context.get());
        // Too many files to watch is the warning among them.
        for (int code : codes) {
            Error error = LoggingErrorCases::described(code);
            if (code == 805)
                error.setSeverity(Error::Severity::Warning);
            pane.controller->logError(error);
        }

        QTEST(pane.controller->summaryText(), "summary");
        // A hidden counter reads as an empty string, matching QString() in the rows.
        QTEST(pane.counters()->isWarningCountShown() ? pane.counters()->warningCountText() : QString(), "warnings");
        QTEST(pane.counters()->isErrorCountShown() ? pane.counters()->errorCountText() : QString(), "errors");
        // Once entries are logged, the status icon is shown.
        QCOMPARE(pane.frame.leftStatusImageView()->isHidden(), false);

        // Clearing empties the model and the summary and hides the icon and both counters.
        pane.controller->clearLog();
        QCOMPARE(pane.controller->model()->rowCount(), 0);
        QCOMPARE(pane.controller->summaryText(), QString());
        QVERIFY(pane.frame.leftStatusImageView()->isHidden());
        QVERIFY(!pane.counters()->isWarningCountShown() && !pane.counters()->isErrorCountShown());
    }

    // A message longer than its column reads in full in the tooltip, and the message
    // column takes what the other columns leave, also after the log was cleared.
    void aCutMessageReadsInFullInItsTooltip()
    {
        LogPane pane(m_cases->context.get());
        // A known window size gives the columns a fixed viewport to share.
        pane.frame.resize(900, 600);
        pane.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane.frame));
        pane.frame.openLogArea();
        // A first entry is logged and cleared, so the layout below is measured after a clear.
        pane.controller->logError(Error(QStringLiteral("XRStringsFileReader"), 665, {}));
        pane.controller->clearLog();
        // The 120 filler characters make the message long enough to be cut in its column.
        const QString message = QStringLiteral("Running ibtool on App/de.lproj/PreferencesGeneralViewController.xib "
                                               "returned the following errors: ")
            + QString(120, u'x') + QStringLiteral(" the end");
        pane.controller->logError(
            Error(QStringLiteral("XRStringsFileReader"), 665, { { Error::LocalizedDescriptionKey, message } }));

        LoggingOutlineView *view = pane.view();
        const auto messageWidth = [view] { return view->columnWidth(LoggingObjectsModel::MessageColumn); };
        const auto othersWidth = [view] {
            return view->columnWidth(LoggingObjectsModel::TypeColumn)
                + view->columnWidth(LoggingObjectsModel::FileColumn)
                + view->columnWidth(LoggingObjectsModel::LanguageColumn);
        };
        // The four columns exactly fill the viewport.
        QCOMPARE(messageWidth() + othersWidth(), view->viewport()->width());
        QVERIFY(view->fontMetrics().horizontalAdvance(message) > messageWidth());
        const int before = messageWidth();
        pane.frame.resize(1200, 600);
        // The resize is handled through events, so the width is polled; all 300 pixels the window
        // grew go to the message column.
        QTRY_COMPARE(messageWidth(), before + 300);

        const QModelIndex cell = pane.controller->model()->index(0, LoggingObjectsModel::MessageColumn);
        const QPoint inside = view->visualRect(cell).center();
        // A tooltip event at the centre of the cut cell, in both viewport and global coordinates.
        QHelpEvent help(QEvent::ToolTip, inside, view->viewport()->mapToGlobal(inside));
        QApplication::sendEvent(view->viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), message);
        // Hides the tooltip so that it does not linger into later tests.
        QToolTip::hideText();
    }

    // A scan's new keys are information: listed, but no warning.
    void entriesOfAScanAreNoWarnings()
    {
        LogPane pane(m_cases->context.get());
        Token *token = Token::addTokenWithName(QStringLiteral("new"), m_cases->topFile, m_cases->context.get());
        // The same token passed twice gives two entries, the second numbered 1.
        pane.controller->logNewTokenInfos({ token, token });
        QCOMPARE(pane.cell(1, LoggingObjectsModel::MessageColumn), QStringLiteral("New token inserted: 'new'"));
        QCOMPARE(pane.controller->model()->entries()[1].index(), 1);
        QCOMPARE(pane.cell(1, LoggingObjectsModel::TypeColumn), QStringLiteral("Info"));
        QVERIFY(!pane.counters()->isWarningCountShown() && !pane.counters()->isErrorCountShown());
        // The shared context outlives this test, so the added token is removed again.
        m_cases->context->deleteObject(token);
        m_cases->context->processPendingChanges();
    }

    void jumpsByEntryType()
    {
        LogPane pane(m_cases->context.get());
        File *file = m_cases->resourcesFile;
        Token *first = Token::addTokenWithName(QStringLiteral("a"), file, m_cases->context.get());
        Token *second = Token::addTokenWithName(QStringLiteral("b"), file, m_cases->context.get());
        m_cases->context->processPendingChanges();
        // A multiple-translations finding that names both tokens, taken as its first logging
        // object.
        LoggingObject several = LoggingObject::loggingObjectsForLoggedError(
            Error(QStringLiteral("XRLocalizationValidator"), 0,
                { { QStringLiteral("XRLocalizationValidatorMultipleTranslationsKey"),
                    QVariantList { QVariantMap { { QStringLiteral("XRLocalizationValidatorAffectedTokensKey"),
                        QVariantList { QVariant::fromValue(first), QVariant::fromValue(second) } } } } } }),
            m_cases->context.get())
                                    .constFirst();
        // Rows: 0 is info for first, 1 the finding about both tokens, 2 a file error for the
        // German file, 3 a described error.
        pane.controller->addLoggingObjects({ LoggingObject::loggingObjectWithNewTokenInfo(first), several });
        pane.controller->logError(m_cases->fileError(201, file, m_cases->german));
        pane.controller->logError(LoggingErrorCases::described(301));
        QSignalSpy chosen(pane.controller, &LoggingController::tokenChosen);

        // Rows 4 and -1 lie outside the four entries and must do nothing.
        for (int row : { 0, 1, 2, 3, 4, -1 })
            pane.controller->jumpToTokenForLoggingObjectAtRow(row);

        // Only rows 0 and 1 hand out a token; row 2 reveals the German file instead, and row 3
        // does neither.
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(chosen[0].value(0).value<Token *>(), first);
        // Which of the two tokens the finding hands out is not fixed.
        QVERIFY(QSet<Token *>({ first, second }).contains(chosen[1].value(0).value<Token *>()));
        QCOMPARE(pane.revealed, QStringList { file->absolutePathForLanguage(m_cases->german) });

        // The menu: the token of an info entry, the file of an error, nothing for a
        // finding about several tokens or below the last row.
        QCOMPARE(pane.view()->menuForRow(0)->actions().value(0)->text(), QStringLiteral("Jump to Token"));
        QVERIFY(!pane.view()->menuForRow(1));
        QCOMPARE(pane.view()->menuForRow(2)->actions().value(0)->text(), QStringLiteral("Show in File Manager"));
        QVERIFY(!pane.view()->menuForRow(4));

        // A deleted token is never handed out again.
        m_cases->context->deleteObject(first);
        m_cases->context->deleteObject(second);
        // Processed so the log sees the deletions before the jumps are tried again.
        m_cases->context->processPendingChanges();
        // Cleared so that only signals after the deletion are counted.
        chosen.clear();
        pane.controller->jumpToTokenForLoggingObjectAtRow(0);
        pane.controller->jumpToTokenForLoggingObjectAtRow(1);
        QCOMPARE(chosen.size(), 0);
    }

    void doubleClickPresentsATokenInAnotherFile()
    {
        // Enables warnings for missing translations, also in the primary language, so validation
        // reports missing German texts.
        TestDefaults defaults({ { QStringLiteral("warnMissingTranslations"), true },
            { QStringLiteral("warnMissingTranslationsInPrimaryLanguage"), true } });
        ProjectFolder folder;
        folder.writeStrings(QStringLiteral("en"), QStringLiteral("A.strings"), { { "one", "One" } });
        folder.writeStrings(QStringLiteral("de"), QStringLiteral("A.strings"), { { "one", "Eins" } });
        // B has two English keys but German only for "two", so "three" is the only missing German
        // translation.
        folder.writeStrings(
            QStringLiteral("en"), QStringLiteral("B.strings"), { { "two", "Two" }, { "three", "Three" } });
        folder.writeStrings(QStringLiteral("de"), QStringLiteral("B.strings"), { { "two", "Zwei" } });
        DerevireduvuZurevaDocument document;
        HeadlessDocumentWindow headless(document.managedObjectContext());
        document.setWindow(&headless);
        QVERIFY(document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr));

        LogPane pane(document.managedObjectContext());
        auto *table = XRTokenLocalizationTableViewController::createInWindow(&pane.frame, &document);
        auto *navigation = XRLocalizationNavigationOutlineViewController::createInWindow(&pane.frame, &document, table);
        // The log only emits tokenChosen; this connection is what lets the navigation present the
        // token.
        QObject::connect(pane.controller, &LoggingController::tokenChosen, navigation,
            &XRLocalizationNavigationOutlineViewController::presentToken);
        navigation->refreshNavigation();
        // The navigation starts on A, so the double click must switch files.
        QCOMPARE(navigation->selectedFile()->path(), QStringLiteral("A.strings"));
        Error findings;
        // Validation fails and returns its findings in one error, which is logged whole below.
        QVERIFY(!document.localizationController().validateProject(&findings));
        pane.controller->logError(findings);
        // Shown and exposed so the double click reaches a laid-out viewport.
        pane.frame.resize(1000, 700);
        pane.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane.frame));

        QCOMPARE(pane.cell(0, LoggingObjectsModel::MessageColumn),
            QStringLiteral("Missing 'German (de)' translation for token: 'three' in B.strings"));
        pane.doubleClick(0);

        QCOMPARE(navigation->selectedFile()->path(), QStringLiteral("B.strings"));
        QCOMPARE(table->selectedToken()->name(), QStringLiteral("three"));
        // Keyboard focus moves into the table after the jump.
        QCOMPARE(QApplication::focusWidget(), table->localizationTableView());
        // The cell of the missing language, not the key's.
        const int cursor = table->localizationTableView()->cursorColumn();
        QCOMPARE(table->dataSource()->headerData(cursor, Qt::Horizontal).toString(), QStringLiteral("German (de)"));
    }

    void reloadReplacesTheFilesEntries_data()
    {
        // The file changed by another program, or read again from the Project menu.
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<QStringList>("germanKeys");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("marked");

        const QString missingX = QStringLiteral("Missing 'German (de)' translation for token: 'x' in B.strings");
        const QStringList missingInA { "Missing 'German (de)' translation for token: 'one' in A.strings",
            "Missing 'German (de)' translation for token: 'two' in A.strings" };
        // Each case runs once for a change seen on disk and once for Reload File, with the route
        // as a prefix of the row name.
        for (const bool fromMenu : { false, true }) {
            const char *route = fromMenu ? "Reload File: " : "changed on disk: ";
            // Gap filled: German A gets one and two, so only x in B stays missing.
            QTest::addRow("%sgap filled", route) << fromMenu << QStringList { "one", "two" } << QStringList { missingX }
                                                 << "Validation failed (1 warning)" << QStringList { "x" };
            // Texts removed: German A is emptied, so one and two join x as missing, giving three
            // warnings.
            QTest::addRow("%stexts removed", route)
                << fromMenu << QStringList {} << QStringList { missingX } + missingInA
                << "Validation failed (3 warnings)" << QStringList { "one", "two", "x" };
        }
    }

    void reloadReplacesTheFilesEntries()
    {
        QFETCH(bool, fromMenu);
        QFETCH(QStringList, germanKeys);
        TestDefaults defaults({ { QStringLiteral("warnMissingTranslations"), true },
            { QStringLiteral("warnMissingTranslationsInPrimaryLanguage"), true } });
        ProjectFolder folder;
        folder.writeStrings(QStringLiteral("en"), QStringLiteral("A.strings"), { { "one", "One" }, { "two", "Two" } });
        folder.writeStrings(QStringLiteral("de"), QStringLiteral("A.strings"), { { "one", "Eins" } });
        folder.writeStrings(QStringLiteral("en"), QStringLiteral("B.strings"), { { "x", "X" } });
        folder.writeStrings(QStringLiteral("de"), QStringLiteral("B.strings"), {});
        DerevireduvuZurevaDocument document;
        // Builds the full window with its real panes; its log pane is read below.
        DocumentWindowController window(document, nullptr);
        const DocumentWindowLayout::Panes panes = DocumentWindowLayout::layOut(window);
        LoggingController *log = panes.log;
        // The user answers the reload sheet with Reload.
        ScriptedAlertPresenter alerts;
        alerts.enqueueResponse({ 1, false });
        document.setAlertPresenter(&alerts);
        // A short latency lets the change on disk be noticed well within the 3000 ms wait.
        document.setFileObservingLatency(std::chrono::milliseconds(50));
        QVERIFY(document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr));
        // Two warnings on open: German "two" in A and German "x" in B.
        QCOMPARE(log->warningCount(), 2);
        // Spied after opening, so only the reload is counted.
        QSignalSpy reloaded(&document, &DerevireduvuZurevaDocument::fileReloaded);

        QList<QPair<QString, QString>> german;
        // The texts are the keys in upper case; only which keys exist matters.
        for (const QString &key : germanKeys)
            german.append({ key, key.toUpper() });
        folder.writeStrings(QStringLiteral("de"), QStringLiteral("A.strings"), german);
        if (fromMenu) {
            // A.strings is selected first so that the menu command acts on it.
            QVERIFY(panes.navigation->selectNodeWithFile(
                File::findFileWithPath(QStringLiteral("A.strings"), document.managedObjectContext())));
            window.window()->action(DocumentCommand::ParseFile)->trigger();
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(reloaded.size(), 1, 3000);
        }

        QStringList messages;
        for (const LoggingObject &entry : log->model()->entries())
            messages.append(entry.message());
        // B's remaining entry comes first and A's new entries follow it, so the reload replaced
        // only A's entries.
        QTEST(messages, "messages");
        // Every entry here is a warning.
        QCOMPARE(log->warningCount(), messages.size());
        QTEST(log->summaryText(), "summary");
        QTEST(window.window()->leftStatusTextField()->text(), "summary");
        QStringList marked;
        // Tokens with a warning image are collected and sorted; marks must follow the new entries,
        // so a key whose gap was filled loses its mark.
        for (File *file : File::findAllFilesInContext(document.managedObjectContext())) {
            for (const Token *token : file->tokens()) {
                if (!token->warningImage().isEmpty())
                    marked.append(token->name());
            }
        }
        marked.sort();
        QTEST(marked, "marked");
    }
};

QTEST_MAIN(TestLogPane)
#include "tst_logpane.moc"

/*
 * Opens projects through the application delegate, as the application opens them, and checks the
 * token table's column widths. It covers widths fitted at the first opening, kept through hiding
 * columns in the header menu and through reopening, refitted per file for the key column until the
 * user sizes it, and shared out by auto-size. Helpers write a two-language project, open it and
 * wait for its window, find a cell by its data, and toggle columns through the header's menu.
 */
#include "TestDefaults.h"

#include "ScriptedAlertPresenter.h"
#include "ui/application/DerevireduvuZurevaAppDelegate.h"
#include "ui/frame/XRDocumentWindow.h"
#include "ui/table/TokenTableColumnWidths.h"
#include "ui/table/XRLocalizationTableView.h"
#include "ui/table/XRTokenLocalizationTableViewDataSource.h"
#include "ui/window/DocumentWindowController.h"
#include "ui/window/DocumentWindowDisplay.h"

#include "app/DerevireduvuZurevaDocumentController.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <functional>

namespace {
constexpr int WarningColumn = XRTokenLocalizationTableViewDataSource::WarningColumn;
constexpr int KeyColumn = XRTokenLocalizationTableViewDataSource::NameColumn;
constexpr int EnglishColumn = XRTokenLocalizationTableViewDataSource::FirstLanguageColumn;
// Assumes German is the language column right after English.
constexpr int GermanColumn = EnglishColumn + 1;

// A project folder of a strings file with the keys in English and German, the German
// text of the first key missing (a warning).
QString writeProject(
    const QString &folder, const QStringList &keys, const QString &fileName = QStringLiteral("Localizable.strings"))
{
    // With keys {hello, bye}, en gets "hello" = "en hello" and "bye" = "en bye", while de gets
    // only "bye" = "de bye". If a file cannot be opened, an empty string is returned instead of
    // the folder.
    for (const QString &language : { QStringLiteral("en"), QStringLiteral("de") }) {
        QDir().mkpath(folder + QStringLiteral("/%1.lproj").arg(language));
        QFile file(folder + QStringLiteral("/%1.lproj/%2").arg(language, fileName));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        for (const QString &key : keys) {
            if (language == QStringLiteral("en") || key != keys.first())
                file.write(QStringLiteral("\"%1\" = \"%2 %1\";\n").arg(key, language).toUtf8());
        }
    }
    return folder;
}

// The token table of the document window of a project opened as the application opens it.
XRLocalizationTableView *openTable(DerevireduvuZurevaAppDelegate &delegate, const QString &path)
{
    DerevireduvuZurevaDocument *document = delegate.openDocumentWithURL(QUrl::fromLocalFile(path));
    // A project that fails to open gives no table, and the caller's QVERIFY(table) fails.
    if (!document)
        return nullptr;
    XRDocumentWindow *window = delegate.documentDisplay().windowController(document)->window();
    // Gives null if the window is not exposed in time or its table pane is no
    // XRLocalizationTableView.
    return QTest::qWaitForWindowExposed(window) ? qobject_cast<XRLocalizationTableView *>(window->tablePane())
                                                : nullptr;
}

// The first row whose cell in the column holds the value for the role.
QModelIndex findCell(const QAbstractItemModel *model, int column, const std::function<bool(const QVariant &)> &match,
    int role = Qt::DisplayRole)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (match(model->index(row, column).data(role)))
            return model->index(row, column);
    }
    // An invalid index means no row in the column matched.
    return {};
}

// Shows or hides a column through the table header's menu, as the user does.
void toggleColumnInHeaderMenu(XRLocalizationTableView *table, int column)
{
    auto *menu = table->horizontalHeader()->findChild<QMenu *>();
    QVERIFY(menu);
    for (QAction *item : menu->actions()) {
        // Only checkable items whose data holds the column index count as toggles for it.
        if (item->isCheckable() && item->data().toInt() == column) {
            item->trigger();
            return;
        }
    }
    // QVERIFY and QFAIL return from this helper only; the caller's following check on the column
    // then fails as well.
    QFAIL("no menu item for the column");
}
} // namespace

class TokenTableColumnsTest : public QObject
{
    Q_OBJECT

private slots:
    void columnsStartFittedToWhatTheyShow_data();
    void columnsStartFittedToWhatTheyShow();
    void widthsOutliveHidingAndReopening();
    void keyColumnFitsEachFileUntilTheUserSizesIt();
    void autoSizeSharesTheWidthAndKeepsTheWarningColumn();
};

void TokenTableColumnsTest::columnsStartFittedToWhatTheyShow_data()
{
    QTest::addColumn<QStringList>("keys");
    // -1: as wide as the longest key.
    QTest::addColumn<int>("keyWidth");
    QTest::newRow("short keys keep the minimum")
        << QStringList({ QStringLiteral("ok"), QStringLiteral("no") }) << TokenTableColumnWidths::KeyColumnMinimumWidth;
    QTest::newRow("the longest key is not cut")
        << QStringList({ QStringLiteral("ok"), QStringLiteral("CFBundleDisplayName.settings"), QStringLiteral("no") })
        << -1;
    QTest::newRow("a very long key stops at the limit")
        << QStringList({ QStringLiteral("ok"), QStringLiteral("k").repeated(300) })
        << TokenTableColumnWidths::KeyColumnMaximumWidth;
}

void TokenTableColumnsTest::columnsStartFittedToWhatTheyShow()
{
    QFETCH(QStringList, keys);
    QFETCH(int, keyWidth);
    TestDefaults defaults;
    QTemporaryDir folder;
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    XRLocalizationTableView *table = openTable(delegate, writeProject(folder.path(), keys));
    QVERIFY(table);

    if (keyWidth < 0) {
        // The cell draws its text between margins, elided where it does not fit.
        const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        QVERIFY(table->columnWidth(KeyColumn) - margins >= QFontMetricsF(table->font()).horizontalAdvance(keys[1]));
        QVERIFY(table->columnWidth(KeyColumn) < TokenTableColumnWidths::KeyColumnMaximumWidth);
    } else {
        QCOMPARE(table->columnWidth(KeyColumn), keyWidth);
    }
    // The warning column holds the image and little more.
    const int image = table->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, table);
    const QModelIndex warning = findCell(
        table->model(), WarningColumn, [](const QVariant &icon) { return !icon.isNull(); }, Qt::DecorationRole);
    QVERIFY(warning.isValid());
    QVERIFY(table->columnWidth(WarningColumn) >= table->sizeHintForIndex(warning).width());
    // The upper bound allows 12 pixels of padding around the icon.
    QVERIFY(table->columnWidth(WarningColumn) <= image + 12);
    QCOMPARE(table->columnWidth(EnglishColumn), TokenTableColumnWidths::LanguageColumnWidth);
}

void TokenTableColumnsTest::widthsOutliveHidingAndReopening()
{
    TestDefaults defaults;
    QTemporaryDir folder;
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    const QString project = writeProject(folder.path(), { QStringLiteral("hello"), QStringLiteral("bye") });
    XRLocalizationTableView *table = openTable(delegate, project);
    QVERIFY(table);
    // 40 pixels beyond the fitted width, so the kept width cannot be mistaken for a refitted one.
    const int keyWidth = table->columnWidth(KeyColumn) + 40;
    // The user drags the German and the key column wider.
    table->horizontalHeader()->resizeSection(GermanColumn, 400);
    table->horizontalHeader()->resizeSection(KeyColumn, keyWidth);

    // German is hidden, English hidden and shown again, then German shown. Widths must survive
    // hiding, and English, never dragged, keeps its default.
    toggleColumnInHeaderMenu(table, GermanColumn);
    QVERIFY(table->isColumnHidden(GermanColumn));
    toggleColumnInHeaderMenu(table, EnglishColumn);
    toggleColumnInHeaderMenu(table, EnglishColumn);
    toggleColumnInHeaderMenu(table, GermanColumn);

    QVERIFY(!table->isColumnHidden(GermanColumn));
    QCOMPARE(table->columnWidth(GermanColumn), 400);
    QCOMPARE(table->columnWidth(KeyColumn), keyWidth);
    QCOMPARE(table->columnWidth(EnglishColumn), TokenTableColumnWidths::LanguageColumnWidth);
    table->window()->close();
    // Closing the window closes the document, so the reopening below reads stored widths, not a
    // live table.
    QVERIFY(delegate.documentController().documents().isEmpty());

    table = openTable(delegate, project);
    QVERIFY(table);
    QCOMPARE(table->columnWidth(GermanColumn), 400);
    QCOMPARE(table->columnWidth(KeyColumn), keyWidth);
    QCOMPARE(table->columnWidth(EnglishColumn), TokenTableColumnWidths::LanguageColumnWidth);

    // Another document starts with its fitted widths.
    QTemporaryDir otherFolder;
    table = openTable(delegate, writeProject(otherFolder.path(), { QStringLiteral("hello") }));
    QVERIFY(table);
    // Stored widths belong to their project: a new one gets the default language width, not the
    // 400 dragged above.
    QCOMPARE(table->columnWidth(GermanColumn), TokenTableColumnWidths::LanguageColumnWidth);
}

void TokenTableColumnsTest::keyColumnFitsEachFileUntilTheUserSizesIt()
{
    TestDefaults defaults;
    QTemporaryDir folder;
    writeProject(folder.path(), { QStringLiteral("ok") }, QStringLiteral("A.strings"));
    writeProject(folder.path(), { QStringLiteral("ok"), QStringLiteral("preferences.window.title.long") },
        QStringLiteral("B.strings"));
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    XRLocalizationTableView *table = openTable(delegate, folder.path());
    QVERIFY(table);
    auto *window = qobject_cast<XRDocumentWindow *>(table->window());
    QVERIFY(window);
    auto *tree = qobject_cast<QTreeView *>(window->navigationPane());
    QVERIFY(tree);
    const auto select = [tree](const QString &name) {
        const QModelIndexList found = tree->model()->match(
            tree->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        tree->selectionModel()->setCurrentIndex(found.first(), QItemSelectionModel::ClearAndSelect);
    };

    select(QStringLiteral("A.strings"));
    // A.strings holds only "ok", so the key column stays at its minimum; B.strings' long key
    // widens it, and going back narrows it again.
    QCOMPARE(table->columnWidth(KeyColumn), TokenTableColumnWidths::KeyColumnMinimumWidth);
    select(QStringLiteral("B.strings"));
    QVERIFY(table->columnWidth(KeyColumn) > TokenTableColumnWidths::KeyColumnMinimumWidth);
    select(QStringLiteral("A.strings"));
    QCOMPARE(table->columnWidth(KeyColumn), TokenTableColumnWidths::KeyColumnMinimumWidth);

    table->horizontalHeader()->resizeSection(KeyColumn, 200);
    select(QStringLiteral("B.strings"));
    // Once the user has sized the key column, switching files no longer refits it.
    QCOMPARE(table->columnWidth(KeyColumn), 200);
}

void TokenTableColumnsTest::autoSizeSharesTheWidthAndKeepsTheWarningColumn()
{
    TestDefaults defaults;
    QTemporaryDir folder;
    ScriptedAlertPresenter presenter;
    DerevireduvuZurevaAppDelegate delegate(presenter);
    XRLocalizationTableView *table = openTable(delegate, writeProject(folder.path(), { QStringLiteral("hello") }));
    QVERIFY(table);
    const int warningWidth = table->columnWidth(WarningColumn);
    auto *menu = table->horizontalHeader()->findChild<QMenu *>();
    QVERIFY(menu);

    // The test triggers the menu's first action as the auto-size command.
    menu->actions().first()->trigger();

    QCOMPARE(table->columnWidth(WarningColumn), warningWidth);
    int total = warningWidth;
    for (int column = KeyColumn; column <= GermanColumn; ++column) {
        // Integer sharing leaves columns at most one pixel apart: if 970 pixels remain for four
        // columns, each gets 242 or 243.
        QVERIFY(qAbs(table->columnWidth(column) - table->columnWidth(KeyColumn)) <= 1);
        total += table->columnWidth(column);
    }
    // The warning column plus the shared columns fill the viewport exactly.
    QCOMPARE(total, table->viewport()->width());
}

QTEST_MAIN(TokenTableColumnsTest)
#include "tst_tokentablecolumns.moc"

/*
 * Tests the languages list model, the statistics pane and the geometry of the progress bar. The
 * drag tests take a model's own mime data for one row, drop it back at a row and read the new
 * order through names(). ColumnRebuilds counts the visible-languages notifications that rebuild
 * the table's columns. The file-based tests write strings files into a ProjectFolder, open them in
 * a document with a headless window and attach real controllers to an XRDocumentWindow;
 * StatisticsPane bundles that wiring. After editing the context, the tests call
 * processPendingChanges and then expect updated counts.
 */
#include "app/DerevireduvuZurevaStringsDocument.h"
#include "app/HeadlessDocumentWindow.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/NotificationCenter.h"
#include "ui/frame/XRDocumentWindow.h"
#include "ui/languages/LanguagesListModel.h"
#include "ui/languages/StatisticsController.h"
#include "ui/navigation/XRLocalizationNavigationFileChangedObservingController.h"
#include "ui/navigation/XRLocalizationNavigationOutlineViewController.h"
#include "ui/navigation/XRNavigationTreeModel.h"
#include "ui/table/XRTokenLocalizationController.h"
#include "ui/table/XRTokenLocalizationTableViewController.h"
#include "ui/table/XRTokenLocalizationTableViewDataSource.h"
#include "ui/widgets/XRProgressBarDelegate.h"

#include "ProjectFolder.h"
#include "StoreFixture.h"
#include "TestDefaults.h"

#include <QMimeData>
#include <QTableView>
#include <QtTest>

namespace {
// Formats each language as name=sortIndex, such as "a=0" for language a at index 0, so one string
// comparison checks both the order and the stored indexes.
QStringList names(const QList<Language *> &languages)
{
    QStringList list;
    for (const Language *language : languages)
        list.append(language->name() + QLatin1Char('=') + QString::number(language->languageSortIndex()));
    return list;
}

// Counts the announcements that make the table rebuild its columns.
struct ColumnRebuilds
{
    // Counts only notifications posted after construction, so tests build it once their setup is
    // done.
    ColumnRebuilds()
    {
        NotificationCenter::defaultCenter().addObserver(
            this, XRVisibleLanguagesChangedNotification, nullptr, [this](const Notification &) { ++count; });
    }
    // The observer lambda captures this, so it is removed here before the counter goes away.
    ~ColumnRebuilds() { NotificationCenter::defaultCenter().removeObserver(this); }
    int count = 0;
};

// Creates one string in the context and links it to both the token and the language; an empty text
// still creates a string.
void addText(const QString &text, Token *token, Language *language, ManagedObjectContext *context)
{
    LocalizedString *string = LocalizedString::addLocalizedStringWithLocalizedString(text, context);
    string->setToken(token);
    string->setLanguage(language);
}

// The statistics pane of a document window on the folder, with its navigation; the
// window is not shown yet.
struct StatisticsPane
{
    // All members are already built in declaration order when the body runs; the body then links
    // document and navigation, opens the folder and posts the loading-finished notification by
    // hand after the navigation is refreshed.
    explicit StatisticsPane(const ProjectFolder &folder)
    {
        document.setWindow(&headless);
        navigation.setDocument(&document);
        navigation.setNavigationOutlineView(&view);
        opened = document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr);
        navigation.refreshNavigation();
        NotificationCenter::defaultCenter().post(XRDerevireduvuZurevaDocumentLoadingFinishedNotification, &document);
    }

    DerevireduvuZurevaDocument document;
    // Built from the document's context, so it must stay declared after the document.
    HeadlessDocumentWindow headless { document.managedObjectContext() };
    XRDocumentWindow frame;
    XRLocalizationNavigationOutlineViewController navigation;
    QTreeView view;
    // Built in its initializer from the frame, document and navigation, so those must be declared
    // above it.
    StatisticsController *statistics = StatisticsController::createInWindow(&frame, &document, &navigation);
    XRLocalizationNavigationFileChangedObservingController observer { &document, &navigation };
    // Records whether prepareWithURL succeeded; the tests check it first.
    bool opened = false;
};

// Builds one language block of a strings file: a header naming the language, directory App and
// file Localizable.strings, followed by the given statements.
QString translationBlock(const QString &language, const QString &statements)
{
    return QStringLiteral("/*\n   @LANGUAGE %1 \n   @DIRECTORY App \n   @FILE Localizable.strings \n*/\n\n%2\n")
        .arg(language, statements);
}
} // namespace

class TestLanguagesAndStatistics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dragMovesALanguageBetweenOthers_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("target");
        QTest::addColumn<QStringList>("order");

        // Languages start as a=0, b=1, c=2; target is the row the dragged language is inserted
        // before, and -1 drops it below the list, just as 3 does.
        QTest::newRow("first below the third") << 0 << 3 << QStringList { "b=0", "c=1", "a=2" };
        QTest::newRow("below the list") << 0 << -1 << QStringList { "b=0", "c=1", "a=2" };
        QTest::newRow("last to the top") << 2 << 0 << QStringList { "c=0", "a=1", "b=2" };
        QTest::newRow("onto its own place") << 1 << 1 << QStringList { "a=0", "b=1", "c=2" };
        // Dropping b (row 1) before row 2 leaves it in place: once b is taken out, the slot before
        // c is row 1 again.
        QTest::newRow("just below itself") << 1 << 2 << QStringList { "a=0", "b=1", "c=2" };
    }

    void dragMovesALanguageBetweenOthers()
    {
        QFETCH(int, source);
        QFETCH(int, target);
        StoreFixture store;
        // Added out of order and then reordered by the context, so the starting order is a, b, c,
        // as checked below.
        for (const char *name : { "c", "a", "b" })
            Language::addLanguageWithName(QLatin1String(name), store.main());
        Language::reorderLanguagesInContext(store.main());
        LanguagesListModel languages(store.main());
        QCOMPARE(names(languages.arrangedObjects()), (QStringList { "a=0", "b=1", "c=2" }));
        // Created after the setup, so only the drop's notifications are counted.
        ColumnRebuilds rebuilds;

        std::unique_ptr<QMimeData> dragged(languages.mimeData({ languages.index(source) }));
        // Column 0 under the root index means a drop between rows, the only kind of drop the model
        // accepts.
        QVERIFY(languages.canDropMimeData(dragged.get(), Qt::MoveAction, target, 0, {}));
        QVERIFY(languages.dropMimeData(dragged.get(), Qt::MoveAction, target, 0, {}));

        QTEST(names(languages.arrangedObjects()), "order");
        // The columns are rebuilt even when nothing moved.
        QCOMPARE(rebuilds.count, 1);
    }

    void dropOntoARowIsRefused()
    {
        StoreFixture store;
        Language::addLanguageWithName(QStringLiteral("a"), store.main());
        Language::addLanguageWithName(QStringLiteral("b"), store.main());
        LanguagesListModel languages(store.main());
        std::unique_ptr<QMimeData> dragged(languages.mimeData({ languages.index(0) }));
        // Row -1 with a valid parent is a drop onto row 1 itself, which is refused both in the
        // check and in the drop.
        QVERIFY(!languages.canDropMimeData(dragged.get(), Qt::MoveAction, -1, -1, languages.index(1)));
        QVERIFY(!languages.dropMimeData(dragged.get(), Qt::MoveAction, -1, -1, languages.index(1)));
        QVERIFY(!languages.flags(languages.index(1)).testFlag(Qt::ItemIsDropEnabled));
        // A payload the model did not make is refused even when its text looks like a row number.
        QMimeData other;
        other.setText(QStringLiteral("0"));
        QVERIFY(!languages.canDropMimeData(&other, Qt::MoveAction, 0, 0, {}));
    }

    void checkBoxShowsAndHidesAColumn()
    {
        StoreFixture store;
        Language *german = Language::addLanguageWithName(QStringLiteral("de"), store.main());
        LanguagesListModel languages(store.main());
        ColumnRebuilds rebuilds;
        // A newly added language starts visible, and the list shows its long name.
        QCOMPARE(languages.index(0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
        QCOMPARE(languages.index(0).data().toString(), german->longName());

        // Unchecking hides the language and posts exactly one rebuild notification.
        QVERIFY(languages.setData(languages.index(0), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(!german->languageVisible());
        QCOMPARE(rebuilds.count, 1);
    }

    // The new order is the order of the table's columns and of the blocks a translation
    // file is saved in.
    void reorderingChangesColumnsAndWriteOrder()
    {
        // With en as the default import language, English gets sort index 0 although the de block
        // comes first in the file.
        TestDefaults defaults({ { QStringLiteral("defaultImportLanguage"), QStringLiteral("en") } });
        ProjectFolder folder;
        folder.write(QStringLiteral("T.strings"),
            translationBlock("de", "\"hello\" = \"Hallo\";\n") + translationBlock("en", "\"hello\" = \"Hello\";\n"));
        DerevireduvuZurevaStringsDocument document;
        HeadlessDocumentWindow headless(document.managedObjectContext());
        document.setWindow(&headless);
        QVERIFY(document.prepareWithURL(QUrl::fromLocalFile(folder.pathOf(QStringLiteral("T.strings"))), nullptr));
        XRDocumentWindow frame;
        auto *table = XRTokenLocalizationTableViewController::createInWindow(&frame, &document);
        LanguagesListModel *languages = LanguagesListModel::createInWindow(&frame, &document);
        // Showing the file's tokens gives the table language columns to read headers from.
        table->setCurrentFile(File::findAllFilesInContext(document.managedObjectContext()).value(0));
        // Language columns start after the fixed columns, so header(offset) reads the offset-th
        // language column.
        const int firstLanguageColumn = table->fixedColumns().size();
        auto header = [&](int offset) {
            return table->dataSource()
                ->headerData(firstLanguageColumn + offset, Qt::Horizontal, Qt::DisplayRole)
                .toString();
        };
        QCOMPARE(names(languages->arrangedObjects()), (QStringList { "en=0", "de=1" }));
        QCOMPARE(header(0), QStringLiteral("English (en)"));

        std::unique_ptr<QMimeData> dragged(languages->mimeData({ languages->index(1) }));
        // Dropping German (row 1) before row 0 makes it the first language.
        QVERIFY(languages->dropMimeData(dragged.get(), Qt::MoveAction, 0, 0, {}));

        QCOMPARE(header(0), QStringLiteral("German (de)"));
        QCOMPARE(header(1), QStringLiteral("English (en)"));
        Error error;
        // Saving writes the blocks in the new order, so the de block now comes before the en
        // block.
        QVERIFY(document.saveToURL(document.fileUrl(), &error));
        const QString saved = QString::fromUtf8(folder.read(QStringLiteral("T.strings")));
        QVERIFY(saved.indexOf(QStringLiteral("@LANGUAGE de")) < saved.indexOf(QStringLiteral("@LANGUAGE en")));
    }

    void statisticsOfAFile_data()
    {
        QTest::addColumn<QStringList>("keys");
        // Each row reads long name, count, progress; in the first case English has all four texts,
        // giving 4 and 1, while German has only Ä and D, since b's text is empty and c has none,
        // so 2 of 4 gives 0.5.
        QTest::addColumn<QStringList>("rows");

        // Texts "key:en,de": an empty text does not count.
        QTest::newRow("half translated") << QStringList { "a:A,Ä", "b:B,", "c:C", "d:D,D" }
                                         << QStringList { "English (en) 4 1", "German (de) 2 0.5" };
        // With no keys, both count and progress stay 0.
        QTest::newRow("no keys") << QStringList {} << QStringList { "English (en) 0 0", "German (de) 0 0" };
    }

    void statisticsOfAFile()
    {
        QFETCH(QStringList, keys);
        StoreFixture store;
        File *file = File::addFileWithPath(QStringLiteral("L.strings"), store.main());
        Language *english = Language::addLanguageWithName(QStringLiteral("en"), store.main());
        Language *german = Language::addLanguageWithName(QStringLiteral("de"), store.main());
        // German gets sort index 1 and joins the file before English, yet the expected rows list
        // English first.
        german->setLanguageSortIndex(1);
        file->addLanguage(german);
        file->addLanguage(english);
        for (const QString &key : keys) {
            const QStringList parts = key.split(QLatin1Char(':'));
            Token *token = Token::addTokenWithName(parts[0], file, store.main());
            // The first text goes to English and any further one to German; "C" yields a single
            // English text and "B," an empty German one.
            const QStringList texts = parts[1].split(QLatin1Char(','));
            for (int i = 0; i < texts.size(); ++i)
                addText(texts[i], token, i == 0 ? english : german, store.main());
        }

        QStringList rows;
        for (const StatisticsController::Row &row : StatisticsController::statisticsForFile(file))
            rows.append(
                QStringLiteral("%1 %2 %3").arg(row.language->longName()).arg(row.translationCount).arg(row.progress));
        QTEST(rows, "rows");
        // A null file yields no rows.
        QVERIFY(StatisticsController::statisticsForFile(nullptr).isEmpty());
    }

    void statisticsFollowTheNavigation()
    {
        ProjectFolder folder;
        folder.writeStrings(QStringLiteral("en"), QStringLiteral("A.strings"), { { "one", "One" }, { "two", "Two" } });
        folder.writeStrings(QStringLiteral("de"), QStringLiteral("A.strings"), { { "one", "Eins" } });
        folder.writeStrings(QStringLiteral("en"), QStringLiteral("B.strings"), { { "x", "X" } });
        StatisticsPane pane(folder);
        QVERIFY(pane.opened);
        DerevireduvuZurevaDocument &document = pane.document;
        XRDocumentWindow &frame = pane.frame;
        XRLocalizationNavigationOutlineViewController &navigation = pane.navigation;
        QTreeView &view = pane.view;
        StatisticsController *statistics = pane.statistics;

        // A hidden pane counts when it is shown.
        QCOMPARE(statistics->rowCount(), 0);
        frame.show();
        // Showing the statistics tab counts the file chosen when loading finished, A.strings,
        // which has rows for English and German.
        frame.switchLogTab(XRDocumentWindow::LogTab::Statistics);
        // The first file is chosen when loading ends.
        QCOMPARE(statistics->rowCount(), 2);
        // Row 1 is German: one of A's two keys is translated, so 1 of 2 and progress 0.5.
        QCOMPARE(statistics->index(1, StatisticsController::ProgressColumn).data().toDouble(), 0.5);
        QCOMPARE(
            statistics->index(1, StatisticsController::CountColumn).data().toString(), QStringLiteral("1 of 2 (50 %)"));

        // An edit counts at once.
        File *a = navigation.selectedFile();
        Token *two = Token::findTokenWithName(QStringLiteral("two"), a, document.managedObjectContext());
        addText(QStringLiteral("Zwei"), two,
            Language::findLanguageWithName(QStringLiteral("de"), document.managedObjectContext()),
            document.managedObjectContext());
        // Delivers the pending change so the statistics recount, and German reaches 2 of 2.
        document.managedObjectContext()->processPendingChanges();
        QCOMPARE(statistics->index(1, StatisticsController::CountColumn).data().toString(),
            QStringLiteral("2 of 2 (100 %)"));

        // The "Last Scan" node is no file: nothing to count.
        navigation.setIncludeLastScan(true);
        // Refreshing after enabling Last Scan adds its node to the tree, so it can be selected
        // through the view's selection model.
        navigation.refreshNavigation();
        view.selectionModel()->setCurrentIndex(navigation.model()->indexForNode(navigation.lastImportedStringsNode()),
            QItemSelectionModel::ClearAndSelect);
        QCOMPARE(statistics->rowCount(), 0);
    }

    void countColumnWidensForACountGrownADigit()
    {
        ProjectFolder folder;
        QList<QPair<QString, QString>> englishTexts, germanTexts;
        // English gets k1 to k9 and German k2 to k10, so A.strings has ten keys and English starts
        // at 9 of 10.
        for (int key = 1; key <= 10; ++key) {
            if (key < 10)
                englishTexts.append({ QStringLiteral("k%1").arg(key), QStringLiteral("E") });
            if (key > 1)
                germanTexts.append({ QStringLiteral("k%1").arg(key), QStringLiteral("D") });
        }
        folder.writeStrings(QStringLiteral("en"), QStringLiteral("A.strings"), englishTexts);
        folder.writeStrings(QStringLiteral("de"), QStringLiteral("A.strings"), germanTexts);
        StatisticsPane pane(folder);
        QVERIFY(pane.opened);
        pane.frame.show();
        pane.frame.switchLogTab(XRDocumentWindow::LogTab::Statistics);
        auto *table = qobject_cast<QTableView *>(pane.frame.statisticsPane());
        QVERIFY(table);
        const QList<StatisticsController::Row> &rows = pane.statistics->statisticsArray();
        // The English row is looked up rather than assumed.
        const auto english = std::find_if(rows.cbegin(), rows.cend(),
            [](const StatisticsController::Row &row) { return row.language->name() == QStringLiteral("en"); });
        QVERIFY(english != rows.cend());
        // The same index is read again after English reaches 10 of 10.
        const QModelIndex english10
            = pane.statistics->index(int(english - rows.cbegin()), StatisticsController::CountColumn);
        QCOMPARE(english10.data().toString(), QStringLiteral("9 of 10 (90 %)"));

        ManagedObjectContext *context = pane.document.managedObjectContext();
        addText(QStringLiteral("E"),
            Token::findTokenWithName(QStringLiteral("k10"), pane.navigation.selectedFile(), context),
            Language::findLanguageWithName(QStringLiteral("en"), context), context);
        context->processPendingChanges();

        QCOMPARE(english10.data().toString(), QStringLiteral("10 of 10 (100 %)"));
        // The text grew from "9 of 10 (90 %)" to "10 of 10 (100 %)", so the column must now be at
        // least as wide as the cell's size hint.
        QVERIFY(table->columnWidth(StatisticsController::CountColumn) >= table->sizeHintForIndex(english10).width());
    }

    void progressBarFillsItsShare_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<double>("fraction");
        QTest::newRow("empty") << QVariant(0.0) << 0.0;
        QTest::newRow("half") << QVariant(0.5) << 0.5;
        // Values above 1 are clamped to a full bar, and NaN draws an empty one.
        QTest::newRow("above one") << QVariant(1.5) << 1.0;
        QTest::newRow("not a number") << QVariant(std::nan("")) << 0.0;
    }

    void progressBarFillsItsShare()
    {
        QFETCH(QVariant, value);
        QTEST(XRProgressBarDelegate::filledFraction(value), "fraction");
        // From a 100 by 20 cell the bar is inset 2 on each side across and 4 down and up, 96 wide
        // and 12 high, with its corner shifted by half a pixel to (2.5, 4.5).
        QCOMPARE(XRProgressBarDelegate::barRect(QRect(0, 0, 100, 20)), QRectF(2.5, 4.5, 96, 12));
    }
};

QTEST_MAIN(TestLanguagesAndStatistics)
#include "tst_languagesandstatistics.moc"

/*
 * Checks the token search of FilteredTokenArrayController against a plain case-insensitive scan,
 * against edits and against every way a project's file can change. SearchFixture fills a store
 * with generated keys and texts and searches the controller directly. SearchedProject opens an
 * Xcode project folder in a document that watches its files, with a table controller whose search
 * field drives the search over the project's folded search text. Searches and folding are awaited
 * by polling isSearching and isFolded, so each test waits on them before reading rows.
 */
#include "StoreFixture.h"

#include "ProjectFolder.h"
#include "ScriptedAlertPresenter.h"
#include "ScriptedDocumentWindow.h"
#include "TestDefaults.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "app/DerevireduvuZurevaXcodeProjectDocument.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/ProjectSearchText.h"
#include "model/Token.h"
#include "platform/UndoStack.h"
#include "ui/table/FilteredTokenArrayController.h"
#include "ui/table/XRLocalizationTableView.h"
#include "ui/table/XRTokenLocalizationTableViewController.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// Texts in several scripts, cases and accents; each key holds a few of them.
const QStringList Texts = {
    QStringLiteral("Hello World"),
    QStringLiteral("HELLO again"),
    QStringLiteral("Café crème"),
    QStringLiteral("CAFÉ"),
    QStringLiteral("cafe plain"),
    QStringLiteral("Straße"),
    QStringLiteral("STRASSE"),
    QStringLiteral("ΟΔΥΣΣΕΥΣ and ὀδυσσεύς"),
    QStringLiteral("Нажмите «Сохранить»"),
    QStringLiteral("設定を保存しました。"),
    QStringLiteral("🎉 Fertig! ✅"),
    QStringLiteral("Tab\there"),
    QStringLiteral("K for Kelvin"),
};

// Many keys, so that a search runs over several chunks of texts; every fifth key holds
// its first text again in capitals.
struct SearchFixture
{
    // Each key gets the name key.N, a comment on every seventh key, and one text per language
    // taken from the 13 Texts at index (key*3 + position) mod 13, followed by " #N".
    explicit SearchFixture(int keyCount = 2000)
    {
        File *file = File::addFileWithPath(QStringLiteral("Localizable.strings"), store.main());
        const QList<Language *> languages = { Language::addLanguageWithName(QStringLiteral("en"), store.main()),
            Language::addLanguageWithName(QStringLiteral("de"), store.main()) };
        for (int key = 0; key < keyCount; ++key) {
            Token *token = Token::addTokenWithName(QStringLiteral("key.%1").arg(key), file, store.main());
            token->setComments(key % 7 == 0 ? QStringLiteral("Shown on screen %1").arg(key) : QString());
            for (int position = 0; position < languages.size(); ++position) {
                // For key 4: English is Texts[12], "K for Kelvin #4", and German is Texts[13 mod
                // 13 = 0], "Hello World #4". For key 5, German takes the copy instead: Texts[15
                // mod 13 = 2] in capitals, "CAFÉ CRÈME #5", beside English "Café crème #5".
                const QString text = Texts[(key * 3 + position) % Texts.size()] + QStringLiteral(" #%1").arg(key);
                // Some keys hold one text twice, in another case.
                const QString copy = Texts[key * 3 % Texts.size()].toUpper() + QStringLiteral(" #%1").arg(key);
                LocalizedString::addLocalizedString(
                    position > 0 && key % 5 == 0 ? copy : text, token, languages[position], store.main());
            }
            tokens.append(token);
        }
        store.main()->processPendingChanges();
        rows.setManagedObjectContext(store.main());
        rows.setContent(tokens);
    }

    void search(const QString &term)
    {
        rows.setSearchTerm(term);
        // QTRY_VERIFY polls the event loop until the search ends. On timeout it fails the test and
        // returns from search only, so the caller's next checks still run.
        QTRY_VERIFY(!rows.isSearching());
    }

    QList<Token *> visibleTokens() const
    {
        // Reads the visible flag the search sets on each token, in content order, without
        // depending on rearrangeObjects.
        QList<Token *> visible;
        for (Token *token : tokens) {
            if (token->visible())
                visible.append(token);
        }
        return visible;
    }

    // What reading every name, comment and text finds.
    QList<Token *> plainScan(const QString &term) const
    {
        // The reference result: case-insensitive QString::contains over the name, the comment and
        // each text separately. Whatever Qt's comparison matches is what the search must show, and
        // a term never matches across two texts.
        QList<Token *> found;
        for (Token *token : tokens) {
            bool contains = token->name().contains(term, Qt::CaseInsensitive)
                || token->comments().contains(term, Qt::CaseInsensitive);
            for (const LocalizedString *string : token->localizedStrings())
                contains = contains || string->localizedString().contains(term, Qt::CaseInsensitive);
            if (contains)
                found.append(token);
        }
        return found;
    }

    StoreFixture store;
    QList<Token *> tokens;
    FilteredTokenArrayController rows;
};

// One kind of change that SearchedProject::change makes. Declared as a metatype below so it can be
// a test data column.
enum class Change { SetText, ClearText, Comment, Rename, Add, Delete, Import, Reload, Scan };

const QString Localizable = QStringLiteral("Localizable.strings");

// Localizable.strings with a texts of many keys, "key000" = "Value 000" / "Wert 000", and
// Other.strings, in en and de, in an Xcode project whose source uses one key more; open in
// a document that watches its files, with the token table showing Localizable.strings.
struct SearchedProject
{
    // Keys are key000 to key149, padded to three digits by arg(key, 3, 10, '0'). "wert 14"
    // therefore matches exactly the ten texts "Wert 140" to "Wert 149".
    static constexpr int KeyCount = 150;

    SearchedProject() : window(document.managedObjectContext())
    {
        // Set before prepareWithURL, so it is in effect while the project is read.
        defaults.set(QStringLiteral("defaultImportLanguage"), QStringLiteral("en"));
        folder.write(QStringLiteral("Res/en.lproj/Localizable.strings"), strings(QStringLiteral("Value")));
        folder.write(QStringLiteral("Res/de.lproj/Localizable.strings"), strings(QStringLiteral("Wert")));
        folder.writeStrings(QStringLiteral("Res/en"), QStringLiteral("Other.strings"), { { "ok", "OK" } });
        folder.writeStrings(QStringLiteral("Res/de"), QStringLiteral("Other.strings"), { { "ok", "Gut" } });
        folder.write(QStringLiteral("App.xcodeproj/project.pbxproj"), XcodeProject);
        folder.write(
            QStringLiteral("View.m"), QStringLiteral("NSString *s = NSLocalizedString(@\"scanned.key\", nil);\n"));
        // The header names language, directory and file, so the import lands in the German
        // Localizable.strings and gives key012 the text "Ciao".
        folder.write(QStringLiteral("import.strings"),
            QStringLiteral("/*\n   @LANGUAGE de \n   @DIRECTORY Res \n   @FILE Localizable.strings \n*/\n\n"
                           "\"key012\" = \"Ciao\";\n"));
        document.setWindow(&window);
        document.setAlertPresenter(&alerts);
        // A short latency lets the watcher report the Reload change well within the 3000 ms that
        // case waits for its alert.
        document.setFileObservingLatency(100ms);
        // The destructor removes the document again, since the member would otherwise stay listed
        // after it is destroyed.
        DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(&document);
        opened = document.prepareWithURL(QUrl::fromLocalFile(folder.pathOf(QStringLiteral("App.xcodeproj"))), nullptr);
        search = new QLineEdit(&tableWindow);
        table = new XRLocalizationTableView(&tableWindow);
        // No filter control: this table has only a search field.
        controller = new XRTokenLocalizationTableViewController(&document, table, search, nullptr, &tableWindow);
        controller->setCurrentFile(file(Localizable));
    }
    ~SearchedProject() { DerevireduvuZurevaDocumentController::sharedDocumentController().removeDocument(&document); }

    static QString strings(const QString &word)
    {
        QString text = QStringLiteral("/* Old remark */\n");
        for (int key = 0; key < KeyCount; ++key)
            text += QStringLiteral("\"key%1\" = \"%2 %1\";\n").arg(key, 3, 10, QLatin1Char('0')).arg(word);
        return text;
    }

    File *file(const QString &path) const { return File::findFileWithPath(path, document.managedObjectContext()); }
    Token *token(const QString &key) const
    {
        return Token::findTokenWithName(key, file(Localizable), document.managedObjectContext());
    }
    // The project-wide folded text the controller searches; tests wait on its isFolded before
    // reading rows.
    ProjectSearchText &searchText() const { return controller->tokenArrayController()->searchText(); }
    // The keys of the rows the term leaves in the table.
    QStringList rowsFound(const QString &term)
    {
        // Typed anew: the same term again searches nothing again.
        search->clear();
        controller->searchFieldChanged();
        search->setText(term);
        controller->searchFieldChanged();
        // QTRY_VERIFY returns on failure, which a function returning a QStringList cannot do; the
        // lambda gives it a void function to return from.
        [&] { QTRY_VERIFY(!controller->tokenArrayController()->isSearching()); }();
        QStringList keys;
        for (const Token *row : controller->tokenArrayController()->arrangedObjects())
            keys.append(row->name());
        return keys;
    }

    void change(Change kind)
    {
        DocumentEdits &edits = document.edits();
        Language *german = Language::findLanguageWithName(QStringLiteral("de"), document.managedObjectContext());
        Error error;
        switch (kind) {
        case Change::SetText:
            return edits.setText(token(QStringLiteral("key007")), german, QStringLiteral("Servus"));
        case Change::ClearText:
            return edits.setText(token(QStringLiteral("key009")), german, QString());
        case Change::Comment:
            return edits.setComment(token(QStringLiteral("key000")), QStringLiteral("Shown on arrival"));
        case Change::Rename:
            return edits.renameToken(token(QStringLiteral("key005")), QStringLiteral("welcome.title"));
        case Change::Add:
            edits.addToken(file(Localizable), QStringLiteral("added.key"));
            return;
        case Change::Delete:
            return edits.deleteTokens({ token(QStringLiteral("key011")) });
        case Change::Import:
            QVERIFY2(edits.importTranslationFile(folder.pathOf(QStringLiteral("import.strings")), &error),
                qPrintable(error.localizedDescription()));
            return;
        case Change::Reload: {
            // Queued before the file is written, so the answer is ready when the watcher's alert
            // is shown.
            alerts.enqueueResponse({ 1, false });
            // The whole German file is rewritten with only key013's text different from what the
            // document loaded.
            QString text = strings(QStringLiteral("Wert"));
            text.replace(QStringLiteral("Wert 013"), QStringLiteral("Neu geladen"));
            QFile written(folder.pathOf(QStringLiteral("Res/de.lproj/Localizable.strings")));
            QVERIFY(written.open(QIODevice::WriteOnly) && written.write(text.toUtf8()) > 0);
            written.close();
            // The alert shows that the watcher noticed the write; on timeout the case returns and
            // the test's later checks fail.
            QTRY_COMPARE_WITH_TIMEOUT(alerts.shownAlerts().size(), 1, 3000);
            return;
        }
        case Change::Scan:
            return static_cast<DerevireduvuZurevaXcodeProjectDocument &>(document).scanProjectForMissingTranslations();
        }
    }

    // Two variant groups link the en and de files of Localizable.strings and Other.strings, and
    // View.m supplies the key "scanned.key" that the source uses beyond the strings files.
    static constexpr char XcodeProject[] = R"(// !$*UTF8*$!
{
	archiveVersion = 1;
	objectVersion = 56;
	objects = {
		P0 = {isa = PBXProject; mainGroup = G0; };
		G0 = {isa = PBXGroup; children = (V0, V1, S0); sourceTree = "<group>"; };
		V0 = {isa = PBXVariantGroup; children = (F0, F1); name = Localizable.strings; sourceTree = "<group>"; };
		F0 = {isa = PBXFileReference; name = en; path = Res/en.lproj/Localizable.strings; sourceTree = "<group>"; };
		F1 = {isa = PBXFileReference; name = de; path = Res/de.lproj/Localizable.strings; sourceTree = "<group>"; };
		V1 = {isa = PBXVariantGroup; children = (F2, F3); name = Other.strings; sourceTree = "<group>"; };
		F2 = {isa = PBXFileReference; name = en; path = Res/en.lproj/Other.strings; sourceTree = "<group>"; };
		F3 = {isa = PBXFileReference; name = de; path = Res/de.lproj/Other.strings; sourceTree = "<group>"; };
		S0 = {isa = PBXFileReference; path = View.m; sourceTree = "<group>"; };
	};
	rootObject = P0;
}
)";

    // The destructor body removes the document while it still exists. Members are then destroyed
    // in reverse, so tableWindow, with the controller it owns, goes before the document.
    TestDefaults defaults;
    ProjectFolder folder;
    DerevireduvuZurevaXcodeProjectDocument document;
    ScriptedDocumentWindow window;
    ScriptedAlertPresenter alerts;
    bool opened = false;
    QWidget tableWindow;
    QLineEdit *search = nullptr;
    XRLocalizationTableView *table = nullptr;
    XRTokenLocalizationTableViewController *controller = nullptr;
};
} // namespace

Q_DECLARE_METATYPE(Change)

class TokenSearchTest : public QObject
{
    Q_OBJECT

private slots:
    void searchFindsWhatAPlainScanFinds_data();
    void searchFindsWhatAPlainScanFinds();
    void aNewTermReplacesTheRunningSearch();
    void theSearchFollowsEdits();
    void theSearchFollowsEveryChangeOfAFileFoldedInTheBackground_data();
    void theSearchFollowsEveryChangeOfAFileFoldedInTheBackground();
    void aFilesTextIsKeptWhileOthersAreShown();
};

// Every row is compared with plainScan, so each name states a case where the search must agree
// with Qt's case-insensitive comparison, not a count of its own.
void TokenSearchTest::searchFindsWhatAPlainScanFinds_data()
{
    QTest::addColumn<QString>("term");
    QTest::newRow("all: empty term") << QString();
    QTest::newRow("all: the separator of every key's name") << QStringLiteral(".");
    // "zq#" occurs in no name, comment or text.
    QTest::newRow("none") << QStringLiteral("zq#");
    QTest::newRow("case: lower finds upper") << QStringLiteral("hello");
    QTest::newRow("case: upper finds lower") << QStringLiteral("WORLD");
    QTest::newRow("diacritics: accent in either case") << QStringLiteral("café");
    QTest::newRow("diacritics: upper accent") << QStringLiteral("CAFÉ");
    QTest::newRow("diacritics: no accent finds no accent only") << QStringLiteral("cafe ");
    QTest::newRow("diacritics: sharp s is no double s") << QStringLiteral("straße");
    QTest::newRow("greek final sigma") << QStringLiteral("οδυσσευς");
    QTest::newRow("cyrillic") << QStringLiteral("СОХРАНИТЬ");
    QTest::newRow("beyond 16 bits") << QStringLiteral("🎉 fertig");
    QTest::newRow("kelvin sign folds to k") << QStringLiteral("\u212A for");
    QTest::newRow("tab") << QStringLiteral("\there");
    // key.1999 is the last key the default 2000 keys create.
    QTest::newRow("key name") << QStringLiteral("KEY.1999");
    QTest::newRow("comment") << QStringLiteral("screen 14");
    QTest::newRow("a text's end") << QStringLiteral("#1234");
    QTest::newRow("never across two texts") << QStringLiteral("#0Hello");
    QTest::newRow("a text as long as another of its key") << QStringLiteral("again");
    // Key 5 holds "Café crème #5" and "CAFÉ CRÈME #5"; the token must be found once, not twice.
    QTest::newRow("a text held twice") << QStringLiteral("crème #5");
}

void TokenSearchTest::searchFindsWhatAPlainScanFinds()
{
    QFETCH(QString, term);
    SearchFixture fixture;
    fixture.search(term);
    QCOMPARE(fixture.visibleTokens(), fixture.plainScan(term));
    // Beyond the visible flags, the arranged rows after rearranging must number the same as the
    // scan finds.
    fixture.rows.rearrangeObjects();
    QCOMPARE(fixture.rows.arrangedObjects().size(), fixture.plainScan(term).size());
}

void TokenSearchTest::aNewTermReplacesTheRunningSearch()
{
    // 30000 keys make a search long enough to still be running when the next term arrives.
    SearchFixture fixture(30000);
    QSignalSpy running(&fixture.rows, &FilteredTokenArrayController::searchRunningChanged);
    QSignalSpy arranged(&fixture.rows, &FilteredTokenArrayController::arrangementChanged);
    fixture.search(QStringLiteral("hello"));
    // A search that went on said so, said when it ended, and showed its rows itself.
    if (!running.isEmpty()) {
        QCOMPARE(running.first().first().toBool(), true);
        QCOMPARE(running.last().first().toBool(), false);
        QVERIFY(!arranged.isEmpty());
        QCOMPARE(fixture.rows.arrangedObjects(), fixture.plainScan(QStringLiteral("hello")));
    }
    // Started without waiting and replaced at once by "#2999"; the rows must match the second term
    // alone, not the first.
    fixture.rows.setSearchTerm(QStringLiteral("zq#"));
    fixture.search(QStringLiteral("#2999"));
    QCOMPARE(fixture.visibleTokens(), fixture.plainScan(QStringLiteral("#2999")));
}

void TokenSearchTest::theSearchFollowsEdits()
{
    SearchFixture fixture;
    // Searched once before the edits, so the later searches run over texts changed after a search.
    fixture.search(QStringLiteral("x"));
    Token *edited = fixture.tokens[100];
    edited->localizedStrings().first()->setLocalizedString(QStringLiteral("Brand new words"));
    Token *renamed = fixture.tokens[1500];
    renamed->setName(QStringLiteral("renamed.key"));
    Token *emptied = fixture.tokens[1601];
    // For token 1601 this is Texts[4803 mod 13 = 6] with its suffix, "STRASSE #1601", found in no
    // other key.
    const QString removedText = emptied->localizedStrings().first()->localizedString();
    // As the table deletes an emptied text: it keeps its token for whoever reads the change.
    fixture.store.main()->deleteObject(emptied->localizedStrings().first());
    fixture.store.main()->processPendingChanges();

    fixture.search(QStringLiteral("NEW WORDS"));
    QCOMPARE(fixture.visibleTokens(), QList<Token *>({ edited }));
    fixture.search(QStringLiteral("renamed"));
    QCOMPARE(fixture.visibleTokens(), QList<Token *>({ renamed }));
    fixture.search(removedText);
    QCOMPARE(fixture.visibleTokens(), fixture.plainScan(removedText));
    QVERIFY(!fixture.visibleTokens().contains(emptied));
}

void TokenSearchTest::theSearchFollowsEveryChangeOfAFileFoldedInTheBackground_data()
{
    // An empty newTerm means nothing new is found, as for clear and delete; an empty oldTerm means
    // nothing is gone, as for add and scan.
    QTest::addColumn<Change>("change");
    // Found only after the change, in the key named; found only before it, in the key named.
    QTest::addColumn<QString>("newTerm");
    QTest::addColumn<QString>("newKey");
    QTest::addColumn<QString>("oldTerm");
    QTest::addColumn<QString>("oldKey");
    // A reload from disk is not undone, so its row stops after checking the change.
    QTest::addColumn<bool>("undoable");
    QTest::newRow("set text") << Change::SetText << "SERVUS"
                              << "key007"
                              << "wert 007"
                              << "key007" << true;
    QTest::newRow("clear text") << Change::ClearText << ""
                                << ""
                                << "wert 009"
                                << "key009" << true;
    // "old remark" finds key000 because the file's leading comment stands above that key.
    QTest::newRow("comment") << Change::Comment << "on arrival"
                             << "key000"
                             << "old remark"
                             << "key000" << true;
    QTest::newRow("rename") << Change::Rename << "welcome.TITLE"
                            << "welcome.title"
                            << "KEY005"
                            << "key005" << true;
    QTest::newRow("add") << Change::Add << "added.key"
                         << "added.key"
                         << ""
                         << "" << true;
    QTest::newRow("delete") << Change::Delete << ""
                            << ""
                            << "value 011"
                            << "key011" << true;
    QTest::newRow("import") << Change::Import << "ciao"
                            << "key012"
                            << "wert 012"
                            << "key012" << true;
    QTest::newRow("reload") << Change::Reload << "neu geladen"
                            << "key013"
                            << "wert 013"
                            << "key013" << false;
    QTest::newRow("scan") << Change::Scan << "scanned.key"
                          << "scanned.key"
                          << ""
                          << "" << true;
}

// A search right after the background folded every file's texts, then again after the
// change was folded too: what is new is found, what is gone is not, and undo turns it round.
void TokenSearchTest::theSearchFollowsEveryChangeOfAFileFoldedInTheBackground()
{
    QFETCH(Change, change);
    QFETCH(QString, newTerm);
    QFETCH(QString, newKey);
    QFETCH(QString, oldTerm);
    QFETCH(QString, oldKey);
    QFETCH(bool, undoable);
    SearchedProject project;
    QVERIFY(project.opened);
    // Waits until every file's texts are folded, so the first search reads complete text.
    QTRY_VERIFY(project.searchText().isFolded());
    const QStringList none;
    // Each term finds exactly one key or nothing.
    const QStringList newFound = newTerm.isEmpty() ? none : QStringList { newKey };
    const QStringList oldFound = oldTerm.isEmpty() ? none : QStringList { oldKey };
    const auto expectFound = [&](const QStringList &newRows, const QStringList &oldRows) {
        if (!newTerm.isEmpty())
            QCOMPARE(project.rowsFound(newTerm), newRows);
        if (!oldTerm.isEmpty())
            QCOMPARE(project.rowsFound(oldTerm), oldRows);
    };
    expectFound(none, oldFound);

    project.change(change);
    // The change is folded in the background, so the search waits for that before looking again.
    QTRY_VERIFY(project.searchText().isFolded());
    expectFound(newFound, none);
    if (!undoable)
        return;
    UndoStack *history = project.document.managedObjectContext()->undoStack();
    history->undo();
    QTRY_VERIFY(project.searchText().isFolded());
    expectFound(none, oldFound);
    history->redo();
    expectFound(newFound, none);
}

void TokenSearchTest::aFilesTextIsKeptWhileOthersAreShown()
{
    SearchedProject project;
    QVERIFY(project.opened);
    QTRY_VERIFY(project.searchText().isFolded());
    // "wert 14" matches the German texts of key140 to key149.
    QCOMPARE(project.rowsFound(QStringLiteral("wert 14")).size(), 10);
    // In Other.strings only "ok" has the German text "Gut".
    project.controller->setCurrentFile(project.file(QStringLiteral("Other.strings")));
    QCOMPARE(project.rowsFound(QStringLiteral("gut")), QStringList { QStringLiteral("ok") });

    project.controller->setCurrentFile(project.file(Localizable));
    // Nothing to fold again: the search reads the text folded before.
    QVERIFY(project.searchText().isFolded());
    QCOMPARE(project.rowsFound(QStringLiteral("wert 149")), QStringList { QStringLiteral("key149") });
}

QTEST_MAIN(TokenSearchTest)
#include "tst_tokensearch.moc"

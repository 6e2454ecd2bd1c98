#include "StoreFixture.h"

#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "ui/table/FilteredTokenArrayController.h"

#include <QSignalSpy>
#include <QTest>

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
    explicit SearchFixture(int keyCount = 2000)
    {
        File *file = File::addFileWithPath(QStringLiteral("Localizable.strings"), store.main());
        const QList<Language *> languages = { Language::addLanguageWithName(QStringLiteral("en"), store.main()),
            Language::addLanguageWithName(QStringLiteral("de"), store.main()) };
        for (int key = 0; key < keyCount; ++key) {
            Token *token = Token::addTokenWithName(QStringLiteral("key.%1").arg(key), file, store.main());
            token->setComments(key % 7 == 0 ? QStringLiteral("Shown on screen %1").arg(key) : QString());
            for (int position = 0; position < languages.size(); ++position) {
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
        QTRY_VERIFY(!rows.isSearching());
    }

    QList<Token *> visibleTokens() const
    {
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
} // namespace

class TokenSearchTest : public QObject
{
    Q_OBJECT

private slots:
    void searchFindsWhatAPlainScanFinds_data();
    void searchFindsWhatAPlainScanFinds();
    void aNewTermReplacesTheRunningSearch();
    void theSearchFollowsEdits();
};

void TokenSearchTest::searchFindsWhatAPlainScanFinds_data()
{
    QTest::addColumn<QString>("term");
    QTest::newRow("all: empty term") << QString();
    QTest::newRow("all: the separator of every key's name") << QStringLiteral(".");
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
    QTest::newRow("key name") << QStringLiteral("KEY.1999");
    QTest::newRow("comment") << QStringLiteral("screen 14");
    QTest::newRow("a text's end") << QStringLiteral("#1234");
    QTest::newRow("never across two texts") << QStringLiteral("#0Hello");
    QTest::newRow("a text as long as another of its key") << QStringLiteral("again");
    QTest::newRow("a text held twice") << QStringLiteral("crème #5");
}

void TokenSearchTest::searchFindsWhatAPlainScanFinds()
{
    QFETCH(QString, term);
    SearchFixture fixture;
    fixture.search(term);
    QCOMPARE(fixture.visibleTokens(), fixture.plainScan(term));
    fixture.rows.rearrangeObjects();
    QCOMPARE(fixture.rows.arrangedObjects().size(), fixture.plainScan(term).size());
}

void TokenSearchTest::aNewTermReplacesTheRunningSearch()
{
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
    fixture.rows.setSearchTerm(QStringLiteral("zq#"));
    fixture.search(QStringLiteral("#2999"));
    QCOMPARE(fixture.visibleTokens(), fixture.plainScan(QStringLiteral("#2999")));
}

void TokenSearchTest::theSearchFollowsEdits()
{
    SearchFixture fixture;
    fixture.search(QStringLiteral("x"));
    Token *edited = fixture.tokens[100];
    edited->localizedStrings().first()->setLocalizedString(QStringLiteral("Brand new words"));
    Token *renamed = fixture.tokens[1500];
    renamed->setName(QStringLiteral("renamed.key"));
    Token *emptied = fixture.tokens[1601];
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

QTEST_MAIN(TokenSearchTest)
#include "tst_tokensearch.moc"

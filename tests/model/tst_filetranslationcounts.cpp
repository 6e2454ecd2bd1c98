/*
 * Checks that FileTranslationCounts, once it has counted a file, can be brought up to date for
 * edited keys through adjust and then agrees with a fresh count. CountsFixture builds one file
 * with en and de and three keys, each with a text in both languages. Each test counts, edits a
 * key, adjusts for that key and compares with a recount; adjust returns false when it cannot
 * update from its earlier count, as for a key added after the count.
 */
#include "StoreFixture.h"

#include "model/File.h"
#include "model/FileTranslationCounts.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

#include <QTest>

namespace {
// Three keys in en and de, all translated; the edits below change the second one.
struct CountsFixture
{
    CountsFixture()
    {
        file = File::addFileWithPath(QStringLiteral("L.strings"), store.main());
        for (const QString &name : { QStringLiteral("en"), QStringLiteral("de") }) {
            Language *language = Language::addLanguageWithName(name, store.main());
            file->addLanguage(language);
            languages.append(language);
        }
        for (int key = 0; key < 3; ++key) {
            Token *token = Token::addTokenWithName(QStringLiteral("k%1").arg(key), file, store.main());
            for (Language *language : languages)
                LocalizedString::addLocalizedString(QStringLiteral("text"), token, language, store.main());
            tokens.append(token);
        }
    }

    // Reads positions 0 and 1, which hold en and de in the order the fixture added them to the
    // file.
    QList<int> counts(const FileTranslationCounts &counted) const
    {
        return { counted.countForLanguage(0), counted.countForLanguage(1) };
    }

    StoreFixture store;
    File *file = nullptr;
    QList<Language *> languages;
    QList<Token *> tokens;
};
} // namespace

class FileTranslationCountsTest : public QObject
{
    Q_OBJECT

private slots:
    void anEditAdjustsTheCountsAsACountWould_data();
    void anEditAdjustsTheCountsAsACountWould();
    void aNewKeyAsksForANewCount();
};

void FileTranslationCountsTest::anEditAdjustsTheCountsAsACountWould_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("text emptied") << "empty";
    QTest::newRow("empty text filled") << "fill";
    QTest::newRow("text deleted") << "delete";
    QTest::newRow("texts in another order") << "reorder";
}

void FileTranslationCountsTest::anEditAdjustsTheCountsAsACountWould()
{
    QFETCH(QString, edit);
    CountsFixture fixture;
    // Every edit goes to the second key, k1, so the other two keys stay translated.
    Token *token = fixture.tokens[1];
    // The fill row needs the German text to be empty when counting happens, so it is emptied
    // before the count and filled afterwards.
    if (edit == "fill")
        token->localizedStringForLanguage(fixture.languages[1])->setLocalizedString(QString());
    FileTranslationCounts counts;
    counts.count(fixture.file);

    LocalizedString *german = token->localizedStringForLanguage(fixture.languages[1]);
    if (edit == "empty") {
        german->setLocalizedString(QString());
    } else if (edit == "fill") {
        german->setLocalizedString(QStringLiteral("Text"));
    } else if (edit == "delete") {
        fixture.store.main()->deleteObject(german);
    } else {
        // The reorder row deletes the English text and adds a new one, so the key's texts change
        // order while the German one is also emptied.
        fixture.store.main()->deleteObject(token->localizedStringForLanguage(fixture.languages[0]));
        german->setLocalizedString(QString());
        LocalizedString::addLocalizedString(QStringLiteral("again"), token, fixture.languages[0], fixture.store.main());
    }
    // Only the edited key is passed; a true result means the counts were updated from it without a
    // recount.
    QVERIFY(counts.adjust({ token }));

    FileTranslationCounts recounted;
    recounted.count(fixture.file);
    QCOMPARE(fixture.counts(counts), fixture.counts(recounted));
    // Every row except fill must move the counts away from {3, 3}, so an adjust that changed
    // nothing would fail here; fill restores the text emptied before the count.
    QVERIFY(fixture.counts(counts) != QList<int>({ 3, 3 }) || edit == "fill");
}

void FileTranslationCountsTest::aNewKeyAsksForANewCount()
{
    CountsFixture fixture;
    FileTranslationCounts counts;
    counts.count(fixture.file);
    Token *added = Token::addTokenWithName(QStringLiteral("new"), fixture.file, fixture.store.main());
    // The key did not exist when the count was taken, so adjust cannot update for it and asks for
    // a recount.
    QVERIFY(!counts.adjust({ added }));
    // Until it counts again, any adjustment asks for it.
    QVERIFY(!counts.adjust({ fixture.tokens[0] }));
}

QTEST_MAIN(FileTranslationCountsTest)
#include "tst_filetranslationcounts.moc"

/*
 * Builds tokens in one or two files from short spec strings, then checks what
 * TokenStats::countTokens reports for German. By the rows' expectations, a key counts as
 * translated when at least one of its German texts is non-empty. It counts as missing when its
 * German texts are all empty, when it only has other languages, or when it has no rows at all. The
 * total must equal the sum of the two counts. Keys are counted per file, so the same name in two
 * files counts twice.
 */
#include "StoreFixture.h"

#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "model/TokenStats.h"

#include <QtTest>

// Each key of the fixture is written as "name=de-text|de-text|fr:text"; texts without a
// prefix are German, "-" stands for no text rows at all.
class TestTokenStats : public QObject
{
    Q_OBJECT

private:
    // Splits a spec at its first '=' into the token name and its texts, then adds one
    // LocalizedString row per '|'-separated entry, tied to the token and to either "fr" or "de".
    static void addToken(StoreFixture &store, File *file, const QString &spec)
    {
        const QString name = spec.section(QLatin1Char('='), 0, 0);
        // With no end given, section() keeps everything after the first '=', so "b=fr:Salut|Hallo"
        // gives name "b" and texts "fr:Salut|Hallo".
        const QString texts = spec.section(QLatin1Char('='), 1);
        Token *token = Token::addTokenWithName(name, file, store.main());
        // Only "-" yields a token without rows. "a=" still makes one German row with empty text,
        // because splitting "" gives one empty entry, and "b=|" makes two.
        if (texts == QLatin1String("-"))
            return;
        for (const QString &entry : texts.split(QLatin1Char('|'))) {
            // The three-character "fr:" prefix is cut off with mid(3), so "fr:Bonjour" stores
            // "Bonjour".
            const bool french = entry.startsWith(QLatin1String("fr:"));
            auto *text
                = LocalizedString::addLocalizedStringWithLocalizedString(french ? entry.mid(3) : entry, store.main());
            text->setToken(token);
            text->setLanguage(Language::findOrAddLanguageWithName(
                french ? QStringLiteral("fr") : QStringLiteral("de"), store.main()));
        }
    }

private Q_SLOTS:
    void countsEachKeyOnceForTheLanguage_data()
    {
        QTest::addColumn<QStringList>("firstFile");
        QTest::addColumn<QStringList>("secondFile");
        QTest::addColumn<qint64>("missing");
        QTest::addColumn<qint64>("translated");

        QTest::newRow("no files") << QStringList() << QStringList() << qint64(0) << qint64(0);
        QTest::newRow("one translated") << QStringList { "a=Hallo" } << QStringList() << qint64(0) << qint64(1);
        QTest::newRow("empty and non-empty text count once")
            << QStringList { "a=|Hallo", "b=Hallo|Servus" } << QStringList() << qint64(0) << qint64(2);
        QTest::newRow("only empty texts are missing")
            << QStringList { "a=", "b=|" } << QStringList() << qint64(2) << qint64(0);
        QTest::newRow("no text rows are missing") << QStringList { "a=-" } << QStringList() << qint64(1) << qint64(0);
        QTest::newRow("another language does not count")
            << QStringList { "a=fr:Bonjour", "b=fr:Salut|Hallo" } << QStringList() << qint64(1) << qint64(1);
        // First file: a is translated and b has no rows. Second file: a is empty, and c and d are
        // translated. That gives 1+1 missing and 1+2 translated, with the second file's "a"
        // counted apart from the first's.
        QTest::newRow("files add up") << QStringList { "a=Hallo", "b=-" } << QStringList { "a=", "c=Tag", "d=Moin" }
                                      << qint64(2) << qint64(3);
    }

    void countsEachKeyOnceForTheLanguage()
    {
        QFETCH(QStringList, firstFile);
        QFETCH(QStringList, secondFile);
        QFETCH(qint64, missing);
        QFETCH(qint64, translated);
        StoreFixture store;
        // Created under the same name "de" that addToken asks for, so the German texts and this
        // pointer can refer to one language.
        Language *german = Language::findOrAddLanguageWithName(QStringLiteral("de"), store.main());
        QList<File *> files;
        for (const QStringList &keys : { firstFile, secondFile }) {
            // Empty lists make no file, so the "no files" row passes an empty list to countTokens.
            // The file names come from files.size(), so they stay File0, File1 in order.
            if (keys.isEmpty())
                continue;
            File *file = File::addFileWithPath(QStringLiteral("File%1.strings").arg(files.size()), store.main());
            for (const QString &key : keys)
                addToken(store, file, key);
            files.append(file);
        }

        const TokenStats stats = TokenStats::countTokens(files, german);
        QCOMPARE(stats.missingCount, missing);
        QCOMPARE(stats.translatedCount, translated);
        // The total is checked against the sum, so it must not count keys of other languages or
        // duplicate rows.
        QCOMPARE(stats.totalCount(), missing + translated);
    }
};

QTEST_GUILESS_MAIN(TestTokenStats)
#include "tst_tokenstats.moc"

/*
 * Data-driven tests fix the rules of LikePatternMatcher: text matches when any pattern matches the
 * whole of it, with * for any run of characters and ? for exactly one. Each row gives the
 * patterns, a path and whether it must match, and the test slot builds a fresh matcher for every
 * row.
 */
#include "project/LikePatternMatcher.h"

#include <QtTest>

class TestLikePatternMatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matches_data()
    {
        QTest::addColumn<QStringList>("patterns");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");

        const QStringList build { QStringLiteral("*/build/*") };
        // With no patterns nothing matches.
        QTest::newRow("no patterns") << QStringList() << QStringLiteral("/p/a.strings") << false;
        QTest::newRow("empty pattern matches only empty") << QStringList { QString() } << QStringLiteral("/p") << false;
        QTest::newRow("inside build") << build << QStringLiteral("/p/build/en.lproj/a.strings") << true;
        // The pattern needs a slash after build, so neither the folder's own path nor a folder
        // whose name merely starts with build matches.
        QTest::newRow("build folder itself") << build << QStringLiteral("/p/build") << false;
        QTest::newRow("buildings") << build << QStringLiteral("/p/buildings/a.strings") << false;
        QTest::newRow("case-sensitive") << build << QStringLiteral("/p/Build/a.strings") << false;
        // Patterns are anchored at both ends; build alone matches only the text build.
        QTest::newRow("whole path, not a substring")
            << QStringList { QStringLiteral("build") } << QStringLiteral("/p/build/a") << false;
        QTest::newRow("question mark is one character")
            << QStringList { QStringLiteral("/p/??.lproj/*") } << QStringLiteral("/p/de.lproj/a") << true;
        QTest::newRow("question mark is not two")
            << QStringList { QStringLiteral("/p/?.lproj/*") } << QStringLiteral("/p/de.lproj/a") << false;
        // Regular-expression characters in a pattern match only themselves.
        QTest::newRow("regex characters are literal")
            << QStringList { QStringLiteral("/p/a.(b)[c]+$^|{2}\\") } << QStringLiteral("/p/a.(b)[c]+$^|{2}\\") << true;
        QTest::newRow("dot is literal") << QStringList { QStringLiteral("/p/a.b") } << QStringLiteral("/p/axb")
                                        << false;
        QTest::newRow("any of several") << QStringList { QStringLiteral("*.git/*"), QStringLiteral("*/Pods/*") }
                                        << QStringLiteral("/p/Pods/x/en.lproj/a.strings") << true;
        // * also matches across a newline.
        QTest::newRow("star spans newlines")
            << QStringList { QStringLiteral("/p/*") } << QStringLiteral("/p/a\nb") << true;
    }

    void matches()
    {
        QFETCH(QStringList, patterns);
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(LikePatternMatcher(patterns).matches(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestLikePatternMatcher)
#include "tst_likepatternmatcher.moc"

/*
 * Checks that a CaseInsensitiveMatcher built from a term reports the same as QString::contains
 * with Qt::CaseInsensitive. The rows cover empty input, matches at or cut off by the end, and a
 * first unit that recurs. They also cover characters whose case forms differ in code, other
 * scripts, and characters made of surrogate pairs. Each row is first checked against QString
 * itself.
 */
#include "platform/CaseInsensitiveMatcher.h"

#include <QtTest>

class CaseInsensitiveMatcherTest : public QObject
{
    Q_OBJECT

private slots:
    void findsWhatQStringFinds_data();
    void findsWhatQStringFinds();
};

void CaseInsensitiveMatcherTest::findsWhatQStringFinds_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("contained");

    // QString finds an empty term in any text, so the matcher must too.
    QTest::newRow("empty term") << ""
                                << "anything" << true;
    QTest::newRow("empty text") << "a"
                                << "" << false;
    QTest::newRow("other case") << "SAVE"
                                << "Please save the file" << true;
    QTest::newRow("at the very end") << "file"
                                     << "Please save the FILE" << true;
    // The term would run past the end of the text, so a match of the first four letters alone must
    // not count.
    QTest::newRow("cut off at the end") << "files"
                                        << "Please save the file" << false;
    // At index 0, "aa" matches and then 'a' fails against 'b'. A scan that resumed after the
    // failed partial match would miss the real match at 1.
    QTest::newRow("first unit recurs before the match") << "aab"
                                                        << "aaab" << true;
    QTest::newRow("single character") << "k"
                                      << "Kiosk" << true;
    // U+212A compares equal to 'k' under QString's case folding.
    QTest::newRow("Kelvin sign folds to k") << "k"
                                            << "\u212A" << true;
    QTest::newRow("long s folds to s") << "S"
                                       << "\u017F" << true;
    // The final sigma at the end compares equal to capital sigma as QString folds it.
    QTest::newRow("final sigma") << "\u03A3\u039F\u03A6\u039F\u03A3"
                                 << "\u03C3\u03BF\u03C6\u03BF\u03C2" << true;
    QTest::newRow("Cyrillic") << "\u0421\u041E\u0425"
                              << "\u0441\u043E\u0445\u0440\u0430\u043D\u0438\u0442\u044C" << true;
    QTest::newRow("CJK") << "\u4FDD\u5B58"
                         << "\u8A2D\u5B9A\u3092\u4FDD\u5B58" << true;
    QTest::newRow("no match") << "xyz"
                              << "abc xy z" << false;
    QTest::newRow("term beyond 16 bits, other case")
        << QString::fromUcs4(U"\U00010400") << QString::fromUcs4(U"a\U00010428b") << true;
    QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F389") << QString::fromUcs4(U"Fertig \U0001F389") << true;
}

void CaseInsensitiveMatcherTest::findsWhatQStringFinds()
{
    QFETCH(QString, term);
    QFETCH(QString, text);
    QFETCH(bool, contained);

    // Confirms the expected value with QString, so the matcher is held to the same answers.
    QCOMPARE(text.contains(term, Qt::CaseInsensitive), contained);
    QCOMPARE(CaseInsensitiveMatcher(term).isContainedIn(text), contained);
}

QTEST_GUILESS_MAIN(CaseInsensitiveMatcherTest)
#include "tst_caseinsensitivematcher.moc"

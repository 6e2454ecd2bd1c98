/*
 * Checks that CaseFoldedText::folded turns text and term into byte strings where a plain find
 * agrees with QString's case-insensitive contains. The rows cover ASCII capitals and matches at
 * sixteen-unit block edges, and non-ASCII letters at block edges. They also cover scripts with
 * special case rules, characters beyond 16 bits, and lone surrogates. Each row is first checked
 * against QString, so the expected values follow its folding rather than full linguistic rules.
 * The folded text must also never contain CaseFoldedText::Separator.
 */
#include "platform/CaseFoldedText.h"

#include <QtTest>

class CaseFoldedTextTest : public QObject
{
    Q_OBJECT

private slots:
    void foldedTermOccursWhereQStringFindsTheTerm_data();
    void foldedTermOccursWhereQStringFindsTheTerm();
};

void CaseFoldedTextTest::foldedTermOccursWhereQStringFindsTheTerm_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("contained");

    // ASCII folds sixteen units at a time: capitals and matches on either side of a block.
    const QString fifteen(15, QLatin1Char('x'));
    QTest::newRow("ascii: capital at the end of a block") << "xq" << fifteen + "Q" << true;
    // Here 'x' is at index 15 and "QR" at 16..17, so the match starts in one block and ends in the
    // next.
    QTest::newRow("ascii: capital after a block") << "xqr" << fifteen + "xQR" << true;
    // The term takes the last four of thirty x's and the letters behind them, so it spans the
    // edges at 16 and 32. '@' and '[' are the ASCII neighbours of 'A' and 'Z'.
    QTest::newRow("ascii: match across blocks")
        << "XXXXABCDEFGHIJKLMNOPQRSTUVWXYZ@[" << fifteen + fifteen + "abcdefghijklmnopqrstuvwxyz@[" << true;
    // '@' sits just below 'A' and '`' just below 'a', so folding that shifted everything in that
    // range by 32 would wrongly make them equal.
    QTest::newRow("ascii: characters beside the capitals are no letters") << "@" << fifteen + fifteen + "`" << false;
    QTest::newRow("ascii: short text") << "AB"
                                       << "cab" << true;
    QTest::newRow("non-ascii ending a block") << "xä" << fifteen + "Ä" << true;
    QTest::newRow("non-ascii starting the text") << "Äx"
                                                 << "ä" + fifteen + fifteen << true;
    QTest::newRow("non-ascii between blocks") << "xéx" << fifteen + "xÉ" + fifteen + "x" << true;
    QTest::newRow("cyrillic") << "сохранить"
                              << "Нажмите «СОХРАНИТЬ», чтобы продолжить" << true;
    QTest::newRow("greek final sigma") << "ΟΔΥΣΣΕΥΣ"
                                       << "ὀδυσσεύς and οδυσσευς" << true;
    // QString does not expand ß to "ss", so the folded search must not either.
    QTest::newRow("sharp s is no double s") << "strasse"
                                            << "Straße" << false;
    QTest::newRow("capital sharp s") << "straße"
                                     << "STRAẞE" << true;
    QTest::newRow("dotted capital I") << "istanbul"
                                      << "İSTANBUL" << false;
    QTest::newRow("dotless small i") << "ISPARTA"
                                     << "ısparta" << false;
    QTest::newRow("kelvin sign") << "k"
                                 << "5 \u212A" << true;
    // Forty copies of a character must be found in forty-one copies, a long repeated run of
    // multi-byte units.
    QTest::newRow("three bytes per unit") << QString(40, QChar(0x8A2D)) << QString(41, QChar(0x8A2D)) << true;
    QTest::newRow("beyond 16 bits, other case, after a block")
        << QString::fromUcs4(U"x\U00010428") << fifteen + QString::fromUcs4(U"\U00010400!") << true;
    QTest::newRow("emoji") << QString::fromUcs4(U"\U0001F389 fertig")
                           << QString::fromUcs4(U"\U0001F389 Fertig! \u5B8C\u6210 \u2705") << true;
    // An unpaired high surrogate at the end must not stop the fold or hide the earlier "c".
    QTest::newRow("lone surrogate at the end") << QStringLiteral("c") << QStringLiteral("abc") + QChar(0xD800) << true;
    QTest::newRow("lone surrogate finds itself")
        << QString(QChar(0xDC00)) << QStringLiteral("a") + QChar(0xDC00) << true;
}

// So a search of the folded texts finds what QString's case-insensitive search finds.
void CaseFoldedTextTest::foldedTermOccursWhereQStringFindsTheTerm()
{
    QFETCH(QString, term);
    QFETCH(QString, text);
    QFETCH(bool, contained);
    // Confirms the row itself, so a wrong expected value fails here and not in the folded search.
    QCOMPARE(text.contains(term, Qt::CaseInsensitive), contained);
    const std::string folded = CaseFoldedText::folded(text);
    const bool found = folded.find(CaseFoldedText::folded(term)) != std::string::npos;
    QCOMPARE(found, contained);
    // The folded text never holds the separator between texts.
    QVERIFY(folded.find(CaseFoldedText::Separator) == std::string::npos);
}

QTEST_GUILESS_MAIN(CaseFoldedTextTest)
#include "tst_casefoldedtext.moc"

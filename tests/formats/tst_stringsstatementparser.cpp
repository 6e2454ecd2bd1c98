/*
 * Tests the statement parser of the strings format by rendering each parse as lines of text and
 * comparing them with the expected lists in the data tables. Each check runs on the whole text and
 * again on the text fed through a source in pieces of one, two and three characters, so a token, a
 * CR LF pair or a surrogate pair split across pieces must give the same result. partsOf renders
 * each statement from the text the parser holds, and the prologue, header and trailing comments
 * from the whole text. The other slots check line-end queries around the first statement, and that
 * a fault reports its reason, position, last key, line and column.
 */
#include "formats/StringsStatementParser.h"
#include "formats/StringsTokenText.h"
#include "platform/Exception.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// moc misreads raw strings that hold a double quote, so such texts are spelled with escapes.
using FileHeader = StringsStatementParser::FileHeader;

namespace {

// Cuts each comment's span out of the whole text and joins the pieces with '|', so an empty list
// gives an empty string; used for prologue and trailing comments.
QString joined(const QList<StringsComment> &comments, QStringView text)
{
    QStringList parts;
    for (const StringsComment &comment : comments)
        parts.append(comment.span.in(text).toString());
    return parts.join(u'|');
}

// The comments as the parser holds them.
QString joined(const QList<StringsComment> &comments, const StringsStatementParser &parser)
{
    // Reads the spans through parser.in, so a comment must still be readable from what the parser
    // holds at the time the statement is rendered.
    QStringList parts;
    for (const StringsComment &comment : comments)
        parts.append(parser.in(comment.span).toString());
    return parts.join(u'|');
}

// Whole texts, and texts read a few characters at a time: every place a piece can end.
const QList<qsizetype> pieceSizes { 0, 1, 2, 3 };

// A parser of the whole text (pieceSize 0), or of the text read from a source in pieces.
StringsStatementParser parserOf(const QString &text, FileHeader fileHeader, qsizetype pieceSize)
{
    if (pieceSize == 0)
        return StringsStatementParser(text, fileHeader);
    // The lambda keeps its own copy of the text and a running offset; each call returns the next
    // piece of at most pieceSize characters, and every call after the last piece returns an empty
    // string.
    auto source = [text, pieceSize, at = qsizetype(0)]() mutable {
        const QString piece = text.mid(at, pieceSize);
        // Advancing by the piece's real size stops the offset at the text size when the last piece
        // is shorter than pieceSize.
        at += piece.size();
        return piece;
    };
    return StringsStatementParser(std::move(source), fileHeader);
}

// The parse as one line per part: "prologue:", "header:", each statement as
// "comments|... key = value ; inner|..." and "trailing:". A statement's parts are the text
// the parser holds, the others are cut from the whole text.
QStringList partsOf(const QString &text, FileHeader fileHeader, qsizetype pieceSize)
{
    StringsStatementParser parser = parserOf(text, fileHeader, pieceSize);
    QStringList parts;
    while (parser.next()) {
        const StringsStatement &statement = parser.statement();
        // The parts are joined with single spaces, so "\"k\"=v ;" renders as "[] \"k\" = v ; []"
        // and the rows compare tokens, not the spacing between them.
        QString line = u'[' + joined(statement.comments, parser) + u"] "_s + parser.in(statement.key).toString();
        // A statement without a value, like "k2;", skips equals and value and renders as "[] k2 ;
        // []".
        if (!statement.value.isAbsent())
            line += u' ' + parser.in(statement.equals).toString() + u' ' + parser.in(statement.value).toString();
        line += u' ' + parser.in(statement.semicolon).toString() + u" ["_s + joined(statement.innerComments, parser)
            + u']';
        parts.append(line);
    }
    // Header and prologue are read after next() has returned false; prepending the header first
    // and then the prologue puts the prologue at the top.
    parts.prepend(u"header:"_s + (parser.header() ? parser.header()->span.in(text).toString() : QString()));
    parts.prepend(u"prologue:"_s + joined(parser.prologue(), text));
    parts.append(u"trailing:"_s + joined(parser.trailingComments(), text));
    return parts;
}

} // namespace

class TestStringsStatementParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statements_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("detectHeader");
        QTest::addColumn<QStringList>("expected");

        // An empty text still gives the three framing lines and no statement.
        QTest::newRow("empty") << QString() << true << QStringList { u"prologue:"_s, u"header:"_s, u"trailing:"_s };
        QTest::newRow("spans of every part")
            << u"\"k\"=v ;\nk2;"_s << true
            << QStringList { u"prologue:"_s, u"header:"_s, u"[] \"k\" = v ; []"_s, u"[] k2 ; []"_s, u"trailing:"_s };
        QTest::newRow("comments before and inside a statement are the key's")
            << u"/* a */\n// b\n\"k\" = /* c */ \"v\" // d\n;"_s << true
            << QStringList { u"prologue:"_s, u"header:"_s, u"[/* a */|// b] \"k\" = \"v\" ; [/* c */|// d]"_s,
                   u"trailing:"_s };
        QTest::newRow("header spans lines; comments before it are the file's")
            << u"// tool: off\n/* Title\n   App */\n/* c */\n\"k\" = \"v\";\n/* orphan */"_s << true
            << QStringList { u"prologue:// tool: off|/* Title\n   App */"_s, u"header:/* Title\n   App */"_s,
                   u"[/* c */] \"k\" = \"v\" ; []"_s, u"trailing:/* orphan */"_s };
        // With CR LF breaks, the blank line after the first comment moves it into the prologue
        // even though no header is found.
        QTest::newRow("a blank line parts a description from the first key")
            << u"/* Info.plist keys */\r\n\r\n/* Bundle name */\r\nCFBundleName = \"Skim\";"_s << true
            << QStringList { u"prologue:/* Info.plist keys */"_s, u"header:"_s,
                   u"[/* Bundle name */] CFBundleName = \"Skim\" ; []"_s, u"trailing:"_s };
        QTest::newRow("a blank line after a later key's comment keeps it the key's")
            << u"\"a\" = \"1\";\n/* b */\n\n\"b\" = \"2\";"_s << true
            << QStringList { u"prologue:"_s, u"header:"_s, u"[] \"a\" = \"1\" ; []"_s,
                   u"[/* b */] \"b\" = \"2\" ; []"_s, u"trailing:"_s };
        // A comment whose closing marker sits on the next line is still taken as the header.
        QTest::newRow("a one-line header written over two lines")
            << u"/* Localizable.strings\n */\n\n\"k\" = \"v\";"_s << true
            << QStringList { u"prologue:/* Localizable.strings\n */"_s, u"header:/* Localizable.strings\n */"_s,
                   u"[] \"k\" = \"v\" ; []"_s, u"trailing:"_s };
        QTest::newRow("only comments: the header and orphans")
            << u"/* a */\n/* H\n */\n/* b */"_s << true
            << QStringList { u"prologue:/* a */|/* H\n */"_s, u"header:/* H\n */"_s, u"trailing:/* b */"_s };
        // U+2028 inside the comment counts as a line break, so the comment spans lines and becomes
        // the header.
        QTest::newRow("a line break other than LF spans lines")
            << u"/* H\u2028x */\n\"k\" = \"v\";"_s << true
            << QStringList { u"prologue:/* H\u2028x */"_s, u"header:/* H\u2028x */"_s, u"[] \"k\" = \"v\" ; []"_s,
                   u"trailing:"_s };
        // With pieces of one or three characters, the surrogate pair of the key is split between
        // two pieces.
        QTest::newRow("a word with a letter beyond the basic plane")
            << u"k\U0001D400 = \U0001D400;"_s << true
            << QStringList { u"prologue:"_s, u"header:"_s, u"[] k\U0001D400 = \U0001D400 ; []"_s, u"trailing:"_s };
        // With Ignore, the prologue stays empty and even the comment set apart by a blank line
        // belongs to the key, but a comment after the last statement is still trailing.
        QTest::newRow("without header detection every comment is the next key's")
            << u"/*\n   @FILE a \n*/\n\n/* c */\n\"k\" = \"v\";\n/* tail */"_s << false
            << QStringList { u"prologue:"_s, u"header:"_s, u"[/*\n   @FILE a \n*/|/* c */] \"k\" = \"v\" ; []"_s,
                   u"trailing:/* tail */"_s };
    }

    void statements()
    {
        QFETCH(QString, text);
        QFETCH(bool, detectHeader);
        QFETCH(QStringList, expected);
        for (const qsizetype pieceSize : pieceSizes) {
            // The same expected list must come out for the whole text and for every piece size.
            QCOMPARE(partsOf(text, detectHeader ? FileHeader::Detect : FileHeader::Ignore, pieceSize), expected);
        }
    }

    // Read from a source, the parser reads on as far as the line end needs.
    void lineEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("CR LF") << u"/* c */\r\n\"k\" = \"v\"; /* d */\r\n"_s;
        QTest::newRow("CR") << u"\"k\" = \"v\";\r/* d */"_s;
        QTest::newRow("none") << u"\"k\" = \"v\";"_s;
        QTest::newRow("another line break") << u"\"k\" = \"v\";\u2028\r\n"_s;
        QTest::newRow("only before the key, a comment's before it") << u"/* a\rb */\r\n\"k\" = \"v\";"_s;
    }

    void lineEnds()
    {
        QFETCH(QString, text);
        for (const qsizetype pieceSize : pieceSizes) {
            StringsStatementParser parser = parserOf(text, FileHeader::Detect, pieceSize);
            // On a fresh parser, before any next(), the line end must match lineEndOf run on the
            // whole text.
            QCOMPARE(parser.lineEndFrom(0), StringsTokenText::lineEndOf(text, -1, -1));
            QVERIFY(parser.next());
            const StringsStatement &first = parser.statement();
            // In the "CR LF" row with pieces of one, the parser must read past the CR to tell CR
            // LF from a lone CR.
            QCOMPARE(parser.lineEndOf(first), StringsTokenText::lineEndOf(text, first.key.start, first.end()));
            // The key stays readable after both line-end queries.
            QCOMPARE(parser.in(parser.statement().key), u"\"k\""_s);
        }
    }

    void faults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<qsizetype>("position");
        QTest::addColumn<QString>("lastKey");

        // Positions are offsets into the whole text: in "k = ;" the value is missing at 4, the
        // ';'. With no key read, lastKey is empty.
        QTest::newRow("no key") << u"= \"v\";"_s << u"expected translation key"_s << qsizetype(0) << QString();
        QTest::newRow("no equals") << u"\"k\" \"v\";"_s << u"expected '='"_s << qsizetype(4) << u"\"k\""_s;
        QTest::newRow("no value") << u"k = ;"_s << u"expected translated string"_s << qsizetype(4) << u"k"_s;
        // 13 is where "k2" starts in "a = b;\nk = v k2", and "k" is the key of the unfinished
        // statement.
        QTest::newRow("no semicolon") << u"a = b;\nk = v k2"_s << u"expected ';'"_s << qsizetype(13) << u"k"_s;
        QTest::newRow("ends inside a statement")
            << u"a = b;\nk = v /* c */"_s << u"unexpected end of input"_s << qsizetype(13) << u"k"_s;
        QTest::newRow("refused character") << u"a = b;\n#"_s << u"unexpected character '#'"_s << qsizetype(7) << u"a"_s;
        QTest::newRow("unterminated comment")
            << u"a = b;\n/* c"_s << u"Unterminated comment at position 7"_s << qsizetype(7) << u"a"_s;
        QTest::newRow("far into a text of line breaks of every kind")
            << u"a = b;\r\nc = d;\r\n\r\ne = f;\rg = h;\u2028i = j;\n  k = l m"_s << u"expected ';'"_s << qsizetype(47)
            << u"k"_s;
        // The reason shows the whole character, while the position is that of its first code unit,
        // 10, after the two CR LF pairs.
        QTest::newRow("a surrogate pair refused whole")
            << u"a = b;\r\n\r\n\U0001F600"_s << u"unexpected character '\U0001F600'"_s << qsizetype(10) << u"a"_s;
    }

    void faults()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        QFETCH(qsizetype, position);
        QFETCH(QString, lastKey);
        for (const qsizetype pieceSize : pieceSizes) {
            StringsStatementParser parser = parserOf(text, FileHeader::Detect, pieceSize);
            try {
                // Reads statements until next() throws; reaching the end without a throw fails the
                // row.
                while (parser.next()) { }
                QFAIL("no fault reported");
            } catch (const Exception &exception) {
                QCOMPARE(exception.reason(), reason);
                QCOMPARE(exception.userInfo().value(SimpleStringsFileTokenizer::ErrorFilePositionKey).toLongLong(),
                    position);
            }
            // lastKey is read after the exception and must still name the last key seen.
            QCOMPARE(parser.lastKey().isAbsent() ? QString() : parser.in(parser.lastKey()).toString(), lastKey);
            // Where the fault stands, also when the lines before it are no longer held.
            const SimpleStringsFileTokenizer::Place place = parser.placeOf(position);
            // The line and column from placeOf must match the whole-text helpers lineInFile and
            // positionInLine.
            QCOMPARE(place.line, StringsTokenText::lineInFile(text, position));
            QCOMPARE(place.positionInLine, StringsTokenText::positionInLine(text, position));
        }
    }
};

// The moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestStringsStatementParser)
#include "tst_stringsstatementparser.moc"

/*
 * Tests XmlTextWriter::appendEscaped in its three escape modes, placing one character at every
 * position inside runs of plain letters. The table gives each character's expected form in each
 * mode. An empty form means the character is dropped and handed back through the leftOut argument.
 */
#include "formats/XmlTextWriter.h"

#include <QtTest>

using Escape = XmlTextWriter::Escape;

class TestXmlTextWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Long runs of plain characters are checked and copied several at a time: every
    // character must come out the same wherever it stands in such a run, next to it, at
    // its ends or in the last few characters.
    void escapesEveryCharacterWhereverItStands_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("inText");
        QTest::addColumn<QString>("inAttribute");
        QTest::addColumn<QString>("inSingleQuotedAttribute");

        struct Row
        {
            const char *name;
            QString character;
            // As written in a text, a "value" and a 'value'; empty where left out.
            QString text, attribute, singleQuotedAttribute;
        };
        const auto plain = [](const char *name, const QString &c) { return Row { name, c, c, c, c }; };
        const auto leftOut = [](const char *name, char16_t c) { return Row { name, QString(QChar(c)), {}, {}, {} }; };
        // Quotes are escaped only in the attribute mode using that quote. Carriage return always
        // becomes a reference. Line feed and tab stay literal in text but become references in
        // attributes, where XML parsers would otherwise turn them into spaces.
        const Row rows[] = {
            { "ampersand", "&", "&amp;", "&amp;", "&amp;" },
            { "less than", "<", "&lt;", "&lt;", "&lt;" },
            { "greater than", ">", "&gt;", "&gt;", "&gt;" },
            { "double quote", "\"", "\"", "&quot;", "\"" },
            { "single quote", "'", "'", "'", "&apos;" },
            { "carriage return", "\r", "&#13;", "&#13;", "&#13;" },
            { "line feed", "\n", "\n", "&#10;", "&#10;" },
            { "tab", "\t", "\t", "&#9;", "&#9;" },
            plain("space", " "),
            plain("question mark", "?"),
            plain("e acute", QStringLiteral("\u00e9")),
            plain("replacement character", QStringLiteral("\uFFFD")),
            plain("surrogate pair", QStringLiteral("\U0001F600")),
            leftOut("U+0000", 0x0000),
            leftOut("U+0001", 0x0001),
            leftOut("U+001F", 0x001F),
            leftOut("U+FFFE", 0xFFFE),
            leftOut("U+FFFF", 0xFFFF),
            leftOut("lone high surrogate", 0xD83D),
            leftOut("lone low surrogate", 0xDE00),
            { "surrogates in the wrong order", QString(QChar(0xDE00)) + QChar(0xD83D), {}, {}, {} },
        };
        for (const Row &row : rows)
            QTest::newRow(row.name) << row.character << row.text << row.attribute << row.singleQuotedAttribute;
    }

    void escapesEveryCharacterWhereverItStands()
    {
        QFETCH(QString, character);
        QFETCH(QString, inText);
        QFETCH(QString, inAttribute);
        QFETCH(QString, inSingleQuotedAttribute);
        // Only rows with an empty text form expect leftOut to hold the dropped character; every
        // other row expects it empty.
        const QString leftOutExpected = inText.isEmpty() ? character : QString();

        const std::pair<Escape, QString> escapes[] = {
            { Escape::Text, inText },
            { Escape::Attribute, inAttribute },
            { Escape::SingleQuotedAttribute, inSingleQuotedAttribute },
        };
        for (const auto &[escape, written] : escapes) {
            // Every length and position puts the character first, last or in between in runs of 1
            // to 23 letters. For example, length 7 at position 3 writes "xxx", the character, then
            // "yyyy".
            for (qsizetype length : { 1, 7, 8, 9, 23 }) {
                for (qsizetype position = 0; position <= length; ++position) {
                    const QString before(position, u'x');
                    const QString after(length - position, u'y');
                    // Output starts as "kept" to show that appendEscaped appends and leaves
                    // earlier text alone.
                    QString output = QStringLiteral("kept");
                    QString leftOut;
                    XmlTextWriter::appendEscaped(output, before + character + after, escape, &leftOut);
                    QCOMPARE(output, QStringLiteral("kept") + before + written + after);
                    QCOMPARE(leftOut, leftOutExpected);
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestXmlTextWriter)
#include "tst_xmltextwriter.moc"

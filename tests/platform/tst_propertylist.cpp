/*
 * Tests PropertyList::read and readFile on old-style text plists, such as the Xcode project
 * fixture, and on XML plists. The tests cover the values each kind produces, how escapes are
 * resolved, where errors are reported, the nesting limit, rejection of truncated text and how file
 * errors are reported. A failed read returns an invalid QVariant and fills the Error out-parameter
 * with a domain, a code, the line and column and, for files, the path.
 */
#include "platform/PropertyList.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// Builds a QVariantMap from pairs; for a repeated key, the later insert wins.
QVariantMap dictionary(std::initializer_list<std::pair<QString, QVariant>> entries)
{
    QVariantMap map;
    for (const auto &[key, value] : entries)
        map.insert(key, value);
    return map;
}

QByteArray xmlPlist(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n"
        + body + "\n</plist>\n";
}

// If the fixture cannot be opened, this returns an empty array, which read rejects as the "empty"
// row shows.
QByteArray fixture()
{
    QFile file(QFINDTESTDATA("fixtures/project.pbxproj"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestPropertyList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The project is a dictionary whose objects entry maps IDs to objects, and the root object is
    // found through rootObject.
    void readsXcodeProject()
    {
        Error error;
        const QVariantMap project = PropertyList::read(fixture(), &error).toMap();
        QVERIFY2(error.isNull(), qPrintable(error.localizedDescription()));
        // Old-style scalars read as strings, so archiveVersion is "1" and not a number.
        QCOMPARE(project.value(QStringLiteral("archiveVersion")), QVariant(QStringLiteral("1")));
        QCOMPARE(project.value(QStringLiteral("classes")), QVariant(QVariantMap()));

        const QVariantMap objects = project.value(QStringLiteral("objects")).toMap();
        QCOMPARE(objects.size(), 8);
        const QVariantMap root = objects.value(project.value(QStringLiteral("rootObject")).toString()).toMap();
        QCOMPARE(root.value(QStringLiteral("isa")).toString(), QStringLiteral("PBXProject"));
        QCOMPARE(root.value(QStringLiteral("knownRegions")).toStringList(),
            QStringList({ QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("Base") }));
        // An empty quoted value compares equal to an empty string.
        QCOMPARE(root.value(QStringLiteral("projectDirPath")), QVariant(QString()));
        // A value in angle brackets reads as a QByteArray of the bytes written in hex.
        QCOMPARE(root.value(QStringLiteral("iconData")).toByteArray(), QByteArray::fromHex("0fbd7a2c0001ff"));
        const QVariantMap settings = root.value(QStringLiteral("buildSettings")).toMap();
        QCOMPARE(settings.value(QStringLiteral("OTHER_CFLAGS")).toString(), QStringLiteral("-DNAME=\\\"x\\\"\t-Wall"));

        const QVariantMap mainGroup = objects.value(root.value(QStringLiteral("mainGroup")).toString()).toMap();
        QCOMPARE(mainGroup.value(QStringLiteral("children")).toList().size(), 3);
        // A group object is looked up directly by its ID in objects.
        const QVariantMap variants = objects.value(QStringLiteral("1A2B3C4D5E6F70810000011")).toMap();
        QCOMPARE(variants.value(QStringLiteral("children")).toList().size(), 2);

        auto pathOf = [&](const char *id) { return objects.value(QLatin1String(id)).toMap().value("path").toString(); };
        QCOMPARE(pathOf("1A2B3C4D5E6F70810000002"), QStringLiteral("en.lproj/Localizable.strings"));
        QCOMPARE(pathOf("1A2B3C4D5E6F70810000004"), QStringLiteral("Resources/Main Menu.xib"));
        // Non-ASCII characters and quotes in a path come through intact.
        QCOMPARE(pathOf("1A2B3C4D5E6F70810000005"), QStringLiteral("Café – \"Bar\".strings"));
    }

    // Each row is a whole document holding one value; the top level need not be a dictionary.
    void readsOldStyleValues_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QVariant>("expected");

        const QString a = QStringLiteral("a");
        const QString b = QStringLiteral("b");
        QTest::newRow("unquoted characters") << QByteArray("Az09_$+/:.-") << QVariant(QStringLiteral("Az09_$+/:.-"));
        // Inside an unquoted string, "//" does not start a comment.
        QTest::newRow("unquoted with slashes") << QByteArray("/usr/bin//x") << QVariant(QStringLiteral("/usr/bin//x"));
        QTest::newRow("empty quoted") << QByteArray("\"\"") << QVariant(QString());
        // Single quotes also delimit strings, and double quotes inside them are literal.
        QTest::newRow("single quotes") << QByteArray("'it \"is\"'") << QVariant(QStringLiteral("it \"is\""));
        QTest::newRow("raw UTF-8") << QByteArray("\"Grüße 😀\"") << QVariant(QStringLiteral("Grüße 😀"));
        QTest::newRow("empty dictionary") << QByteArray("{}") << QVariant(QVariantMap());
        QTest::newRow("empty array") << QByteArray("( )") << QVariant(QVariantList());
        QTest::newRow("array") << QByteArray("(a, \"b\")") << QVariant(QVariantList { a, b });
        // A comma before the closing parenthesis is allowed.
        QTest::newRow("array with trailing comma") << QByteArray("(a,b,)") << QVariant(QVariantList { a, b });
        QTest::newRow("nested") << QByteArray("{a = (b, {a = b;}); \"b\" = {};}")
                                << QVariant(dictionary(
                                       { { a, QVariantList { b, dictionary({ { a, b } }) } }, { b, QVariantMap() } }));
        // When a key repeats, the value for its last occurrence is kept.
        QTest::newRow("later key wins") << QByteArray("{a = a; a = b;}") << QVariant(dictionary({ { a, b } }));
        // Comments of both kinds may appear before, between and after any tokens, including
        // straight after a key.
        QTest::newRow("comments everywhere")
            << QByteArray("// !$*UTF8*$!\n/* c */{/* c */a /**/=// c\n b /* c */;// c\n}/* end */\n")
            << QVariant(dictionary({ { a, b } }));
        // A leading UTF-8 byte order mark is skipped.
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF{a = b;}") << QVariant(dictionary({ { a, b } }));
        // Hex digits may be in either case, and whitespace, including a line break, may separate
        // the bytes.
        QTest::newRow("data") << QByteArray("<0fBD 7a\n00>") << QVariant(QByteArray::fromHex("0fbd7a00"));
        QTest::newRow("empty data") << QByteArray("<>") << QVariant(QByteArray());
    }

    void readsOldStyleValues()
    {
        QFETCH(QByteArray, text);
        QFETCH(QVariant, expected);
        Error error;
        const QVariant value = PropertyList::read(text, &error);
        QVERIFY2(error.isNull(), qPrintable(error.localizedDescription()));
        QCOMPARE(value, expected);
    }

    // Each row is a single quoted string, and the expected value is its decoded text.
    void resolvesEscapes_data()
    {
        QTest::addColumn<QByteArray>("quoted");
        QTest::addColumn<QString>("expected");

        QTest::newRow("line break and tab") << QByteArray("\"a\\nb\\tc\\r\"") << QStringLiteral("a\nb\tc\r");
        QTest::newRow("controls") << QByteArray("\"\\a\\b\\f\\v\"") << QStringLiteral("\a\b\f\v");
        QTest::newRow("quote and backslash") << QByteArray("\"\\\"\\\\\\'\"") << QStringLiteral("\"\\'");
        // An escaped backslash followed by U stays literal instead of starting a unicode escape.
        QTest::newRow("backslash before U") << QByteArray("\"\\\\U0041\"") << QStringLiteral("\\U0041");
        QTest::newRow("unicode") << QByteArray("\"\\U20ac\\U00E9\"") << QStringLiteral("€é");
        // \U takes at most four hex digits: \U0041 gives "A" and the trailing 1 stays as text.
        QTest::newRow("unicode stops after four digits") << QByteArray("\"\\U00411\"") << QStringLiteral("A1");
        // Fewer digits are accepted: \U41 ends at x and gives "A".
        QTest::newRow("unicode with fewer digits") << QByteArray("\"\\U41x\"") << QStringLiteral("Ax");
        // Two \U escapes that form a UTF-16 surrogate pair combine into one character.
        QTest::newRow("surrogate pair") << QByteArray("\"\\UD83D\\UDE00\"") << QStringLiteral("😀");
        // With no hex digit after it, \U gives a plain "U".
        QTest::newRow("U without digits") << QByteArray("\"\\Uxyz\"") << QStringLiteral("Uxyz");
        // Octal escapes take up to three digits: \101 is 65, "A"; \60 is 48, "0"; and \0 gives a
        // NUL character.
        QTest::newRow("octal") << QByteArray("\"\\101\\60\\0\"") << QStringLiteral("A0") + QChar(0);
        // \1011 reads as \101, "A", followed by the text "1".
        QTest::newRow("octal stops after three digits") << QByteArray("\"\\1011\"") << QStringLiteral("A1");
        // An unknown escape yields the character itself, even when that character is multi-byte
        // UTF-8.
        QTest::newRow("other characters stand for themselves") << QByteArray("\"\\q\\é\"") << QStringLiteral("qé");
        // A backslash before a line break keeps the line break.
        QTest::newRow("escaped line break") << QByteArray("\"a\\\nb\"") << QStringLiteral("a\nb");
    }

    void resolvesEscapes()
    {
        QFETCH(QByteArray, quoted);
        QFETCH(QString, expected);
        Error error;
        const QVariant value = PropertyList::read(quoted, &error);
        QVERIFY2(error.isNull(), qPrintable(error.localizedDescription()));
        QCOMPARE(value.toString(), expected);
    }

    // Reads one value of every XML element type. The final size of 10 shows that the comment
    // produced no entry.
    void readsXmlValues()
    {
        const QByteArray body = "<dict>\n"
                                "    <key>string</key><string>a &lt; b &amp; \"c\"</string>\n"
                                "    <key>empty</key><string/>\n"
                                "    <key>integer</key><integer> -42 </integer>\n"
                                "    <key>large</key><integer>18446744073709551615</integer>\n"
                                "    <key>real</key><real>2.5</real>\n"
                                "    <key>yes</key><true/>\n"
                                "    <key>no</key><false/>\n"
                                "    <key>date</key><date>2024-02-29T12:30:00Z</date>\n"
                                "    <key>data</key><data>\n"
                                "        AAEC\n"
                                "        /w==\n"
                                "    </data>\n"
                                "    <!-- comments are skipped -->\n"
                                "    <key>array</key><array><string>x</string><array/><dict/></array>\n"
                                "</dict>";
        Error error;
        const QVariantMap map = PropertyList::read(xmlPlist(body), &error).toMap();
        QVERIFY2(error.isNull(), qPrintable(error.localizedDescription()));
        QCOMPARE(map.value("string"), QVariant(QStringLiteral("a < b & \"c\"")));
        QCOMPARE(map.value("empty"), QVariant(QString()));
        // Whitespace around the digits is ignored, and the integer is held as a qint64.
        QCOMPARE(map.value("integer"), QVariant(qint64(-42)));
        // A value beyond the qint64 range is still readable as the largest quint64.
        QCOMPARE(map.value("large").toULongLong(), std::numeric_limits<quint64>::max());
        QCOMPARE(map.value("real"), QVariant(2.5));
        QCOMPARE(map.value("yes"), QVariant(true));
        QCOMPARE(map.value("no"), QVariant(false));
        // The trailing Z gives a UTC time.
        QCOMPARE(map.value("date").toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(12, 30), Qt::UTC));
        // Base64 split over lines is decoded with its whitespace ignored: AAEC gives 00 01 02, and
        // /w== gives FF.
        QCOMPARE(map.value("data").toByteArray(), QByteArray("\x00\x01\x02\xFF", 4));
        QCOMPARE(map.value("array"), QVariant(QVariantList { QStringLiteral("x"), QVariantList(), QVariantMap() }));
        QCOMPARE(map.size(), 10);
    }

    // Each row is malformed input together with the 1-based line and column where the error is
    // reported.
    void reportsMalformedInput_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column"); // XML positions lie just past the token at fault

        QTest::newRow("empty") << QByteArray() << 1 << 1;
        QTest::newRow("only a comment") << QByteArray("// !$*UTF8*$!\n") << 2 << 1;
        QTest::newRow("missing semicolon") << QByteArray("{\n  a = b\n}") << 3 << 1;
        // Reported at the b in column 5, where "=" was expected.
        QTest::newRow("missing equals") << QByteArray("{\n  a b;\n}") << 2 << 5;
        // Keys must be strings, so the inner "{" at column 3 is the fault.
        QTest::newRow("dictionary as key") << QByteArray("{ {} = a; }") << 1 << 3;
        // The "}" is the 15th character but would be the 20th byte, because ä, ö and ü take two
        // bytes each and € takes three.
        QTest::newRow("columns count characters") << QByteArray("{ \"äöü\" = \"€\" }") << 1 << 15;
        QTest::newRow("missing comma") << QByteArray("(a b)") << 1 << 4;
        // "{ a = @; }" puts the @ at column 7.
        QTest::newRow("unexpected character") << QByteArray("{ a = @; }") << 1 << 7;
        QTest::newRow("closing brace at top") << QByteArray("}") << 1 << 1;
        // Only one top-level value is allowed, so the second "{" fails.
        QTest::newRow("text after the value") << QByteArray("{}\n{}") << 2 << 1;
        QTest::newRow("unterminated string") << QByteArray("{\n a = \"b;\n}") << 2 << 6;
        QTest::newRow("unterminated escape") << QByteArray("\"a\\") << 1 << 1;
        // An unterminated comment is reported where it starts, at the "/" in column 10.
        QTest::newRow("unterminated comment") << QByteArray("{ a = b; /* }") << 1 << 10;
        // The odd digit count is found at the closing ">" in column 5.
        QTest::newRow("odd hex digits") << QByteArray("<abc>") << 1 << 5;
        QTest::newRow("bad hex digit") << QByteArray("<ag>") << 1 << 3;
        // Unterminated data is reported at its "<" in column 3.
        QTest::newRow("unterminated data") << QByteArray("( <00") << 1 << 3;
        // Column 9 lies just past the last of the 8 characters, the end of input; the next two
        // rows work the same way.
        QTest::newRow("truncated dictionary") << QByteArray("{ a = b;") << 1 << 9;
        QTest::newRow("truncated array") << QByteArray("(a,") << 1 << 4;
        QTest::newRow("truncated after key") << QByteArray("{ a") << 1 << 4;
        // "</dict>" ends at column 34, so the error lies at 35.
        QTest::newRow("xml: unclosed element") << xmlPlist("<dict><key>a</key><string>b</dict>") << 4 << 35;
        QTest::newRow("xml: key without value") << xmlPlist("<dict>\n<key>a</key>\n</dict>") << 6 << 8;
        QTest::newRow("xml: value without key") << xmlPlist("<dict>\n<string>a</string>") << 5 << 9;
        QTest::newRow("xml: text in an array") << xmlPlist("<array>\nword</array>") << 5 << 6;
        QTest::newRow("xml: unknown element") << xmlPlist("<set/>") << 4 << 7;
        // "<integer>12a</integer>" is 22 characters long, so the integer is judged at its closing
        // tag, column 23; the real, base64, boolean and string rows work the same way.
        QTest::newRow("xml: bad integer") << xmlPlist("<integer>12a</integer>") << 4 << 23;
        QTest::newRow("xml: bad real") << xmlPlist("<real>one</real>") << 4 << 17;
        QTest::newRow("xml: bad date") << xmlPlist("<date>yesterday</date>") << 4 << 23;
        QTest::newRow("xml: bad base64") << xmlPlist("<data>*</data>") << 4 << 15;
        QTest::newRow("xml: text in a boolean") << xmlPlist("<true>x</true>") << 4 << 15;
        QTest::newRow("xml: element in a string") << xmlPlist("<string><b/></string>") << 4 << 13;
        QTest::newRow("xml: empty plist") << xmlPlist("") << 5 << 9;
        // The second value, which ends at column 15, is refused.
        QTest::newRow("xml: two values") << xmlPlist("<true/><false/>") << 4 << 16;
        // No XML declaration is needed for the text to be read as XML; column 24 lies just past
        // the 23 characters.
        QTest::newRow("xml: truncated") << QByteArray("<plist><array><string>a") << 1 << 24;
        QTest::newRow("xml: garbage after the plist") << xmlPlist("<true/>") + "<x/>" << 6 << 5;
        // Refused before any value is read, so that the project does not read as empty.
        const QByteArray entityUse = "\n<plist><dict><key>a</key><string>&x;</string></dict></plist>";
        // Column 61 lies just past the "]>" that closes the DOCTYPE, which is 60 characters long,
        // so the error comes before any value.
        QTest::newRow("xml: external entity")
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"_ba + entityUse
            << 2 << 61;
        QTest::newRow("xml: public external entity")
            << "<!DOCTYPE plist [\n<!ENTITY x PUBLIC \"-//X//Y//EN\" \"http://127.0.0.1/x\">\n]>"_ba + entityUse << 3
            << 3;
        // Expanded, 2,000 references to 4,000 characters would be 8 million characters of a
        // 10 KB file.
        QTest::newRow("xml: internal entity used many times") << "<!DOCTYPE plist [\n<!ENTITY x \""_ba
                + QByteArray(4000, 'x') + "\">\n]>\n<plist><string>"_ba + QByteArray("&x;").repeated(2000)
                + "</string></plist>" << 3 << 3;
    }

    // Every failure returns an invalid QVariant, the domain "PropertyList", the Malformed code,
    // and the line and column both in the user info and in the description.
    void reportsMalformedInput()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        QFETCH(int, column);
        Error error;
        QVERIFY(!PropertyList::read(text, &error).isValid());
        QCOMPARE(error.domain(), QStringLiteral("PropertyList"));
        QCOMPARE(error.code(), int(PropertyList::ErrorCode::Malformed));
        QCOMPARE(error.userInfoValue(PropertyList::LineKey).toInt(), line);
        QCOMPARE(error.userInfoValue(PropertyList::ColumnKey).toInt(), column);
        const QString description = error.localizedDescription();
        QVERIFY2(
            description.contains(QStringLiteral("line %1, column %2").arg(line).arg(column)), qPrintable(description));
    }

    // Each row gives the text that opens one level, the innermost value and the text that closes
    // one level.
    void boundsNesting_data()
    {
        QTest::addColumn<QByteArray>("open");
        QTest::addColumn<QByteArray>("innermost");
        QTest::addColumn<QByteArray>("close");
        QTest::addColumn<bool>("xml");

        QTest::newRow("old-style arrays") << QByteArray("(") << QByteArray() << QByteArray(")") << false;
        // Each level is the value of key a and so is closed by ";}", giving {a={a=b;};}.
        QTest::newRow("old-style dictionaries") << QByteArray("{a=") << QByteArray("b") << QByteArray(";}") << false;
        QTest::newRow("xml arrays") << QByteArray("<array>") << QByteArray() << QByteArray("</array>") << true;
        QTest::newRow("xml dictionaries")
            << QByteArray("<dict><key>a</key>") << QByteArray("<true/>") << QByteArray("</dict>") << true;
    }

    void boundsNesting()
    {
        QFETCH(QByteArray, open);
        QFETCH(QByteArray, innermost);
        QFETCH(QByteArray, close);
        QFETCH(bool, xml);
        // Repeats the open and close texts depth times; XML is wrapped in a bare plist element
        // with no declaration.
        auto nested = [&](int depth) {
            const QByteArray text = open.repeated(depth) + innermost + close.repeated(depth);
            return xml ? "<plist>" + text + "</plist>" : text;
        };
        Error error;
        // Exactly MaximumDepth levels are read, and one more is refused with a message that
        // mentions nesting.
        QVERIFY2(PropertyList::read(nested(PropertyList::MaximumDepth), &error).isValid(),
            qPrintable(error.localizedDescription()));
        QVERIFY(!PropertyList::read(nested(PropertyList::MaximumDepth + 1), &error).isValid());
        QVERIFY(error.localizedDescription().contains(QStringLiteral("Nesting")));
        // Far deeper than any stack allows, and unterminated.
        QVERIFY(!PropertyList::read((xml ? "<plist>" : "") + open.repeated(200000)).isValid());
    }

    // Every prefix of the fixture, from just past its first "{" to all but its last two bytes,
    // must fail with a line number of at least 1.
    void rejectsEveryTruncation()
    {
        const QByteArray whole = fixture();
        // Shorter texts may be whole strings ("/"); the last byte is a line break.
        for (qsizetype length = whole.indexOf('{') + 1; length < whole.size() - 2; ++length) {
            Error error;
            if (PropertyList::read(whole.left(length), &error).isValid())
                QFAIL(qPrintable(QStringLiteral("a truncation to %1 bytes was read").arg(length)));
            QVERIFY(error.userInfoValue(PropertyList::LineKey).toInt() >= 1);
        }
        const QByteArray xml
            = xmlPlist("<dict><key>a</key><array><string>b</string><integer>1</integer></array></dict>");
        // Takes prefixes of up to size minus 10 bytes, so a cut anywhere before the final
        // "\n</plist>\n", even one right after "</dict>", must fail.
        for (qsizetype length = 0; length < xml.size() - 9; ++length)
            QVERIFY2(!PropertyList::read(xml.left(length)).isValid(), qPrintable(QString::number(length)));
    }

    // A missing file gives Unreadable, and bad content gives Malformed. Both put the path in
    // FilePathKey and in the description, and Malformed also keeps its line.
    void readFileReportsThePath()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("missing.pbxproj"));
        Error error;
        QVERIFY(!PropertyList::readFile(missing, &error).isValid());
        QCOMPARE(error.code(), int(PropertyList::ErrorCode::Unreadable));
        QCOMPARE(error.userInfoValue(Error::FilePathKey).toString(), missing);
        QVERIFY(error.localizedDescription().contains(missing));

        const QString broken = dir.filePath(QStringLiteral("broken.pbxproj"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\n a = b\n}");
        file.close();
        QVERIFY(!PropertyList::readFile(broken, &error).isValid());
        QCOMPARE(error.code(), int(PropertyList::ErrorCode::Malformed));
        QCOMPARE(error.userInfoValue(Error::FilePathKey).toString(), broken);
        QCOMPARE(error.userInfoValue(PropertyList::LineKey).toInt(), 3);
        QVERIFY(error.localizedDescription().contains(broken));

        // The fixture's top-level dictionary has five keys.
        QCOMPARE(PropertyList::readFile(QFINDTESTDATA("fixtures/project.pbxproj")).toMap().size(), 5);
    }
};

QTEST_GUILESS_MAIN(TestPropertyList)
#include "tst_propertylist.moc"

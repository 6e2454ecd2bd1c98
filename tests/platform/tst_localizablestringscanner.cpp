/*
 * Tests the extraction of localizable strings. LocalizableStringScanner finds macro calls in
 * C-family and Swift source, PositionalParameters numbers format specifiers, and
 * LocalizableStringAggregator gathers scanned files into LocalizableStringTable objects that write
 * .strings files. Scanner results are flattened by described into one line per entry, so each
 * expected row reads as table, key, value and comments. The aggregator tests write sources with
 * TextFile into a temporary folder and pass them in by URL. They then take the aggregated tables,
 * write them, and compare the whole output text, so sorting, comment merging and escaping are all
 * checked.
 */
#include "platform/LocalizableStringAggregator.h"
#include "platform/LocalizableStringScanner.h"
#include "platform/PositionalParameters.h"
#include "platform/TextFile.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// "Table:key=value #comment|comment", compact enough for a table of cases.
QStringList described(const QList<LocalizableStringEntry> &entries)
{
    // Comments are joined with '|', so an entry without a comment ends in a bare " #", as in
    // "Localizable:Bye=Bye #".
    QStringList lines;
    for (const LocalizableStringEntry &entry : entries) {
        lines.append(
            QStringLiteral("%1:%2=%3 #%4").arg(entry.tableName, entry.key, entry.value, entry.comments.join(u'|')));
    }
    return lines;
}

// QVERIFY returns only from this helper, so a failed write is recorded as a failure but the
// calling test carries on.
void writeSource(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    QVERIFY(TextFile::write(dir.filePath(name), WriteScope::namedByUser(), text, TextEncoding()));
}

// The aggregator takes files as URLs, not plain paths.
QUrl urlOf(const QTemporaryDir &dir, const QString &name)
{
    return QUrl::fromLocalFile(dir.filePath(name));
}

// UTF-16 little-endian with a byte order mark; every table in these tests is written with it.
const TextEncoding Utf16WithBom(TextEncoding::Scheme::Utf16LE, true);

} // namespace

// Declared ahead of the definitions: moc loses its way in the multi-line raw strings of the cases.
class TestLocalizableStringScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scan_data();
    void scan();
    void craftedSourcesEnd_data();
    void craftedSourcesEnd();
    void positionalParameters_data();
    void positionalParameters();
    void aggregatorWritesOneSortedFilePerTable();
    void unicodeSequencesDecodeOnRequest_data();
    void unicodeSequencesDecodeOnRequest();
    void writeFailures();
};

void TestLocalizableStringScanner::scan_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("swift");
    QTest::addColumn<QString>("macro");
    QTest::addColumn<QStringList>("expected");
    // The scanner's own default name, used by the rows that call NSLocalizedString.
    const QString standard = LocalizableStringScanner::DefaultMacroName;

    // With no default value the key doubles as the value, and a nil comment becomes an empty one.
    QTest::newRow("objc plain, nil comment")
        << R"(x = NSLocalizedString(@"Hello", @"Greeting"); y = NSLocalizedString(@"Bye", nil);)" << false << standard
        << QStringList { "Localizable:Hello=Hello #Greeting", "Localizable:Bye=Bye #" };
    // The second argument names the table. A bundle argument, even a message expression, is
    // skipped. WithDefaultValue takes its value from the fourth argument, and its nil table falls
    // back to Localizable.
    QTest::newRow("objc table forms") << R"(NSLocalizedStringFromTable(@"Save", @"Menu", @"Save item");
              NSLocalizedStringFromTableInBundle(@"Open", @"Menu", [NSBundle bundleForClass:[self class]], @"c");
              NSLocalizedStringWithDefaultValue(@"greeting", nil, NSBundle.mainBundle, @"Hello there", @"d");)"
                                      << false << standard
                                      << QStringList { "Menu:Save=Save #Save item", "Menu:Open=Open #c",
                                             "Localizable:greeting=Hello there #d" };
    // Escapes in key, value and comment are decoded: a backslash-quote gives a quote, \t a tab,
    // and a doubled backslash one backslash.
    QTest::newRow("escapes") << R"(NSLocalizedString(@"Say \"hi\"\tnow\\", @"a \"quoted\" note");)" << false << standard
                             << QStringList { "Localizable:Say \"hi\"\tnow\\=Say \"hi\"\tnow\\ #a "
                                              "\"quoted\" note" };
    // Adjacent literals are joined whether or not they carry the @ prefix, in the key and in the
    // comment alike.
    QTest::newRow("adjacent literals") << R"(NSLocalizedString(@"Hello, " @"World" "!", @"part " @"two");)" << false
                                       << standard
                                       << QStringList { "Localizable:Hello, World!=Hello, World! #part two" };
    // Calls inside line comments, block comments, string literals and raw strings are not found.
    // The quote in '"' and the digit separator in 1'000 must not open a literal that would swallow
    // the calls after them.
    QTest::newRow("macro name in comments and literals")
        << R"src(// NSLocalizedString(@"Line", nil)
              /* NSLocalizedString(@"Block", nil) */
              NSString *t = @"NSLocalizedString(@\"InString\", nil)";)src"
           "\nchar q = '\"'; NSLocalizedString(@\"SameLine\", nil);"
           "\nint n = 1'000; NSLocalizedString(@\"Separated\", nil); char c = 'x';\n"
           R"src(auto raw = R"x(NSLocalizedString(@"Raw", nil) ")x";
              NSLocalizedString(@"Real", nil);)src"
        << false << standard
        << QStringList { "Localizable:SameLine=SameLine #", "Localizable:Separated=Separated #",
               "Localizable:Real=Real #" };
    // A literal with no closing quote ends at the newline, so the next line's call is still found.
    QTest::newRow("unterminated literal ends at its line")
        << "NSString *broken = @\"oops;\nNSLocalizedString(@\"Next\", nil);" << false << standard
        << QStringList { "Localizable:Next=Next #" };
    // Parentheses inside an argument are matched to find the end of the outer call. A call nested
    // in an argument is reported too, after the outer one.
    QTest::newRow("nested parentheses and calls in arguments")
        << R"(NSLocalizedStringFromTableInBundle(@"Outer", @"T", Bundle(a, (b, c), NSLocalizedString(@"Inner", nil)), @"Deep");)"
        << false << standard << QStringList { "T:Outer=Outer #Deep", "Localizable:Inner=Inner #" };
    // A key or table that is not a literal drops the call, and so does an empty key. A
    // parenthesised comment only leaves the comment empty, as "Kept" shows.
    QTest::newRow("non-literal keys and tables skipped")
        << R"(NSLocalizedString(key, nil); NSLocalizedString([self title], @"c");
              NSLocalizedStringFromTable(@"k", tableName, nil); NSLocalizedString(@"", nil);
              NSLocalizedString(@"Kept", (@"not a literal"));)"
        << false << standard << QStringList { "Localizable:Kept=Kept #" };
    // None of these is a call of the family: a #define, a call with too few arguments, a longer or
    // prefixed name, the bare name, or a call closed by ']'.
    QTest::newRow("definitions, wrong arity and other names skipped")
        << R"(#define NSLocalizedString(key, comment) [[NSBundle mainBundle] localizedStringForKey:(key) value:@"" table:nil]
              NSLocalizedString(@"One"); NSLocalizedStringFromTable(@"Two", @"T");
              NSLocalizedStringX(@"Three", nil); MyNSLocalizedString(@"Four", nil); NSLocalizedString;
              NSLocalizedString(@"Five", nil];)"
        << false << standard << QStringList {};

    // Swift calls are read by their labels. tableName picks the table, value the value, bundle is
    // skipped, and a missing comment is allowed, as row d shows.
    QTest::newRow("swift labels") << R"(let a = NSLocalizedString("Hello", comment: "Greeting")
        let b = NSLocalizedString("key", tableName: "Menu", bundle: .main, value: "Value", comment: "c")
        let c = NSLocalizedString("k2", value: "v2", comment: "")
        let d = NSLocalizedString("k3", tableName: "T"))"
                                  << true << standard
                                  << QStringList { "Localizable:Hello=Hello #Greeting", "Menu:key=Value #c",
                                         "Localizable:k2=v2 #", "T:k3=k3 #" };
    // An interpolated key, an unknown label, a non-literal key, a label before the key, and a
    // function declaring the name each yield nothing.
    QTest::newRow("swift skipped calls") << R"src(NSLocalizedString("Hi \(name)", comment: "")
        NSLocalizedString("x", tableName: "T", note: "n")
        NSLocalizedString(key, comment: "")
        NSLocalizedString(tableName: "T", "x")
        func NSLocalizedString(_ key: String, comment: String) -> String { key })src"
                                         << true << standard << QStringList {};
    // An interpolation may hold literals with quotes and parentheses. Raw #"…"# strings,
    // multi-line literals and nested block comments all hide calls, so only AfterInterpolation and
    // Shown are found.
    QTest::newRow("swift literals and nested comments")
        << R"src(let i = "Inner \(f(")")) NSLocalizedString(\"InInterpolation\", comment: \"\")"
            let j = "a \(f("q\"")) b"; NSLocalizedString("AfterInterpolation", comment: "")
        let r = #"NSLocalizedString("Raw", comment: "") "# + "x"
        let m = """
            NSLocalizedString("Multi", comment: "")
            """
        /* outer /* inner */ NSLocalizedString("Hidden", comment: "") */
        NSLocalizedString("Shown", comment: "Real \"one\"")
        let s = "A" + "B" /* NSLocalizedString("After", comment: "") */)src"
        << true << standard
        << QStringList { "Localizable:AfterInterpolation=AfterInterpolation #",
               "Localizable:Shown=Shown #Real \"one\"" };

    // A custom name brings its whole family: the plain call plus the FromTable, FromTableInBundle
    // and WithDefaultValue suffixes. The NSLocalizedString call is then ignored.
    QTest::newRow("custom macro family") << R"(MyString(@"A", nil); MyStringFromTable(@"B", @"T", nil);
              MyStringFromTableInBundle(@"C", @"T", bundle, nil); MyStringWithDefaultValue(@"D", nil, b, @"dv", nil);
              NSLocalizedString(@"Ignored", nil);)"
                                         << false << QStringLiteral("MyString")
                                         << QStringList { "Localizable:A=A #", "T:B=B #", "T:C=C #",
                                                "Localizable:D=dv #" };
    QTest::newRow("custom macro in swift")
        << R"(MyString("S", comment: "c"); NSLocalizedString("N", comment: ""))" << true << QStringLiteral("MyString")
        << QStringList { "Localizable:S=S #c" };
}

void TestLocalizableStringScanner::scan()
{
    QFETCH(QString, source);
    QFETCH(bool, swift);
    QFETCH(QString, macro);
    QFETCH(QStringList, expected);
    // swift selects the Swift lexer; every other row is lexed as C family.
    const auto language = swift ? SourceCodeLexer::Language::Swift : SourceCodeLexer::Language::CFamily;
    QCOMPARE(described(LocalizableStringScanner(macro).scan(source, language)), expected);
}

void TestLocalizableStringScanner::craftedSourcesEnd_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("swift");
    QTest::addColumn<QStringList>("expected");
    // Fifty thousand levels, far past what one recursion per level could hold on a thread's stack.
    const int deep = 50000;

    // Each interpolation holds a literal with an interpolation: far deeper than any stack.
    QTest::newRow("unclosed nested interpolations")
        << u"let s = "_s + u"\"\\("_s.repeated(deep) << true << QStringList {};
    // The same nesting closed again: the scanner must come back out of every level and still find
    // the call after it.
    QTest::newRow("closed nested interpolations, then a call") << u"let s = "_s + u"\"\\("_s.repeated(deep) + u"x"_s
            + u")\""_s.repeated(deep) + u"\nNSLocalizedString(\"After\", comment: \"\")"_s
                                                               << true << QStringList { "Localizable:After=After #" };
    // Every unclosed call reads to the end of the text: read again for each, that is quadratic.
    QTest::newRow("unclosed calls") << u"NSLocalizedString("_s.repeated(deep) << false << QStringList {};
    // After the unclosed calls the closed one at the end must still be found, without a rescan of
    // the text for each opening.
    QTest::newRow("unclosed calls around a closed one")
        << u"NSLocalizedString("_s.repeated(deep) + u"NSLocalizedString(@\"Last\", nil)"_s << false
        << QStringList { "Localizable:Last=Last #" };
}

// Sources from a cloned project are not ours: none may exhaust the stack or take
// quadratic time.
void TestLocalizableStringScanner::craftedSourcesEnd()
{
    QFETCH(QString, source);
    QFETCH(bool, swift);
    QFETCH(QStringList, expected);
    const auto language = swift ? SourceCodeLexer::Language::Swift : SourceCodeLexer::Language::CFamily;
    // A default-built scanner, since these rows use the NSLocalizedString name.
    QCOMPARE(described(LocalizableStringScanner().scan(source, language)), expected);
}

void TestLocalizableStringScanner::positionalParameters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Plain %@ specifiers get positions in order: the first becomes %1$@, the second %2$@.
    QTest::newRow("two objects") << "%@ of %@"
                                 << "%1$@ of %2$@";
    // A lone specifier needs no position and is left alone.
    QTest::newRow("one specifier unchanged") << "%d items"
                                             << "%d items";
    // Flags, precision and length stay after the inserted position, as %-.2f becomes %2$-.2f, and
    // %% is not counted.
    QTest::newRow("flags, precision, length, percent") << "%@ is %-.2f%% of %lld"
                                                       << "%1$@ is %2$-.2f%% of %3$lld";
    // Once any specifier carries a position the text is kept whole, even its unnumbered one; the
    // same holds below for a * width, which takes an argument of its own.
    QTest::newRow("already numbered unchanged") << "%1$@ and %@"
                                                << "%1$@ and %@";
    QTest::newRow("argument width unchanged") << "%*d and %@"
                                              << "%*d and %@";
    QTest::newRow("no specifiers") << "100%% sure"
                                   << "100%% sure";
    // A trailing '%' with nothing after it is kept and not counted, while the two specifiers
    // before it are numbered.
    QTest::newRow("incomplete specifier at end") << "%@ and %@ %"
                                                 << "%1$@ and %2$@ %";
}

void TestLocalizableStringScanner::positionalParameters()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(PositionalParameters::numbered(text), expected);
}

void TestLocalizableStringScanner::aggregatorWritesOneSortedFilePerTable()
{
    QTemporaryDir sources;
    QTemporaryDir output;
    // "Shared" appears four times across both files, with two different comments and one different
    // value; the merge rules are checked below.
    writeSource(sources, QStringLiteral("A.m"), QStringLiteral(R"(NSLocalizedString(@"%@ of %@", @"Progress");
                                  NSLocalizedString(@"Zebra", nil);
                                  NSLocalizedStringFromTable(@"Quit", @"Menu", @"Quit item");
                                  NSLocalizedString(@"Shared", @"First use");
                                  NSLocalizedString(@"Line\nbreak \"q\"", @"Note */ here");)"));
    writeSource(sources, QStringLiteral("B.swift"), QStringLiteral(R"(NSLocalizedString("Shared", comment: "Second use")
                                  NSLocalizedString("Shared", comment: "First use")
                                  NSLocalizedString("Shared", value: "Other", comment: "")
                                  NSLocalizedString("%d file", comment: ""))"));

    LocalizableStringAggregator aggregator;
    // Only the value is numbered: the written key keeps "%@ of %@" while its value becomes "%1$@
    // of %2$@".
    aggregator.setWantsPositionalParameters(true);
    aggregator.beginProcessingFile(urlOf(sources, QStringLiteral("A.m")));
    // ignoreMessage has to be set before the file that triggers the warning. The value from A.m is
    // kept, and B.swift's "Other" is dropped.
    QTest::ignoreMessage(
        QtWarningMsg, "Key \"Shared\" used with multiple values. Value \"Shared\" kept. Value \"Other\" ignored.");
    aggregator.beginProcessingFile(urlOf(sources, QStringLiteral("B.swift")));
    // This file does not exist; it is recorded as an error and does not stop the aggregation.
    aggregator.beginProcessingFile(urlOf(sources, QStringLiteral("Missing.m")));
    // A file that cannot be read is named in an error of its own; the others are scanned.
    QCOMPARE(aggregator.readErrors().size(), 1);
    QCOMPARE(aggregator.readErrors().constFirst().userInfoValue(Error::FilePathKey).toString(),
        sources.filePath(QStringLiteral("Missing.m")));

    const QList<LocalizableStringTable> tables = aggregator.aggregatedStringTables();
    // One table per table name: Localizable and Menu.
    QCOMPARE(tables.size(), 2);
    for (const LocalizableStringTable &table : tables)
        QVERIFY(table.writeToFolder(QUrl::fromLocalFile(output.path()), Utf16WithBom));
    QCOMPARE(QDir(output.path()).entryList(QDir::Files), QStringList({ "Localizable.strings", "Menu.strings" }));

    QFile localizable(output.filePath(QStringLiteral("Localizable.strings")));
    QVERIFY(localizable.open(QIODevice::ReadOnly));
    const QByteArray bytes = localizable.readAll();
    // The UTF-16LE byte order mark that Utf16WithBom asks for must open the file.
    QVERIFY(bytes.startsWith("\xFF\xFE"));
    QCOMPARE(TextFile::decode(bytes).text(), QStringLiteral(R"(/* Progress */
"%@ of %@" = "%1$@ of %2$@";

/* No comment provided by engineer. */
"%d file" = "%d file";

/* Note * / here */
"Line\nbreak \"q\"" = "Line\nbreak \"q\"";

/* First use
   Second use */
"Shared" = "Shared";

/* No comment provided by engineer. */
"Zebra" = "Zebra";

)"));
    QCOMPARE(TextFile::read(output.filePath(QStringLiteral("Menu.strings")))->text(),
        QStringLiteral("/* Quit item */\n\"Quit\" = \"Quit\";\n\n"));
}

// The same key in two spellings, with a \U escape and written out, from two calls with different
// comments.
void TestLocalizableStringScanner::unicodeSequencesDecodeOnRequest_data()
{
    QTest::addColumn<bool>("decode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("kept") << false
                          << QStringLiteral("/* First */\n\"caf\\U00e9\" = \"caf\\U00e9\";\n\n"
                                            "/* Second */\n\"café\" = \"café\";\n\n");
    // Once decoded the two keys are equal and merge into one entry, whose multi-line comment is
    // then written between the key and the '='.
    QTest::newRow("decoded, equal keys merged")
        << true << QStringLiteral("\"café\" /* First\n   Second */ = \"café\";\n\n");
}

void TestLocalizableStringScanner::unicodeSequencesDecodeOnRequest()
{
    QFETCH(bool, decode);
    QFETCH(QString, expected);
    QTemporaryDir sources;
    QTemporaryDir output;
    writeSource(sources, QStringLiteral("C.mm"),
        QStringLiteral(R"(XRString(@"caf\U00e9", @"First"); XRString(@"café", @"Second");)"));
    LocalizableStringAggregator aggregator;
    // The only call name used by the source, so the default family finds nothing here.
    aggregator.setCustomMacroPrefix(QStringLiteral("XRString"));
    aggregator.beginProcessingFile(urlOf(sources, QStringLiteral("C.mm")));
    QList<LocalizableStringTable> tables = aggregator.aggregatedStringTables();
    QCOMPARE(tables.size(), 1);
    // Decoding is chosen on each table after aggregation, before it is written.
    tables[0].setShouldDecodeUnicodeSequences(decode);
    QVERIFY(tables[0].writeToFolder(QUrl::fromLocalFile(output.path()), Utf16WithBom));
    QCOMPARE(TextFile::read(output.filePath(QStringLiteral("Localizable.strings")))->text(), expected);
}

void TestLocalizableStringScanner::writeFailures()
{
    QTemporaryDir output;
    // A table name reaching above the output folder must be refused with the table's own error
    // domain, and no file may appear outside it.
    LocalizableStringTable escaping(QStringLiteral("../Outside"));
    escaping.addEntry({ QStringLiteral("k"), QStringLiteral("k"), {}, escaping.name() });
    Error error;
    QVERIFY(!escaping.writeToFolder(QUrl::fromLocalFile(output.path()), Utf16WithBom, &error));
    QCOMPARE(error.domain(), LocalizableStringTable::ErrorDomain);
    QVERIFY(!QFileInfo::exists(QDir(output.path()).filePath(QStringLiteral("../Outside.strings"))));

    LocalizableStringTable plain(QStringLiteral("Localizable"));
    // Reset so the check below sees an error set by this call, not the one left from the first
    // table.
    error = Error();
    // Writing into a folder that does not exist fails and fills in the error.
    QVERIFY(
        !plain.writeToFolder(QUrl::fromLocalFile(output.filePath(QStringLiteral("missing"))), Utf16WithBom, &error));
    QVERIFY(!error.isNull());
}

QTEST_GUILESS_MAIN(TestLocalizableStringScanner)
#include "tst_localizablestringscanner.moc"

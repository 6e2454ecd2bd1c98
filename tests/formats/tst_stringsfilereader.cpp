/*
 * Exercises the .strings readers against a StringsTestProject that keeps File, Language, Token and
 * Context objects in one managed object context. Most tests write raw bytes for each language of a
 * File and run XRStringsFileReader through the read helper, one language at a time. They then
 * check token names and order, per-language texts, comments, contexts, the file header and the
 * objectsDidChange notifications. Later languages attach their texts to tokens the first language
 * created, matching by exact key and occurrence. A read that fails must leave the model and the
 * notification count untouched, and the merge reader holds its changes back until finishWithError.
 */
#include "StringsTestProject.h"
#include "TestDefaults.h"

#include "formats/XRMergeStringsFileReader.h"
#include "formats/XRStringsFileReader.h"
#include "model/Context.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

#include <QSignalSpy>
#include <QStringEncoder>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestStringsFileReader : public QObject
{
    Q_OBJECT

private:
    // Looks the name up below the strings/ test data folder. When the file cannot be opened it
    // returns an empty array, which reads as an empty file, so a missing fixture fails at the
    // later comparisons rather than here.
    static QByteArray fixture(const QString &name)
    {
        QFile file(QFINDTESTDATA(QStringLiteral("strings/") + name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Each call uses a new reader, so only what was stored in the project carries over from one
    // language's read to the next. The main context is set before readFile so the reader works on
    // the project's objects. error may be null for tests that only check the result.
    static bool read(StringsTestProject &project, File *file, const QString &language, Error *error = nullptr)
    {
        XRStringsFileReader reader;
        reader.setMainContext(project.context());
        return reader.readFile(file, project.language(language), error);
    }

private Q_SLOTS:
    void readsStatementsCommentsAndHeader()
    {
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("Localizable.strings"), { QStringLiteral("de") });
        project.writeBytes(file, QStringLiteral("de"), fixture(QStringLiteral("Localizable.strings")));
        // The spy is attached before the read so that every change notification the read sends is
        // counted.
        QSignalSpy merged(project.context(), &ManagedObjectContext::objectsDidChange);

        Error error;
        QVERIFY2(read(project, file, QStringLiteral("de"), &error), qPrintable(error.localizedDescription()));
        // The whole file arrives as one change notification, not one per token or per statement.
        QCOMPARE(merged.size(), 1);
        // The header is the first comment's text without its comment markers, with its spaces and
        // line break kept.
        QCOMPARE(file->fileHeader(), QStringLiteral(" Localizable.strings\n   Sample app, German "));

        const QList<Token *> tokens = StringsTestProject::tokens(file);
        QStringList names;
        for (const Token *token : tokens)
            names.append(token->name());
        // A key that stands twice yields two tokens, in file order.
        QCOMPARE(names, QStringList({ "greeting", "farewell", "repeated", "repeated", "path", "bareKey", "keyOnly" }));

        Language *de = project.language(QStringLiteral("de"));
        QCOMPARE(StringsTestProject::text(tokens[0], de), QStringLiteral("Hallo \"Welt\""));
        // Both comments above the key survive, apart.
        QCOMPARE(tokens[0]->comments(), QStringLiteral("Section: Greetings\nShown on the start screen"));
        // The group takes the last comment above the key, while comments() keeps both comments
        // joined by a line break.
        QCOMPARE(tokens[0]->context()->name(), QStringLiteral("Shown on the start screen"));
        QCOMPARE(StringsTestProject::text(tokens[1], de), QStringLiteral("Tschüss\n%@"));
        QCOMPARE(tokens[1]->comments(), QString());
        // farewell has no comment of its own, so its comments are empty, but it stays in the group
        // opened for greeting.
        QCOMPARE(tokens[1]->context(), tokens[0]->context());
        QCOMPARE(StringsTestProject::text(tokens[2], de), QStringLiteral("erste"));
        QCOMPARE(tokens[2]->comments(), QStringLiteral("A key that stands twice"));
        QCOMPARE(StringsTestProject::text(tokens[3], de), QStringLiteral("zweite"));
        QCOMPARE(StringsTestProject::text(tokens[4], de), QStringLiteral("C:\\Programme\\%1$@"));
        QCOMPARE(StringsTestProject::text(tokens[5], de), QStringLiteral("bareValue"));
        // A key alone means key = key.
        QCOMPARE(StringsTestProject::text(tokens[6], de), QStringLiteral("keyOnly"));
    }

    void eachLanguageFillsTheSameTokens()
    {
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("en"), QStringLiteral("de") });
        project.writeBytes(file, QStringLiteral("en"), "\"k\" = \"one\";\n\"k\" = \"two\";\n\"only\" = \"en\";\n");
        project.writeBytes(file, QStringLiteral("de"),
            "\"only\" = \"de\";\n\"k\" = \"eins\";\n\"k\" = \"zwei\";\n\"k\" = \"drei\";\n");
        QVERIFY(read(project, file, QStringLiteral("en")));
        QVERIFY(read(project, file, QStringLiteral("de")));

        const QList<Token *> tokens = StringsTestProject::tokens(file);
        // Tokens pair by key and occurrence. English makes k, k, only. German's only finds its
        // token whatever its position, and its first and second k fill the two k tokens. Its third
        // k has no English token left, so a fourth token is appended after the others.
        QCOMPARE(tokens.size(), 4);
        Language *en = project.language(QStringLiteral("en"));
        Language *de = project.language(QStringLiteral("de"));
        QCOMPARE(StringsTestProject::text(tokens[0], en) + "/" + StringsTestProject::text(tokens[0], de),
            QStringLiteral("one/eins"));
        QCOMPARE(StringsTestProject::text(tokens[1], en) + "/" + StringsTestProject::text(tokens[1], de),
            QStringLiteral("two/zwei"));
        QCOMPARE(StringsTestProject::text(tokens[2], de), QStringLiteral("de"));
        QCOMPARE(tokens[3]->name(), QStringLiteral("k"));
        QCOMPARE(StringsTestProject::text(tokens[3], en), QStringLiteral("<none>"));
        QCOMPARE(StringsTestProject::text(tokens[3], de), QStringLiteral("drei"));
    }

    // The second language finds each key's token by name whatever its order, telling
    // apart names that differ in case or normalization only.
    void secondLanguageFindsItsKeys_data()
    {
        // Each row gives the English bytes (read first), the German bytes (read second) and the
        // expected tokens as name:English/German, with - where that language has no string.
        QTest::addColumn<QByteArray>("en");
        QTest::addColumn<QByteArray>("de");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("same order") << QByteArray("\"a\" = \"A\";\n\"b\" = \"B\";\n\"c\" = \"C\";\n")
                                    << QByteArray("\"a\" = \"1\";\n\"b\" = \"2\";\n\"c\" = \"3\";\n")
                                    << QStringList({ "a:A/1", "b:B/2", "c:C/3" });
        QTest::newRow("other order") << QByteArray("\"a\" = \"A\";\n\"b\" = \"B\";\n\"c\" = \"C\";\n")
                                     << QByteArray("\"c\" = \"3\";\n\"a\" = \"1\";\n\"b\" = \"2\";\n")
                                     << QStringList({ "a:A/1", "b:B/2", "c:C/3" });
        // b gets no German string and keeps its place. new is absent from English, so it is
        // appended after the English tokens.
        QTest::newRow("a key left out and one added")
            << QByteArray("\"a\" = \"A\";\n\"b\" = \"B\";\n\"c\" = \"C\";\n")
            << QByteArray("\"a\" = \"1\";\n\"new\" = \"4\";\n\"c\" = \"3\";\n")
            << QStringList({ "a:A/1", "b:B/-", "c:C/3", "new:-/4" });
        // Keys that differ only in case stay separate tokens, and each German text finds its own.
        QTest::newRow("case") << QByteArray("\"Key\" = \"A\";\n\"key\" = \"B\";\n")
                              << QByteArray("\"key\" = \"2\";\n\"Key\" = \"1\";\n")
                              << QStringList({ "Key:A/1", "key:B/2" });
        // The same word written precomposed and with a combining accent makes two tokens, because
        // names are compared without Unicode normalization.
        QTest::newRow("normalization") << QByteArray("\"caf\xC3\xA9\" = \"A\";\n\"cafe\xCC\x81\" = \"B\";\n")
                                       << QByteArray("\"cafe\xCC\x81\" = \"2\";\n\"caf\xC3\xA9\" = \"1\";\n")
                                       << QStringList({ "caf\u00E9:A/1", "cafe\u0301:B/2" });
        // The second German a has no second English a to fill, so it becomes a new token at the
        // end with no English text.
        QTest::newRow("repeated in the second language only")
            << QByteArray("\"a\" = \"A\";\n\"b\" = \"B\";\n")
            << QByteArray("\"a\" = \"1\";\n\"a\" = \"again\";\n\"b\" = \"2\";\n")
            << QStringList({ "a:A/1", "b:B/2", "a:-/again" });
        // Repeats pair in order of occurrence: the first German a fills the token of the first
        // English a and the second fills the second, wherever b stands.
        QTest::newRow("repeated in both") << QByteArray("\"a\" = \"A1\";\n\"b\" = \"B\";\n\"a\" = \"A2\";\n")
                                          << QByteArray("\"b\" = \"2\";\n\"a\" = \"1\";\n\"a\" = \"1b\";\n")
                                          << QStringList({ "a:A1/1", "b:B/2", "a:A2/1b" });
    }

    void secondLanguageFindsItsKeys()
    {
        QFETCH(QByteArray, en);
        QFETCH(QByteArray, de);
        QFETCH(QStringList, expected);
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("en"), QStringLiteral("de") });
        project.writeBytes(file, QStringLiteral("en"), en);
        project.writeBytes(file, QStringLiteral("de"), de);
        QVERIFY(read(project, file, QStringLiteral("en")));
        QVERIFY(read(project, file, QStringLiteral("de")));

        Language *english = project.language(QStringLiteral("en"));
        Language *german = project.language(QStringLiteral("de"));
        // Unlike StringsTestProject::text, this shows - for a missing string, which keeps the
        // expected rows short.
        const auto text = [](const Token *token, Language *language) {
            const LocalizedString *string = token->localizedStringForLanguage(language);
            return string ? string->localizedString() : QStringLiteral("-");
        };
        QStringList actual;
        for (const Token *token : StringsTestProject::tokens(file))
            actual.append(token->name() + ":" + text(token, english) + "/" + text(token, german));
        QCOMPARE(actual, expected);
    }

    // A key's group is the last comment above it in the first language read that has
    // one; comments that group no key of their own leave no group behind, and a comment
    // met again joins its group.
    void groupsComeFromTheFirstCommentAboveEachKey()
    {
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("en"), QStringLiteral("de") });
        // Trace for English: k1 sits under A. B and C both stand above k2, so k2 takes C and B
        // groups nothing. k3 has no comment and stays in C. The second A above k5 joins the
        // existing A group, and the trailing comment has no key after it.
        project.writeBytes(file, QStringLiteral("en"),
            "/* A */\n\"k1\" = \"1\";\n/* B */\n/* C */\n\"k2\" = \"2\";\n\"k3\" = \"3\";\n"
            "/* A */\n\"k5\" = \"5\";\n/* trailing */\n");
        // For German, k1, k2 and k3 already have groups from English, so X and Y are not used.
        // Only k4 is new, and it takes Z.
        project.writeBytes(file, QStringLiteral("de"),
            "/* X */\n\"k1\" = \"1\";\n/* Y */\n\"k2\" = \"2\";\n\"k3\" = \"3\";\n/* Z */\n\"k4\" = \"4\";\n");
        QVERIFY(read(project, file, QStringLiteral("en")));
        QVERIFY(read(project, file, QStringLiteral("de")));

        QStringList groups;
        for (const Token *token : StringsTestProject::tokens(file))
            groups.append(token->name() + ":" + token->context()->name());
        // k4 comes last because it is appended after every English token.
        QCOMPARE(groups, QStringList({ "k1:A", "k2:C", "k3:C", "k5:A", "k4:Z" }));
        QStringList fileGroups;
        for (const Context *context : file->contexts())
            fileGroups.append(context->name());
        // The file lists only groups that hold a key, in the order they were first made: A, C,
        // then Z. B, X, Y and trailing are absent.
        QCOMPARE(fileGroups, QStringList({ "A", "C", "Z" }));
    }

    void readsEveryEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The text holds a two-line header, a key outside Latin-1 and a value with CJK and an
        // emoji, which needs a surrogate pair in UTF-16, so each decoding path sees more than
        // ASCII.
        const QString text = QStringLiteral("/* Kopf\n   Zeile */\n\n\"€uro\" = \"Grüße, 世界 🎉\";\n");
        auto encode = [&](QStringConverter::Encoding encoding, bool bom) {
            // WriteBom puts the byte order mark in front of the encoded text. Without it, the
            // reader has only the bytes themselves to choose the encoding.
            QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
            return QByteArray(encoder.encode(text));
        };
        QTest::newRow("UTF-8") << encode(QStringConverter::Utf8, false);
        QTest::newRow("UTF-8 with BOM") << encode(QStringConverter::Utf8, true);
        QTest::newRow("UTF-16 LE with BOM") << encode(QStringConverter::Utf16LE, true);
        QTest::newRow("UTF-16 BE with BOM") << encode(QStringConverter::Utf16BE, true);
        // The UTF-16 rows without a mark require the reader to find both the encoding and the byte
        // order from the content.
        QTest::newRow("UTF-16 LE") << encode(QStringConverter::Utf16LE, false);
        QTest::newRow("UTF-16 BE") << encode(QStringConverter::Utf16BE, false);
    }

    void readsEveryEncoding()
    {
        QFETCH(QByteArray, bytes);
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("de") });
        project.writeBytes(file, QStringLiteral("de"), bytes);
        QVERIFY(read(project, file, QStringLiteral("de")));
        // The header and key compare exactly, so no byte order mark may survive as a character at
        // the start of the text.
        QCOMPARE(file->fileHeader(), QStringLiteral(" Kopf\n   Zeile "));
        QCOMPARE(file->tokens().size(), 1);
        QCOMPARE(file->tokens()[0]->name(), QStringLiteral("€uro"));
        QCOMPARE(StringsTestProject::text(file->tokens()[0], project.language(QStringLiteral("de"))),
            QStringLiteral("Grüße, 世界 🎉"));
    }

    void readsLegacyEightBitText()
    {
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("de") });
        // These bytes are not valid UTF-8, so the reader falls back to an eight-bit encoding for
        // the key and the value alike.
        project.writeBytes(file, QStringLiteral("de"), "\"Gr\xfc\xdf\x65\" = \"5 \x80\";\n"); // Windows-1252
        QVERIFY(read(project, file, QStringLiteral("de")));
        QCOMPARE(file->tokens()[0]->name(), QStringLiteral("Grüße"));
        QCOMPARE(
            StringsTestProject::text(file->tokens()[0], project.language(QStringLiteral("de"))), QStringLiteral("5 €"));
    }

    void parseErrorsReportLineAndPosition_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("key");
        // In every row, position counts characters from 1 within the line. key is the last key
        // read before the error, empty when there was none.
        QTest::newRow("first line") << QByteArray("= \"x\";\n") << 1 << 1 << "expected translation key" << QString();
        QTest::newRow("first character of line 3")
            << QByteArray("\"a\" = \"b\";\n\"c\" = \"d\";\n;\n") << 3 << 1 << "expected translation key"
            << "c";
        // CR LF ends one line. In "c" "d" the second string starts at character 5, where '=' was
        // expected.
        QTest::newRow("middle, CR LF") << QByteArray("\"a\" = \"b\";\r\n\"c\" \"d\";\r\n\"e\" = \"f\";\r\n") << 2 << 5
                                       << "expected '='"
                                       << "c";
        QTest::newRow("last line, CR LF")
            << QByteArray("\"a\" = \"b\";\r\n\r\n/* c */\r\n\"c\" = \"d\" \"e\";") << 4 << 11 << "expected ';'"
            << "c";
        // The ';' at character 7 stands where the value should start.
        QTest::newRow("value missing") << QByteArray("\"a\" = ;\n") << 1 << 7 << "expected translated string"
                                       << "a";
        // The input ends after "d", and the error points at that last token, which starts at
        // character 7.
        QTest::newRow("no ';' at the end")
            << QByteArray("\"a\" = \"b\";\n\"c\" = \"d\"") << 2 << 7 << "unexpected end of input"
            << "c";
        // The unterminated string is reported at its opening quote, character 7; the reason text
        // is not checked for this row.
        QTest::newRow("unterminated string, CR LF")
            << QByteArray("\"a\" = \"b\";\r\n\"c\" = \"d;\r\n") << 2 << 7 << QString() << "c";
        // A character that starts no token is named where it stands, not at the token before.
        QTest::newRow("refused character in a key")
            << QByteArray("\"a\" = \"b\";\n\n  com.app+x = \"y\";\n") << 3 << 10 << "unexpected character '+'"
            << "com.app";
        QTest::newRow("refused character after a statement")
            << QByteArray("k = v;\n\t#") << 2 << 2 << "unexpected character '#'"
            << "k";
        // The refused character takes one position, at 5, although it is two UTF-16 code units,
        // and the message quotes it whole.
        QTest::newRow("refused character outside the BMP")
            << QByteArray("k = \xF0\x9F\x98\x80;") << 1 << 5 << "unexpected character '\xF0\x9F\x98\x80'"
            << "k";
    }

    void parseErrorsReportLineAndPosition()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(int, position);
        QFETCH(QString, reason);
        QFETCH(QString, key);
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("de") });
        project.writeBytes(file, QStringLiteral("de"), bytes);
        QSignalSpy merged(project.context(), &ManagedObjectContext::objectsDidChange);

        Error error;
        QVERIFY(!read(project, file, QStringLiteral("de"), &error));
        // Every parse error shares this domain and code 201, so callers tell failures apart by
        // line, position and reason.
        QCOMPARE(error.domain(), XRStringsFileReader::TokenizerErrorName);
        QCOMPARE(error.code(), 201);
        QCOMPARE(error.userInfoValue(XRStringsFileReader::ErrorLineKey).toInt(), line);
        QCOMPARE(error.userInfoValue(XRStringsFileReader::ErrorPositionInLineKey).toInt(), position);
        // Rows with an empty reason only check where the error is.
        if (!reason.isEmpty())
            QCOMPARE(error.localizedDescription(), reason);
        QCOMPARE(error.userInfoValue(XRStringsFileReader::ErrorKeyKey).toString(), key);
        // The error also names the File and Language that failed, so a caller reading several
        // languages can tell which one broke.
        QCOMPARE(error.userInfoValue(XRStringsFileReader::ErrorFileKey).value<File *>(), file);
        QCOMPARE(error.userInfoValue(XRStringsFileReader::ErrorLanguageKey).value<Language *>(),
            project.language(QStringLiteral("de")));
        // Statements before the error are not kept.
        QVERIFY(file->tokens().isEmpty());
        // No groups are kept either, and no change notification is sent: the read is all or
        // nothing.
        QVERIFY(file->contexts().isEmpty());
        QCOMPARE(merged.size(), 0);
    }

    void unquotedWords_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");

        QTest::newRow("letters and digits") << u"Key2 = Wert9;"_s << u"Key2"_s << u"Wert9"_s;
        QTest::newRow("underscore and dot") << u"com_example_app.dimensions = \"Abmessungen\";"_s
                                            << u"com_example_app.dimensions"_s << u"Abmessungen"_s;
        QTest::newRow("dollar") << u"$price = a$b;"_s << u"$price"_s << u"a$b"_s;
        QTest::newRow("colon") << u"scheme:path = x:y;"_s << u"scheme:path"_s << u"x:y"_s;
        QTest::newRow("slash") << u"a/b = /usr/bin;"_s << u"a/b"_s << u"/usr/bin"_s;
        QTest::newRow("hyphen") << u"-x-y = -1;"_s << u"-x-y"_s << u"-1"_s;
        // A key with no = and no value takes the key as its text.
        QTest::newRow("key alone") << u"menu.file-open;"_s << u"menu.file-open"_s << u"menu.file-open"_s;
    }

    // Words without quotes take the characters Apple's reader takes.
    void unquotedWords()
    {
        QFETCH(QString, statement);
        QFETCH(QString, key);
        QFETCH(QString, value);
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(u"L.strings"_s, { u"de"_s });
        // The statement follows a comment line and must still parse as exactly one token.
        project.writeBytes(file, u"de"_s, (u"/* c */\n"_s + statement + u"\n"_s).toUtf8());

        Error error;
        QVERIFY2(read(project, file, u"de"_s, &error), qPrintable(error.localizedDescription()));
        QCOMPARE(file->tokens().size(), 1);
        QCOMPARE(file->tokens()[0]->name(), key);
        QCOMPARE(StringsTestProject::text(file->tokens()[0], project.language(u"de"_s)), value);
    }

    void failedLanguageLeavesTheOthersAlone()
    {
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("en"), QStringLiteral("de") });
        project.writeBytes(file, QStringLiteral("en"), "/* English\n header */\n\"a\" = \"A\";\n");
        // German reads a and b but fails at the x after "C".
        project.writeBytes(file, QStringLiteral("de"),
            "/* German\n header */\n\"a\" = \"Ä\";\n/* New */\n\"b\" = \"B\";\n\"c\" = \"C\" x;\n");
        QVERIFY(read(project, file, QStringLiteral("en")));
        QVERIFY(!read(project, file, QStringLiteral("de")));

        // The German header, the German text for a, b and the New group are all discarded, while
        // English's header, token and text stay.
        QCOMPARE(file->fileHeader(), QStringLiteral(" English\n header "));
        QCOMPARE(file->tokens().size(), 1);
        // No group exists, since English has no comment above a and German's New was dropped.
        QCOMPARE(file->contexts().size(), 0);
        Token *a = file->tokens()[0];
        QCOMPARE(StringsTestProject::text(a, project.language(QStringLiteral("en"))), QStringLiteral("A"));
        QCOMPARE(StringsTestProject::text(a, project.language(QStringLiteral("de"))), QStringLiteral("<none>"));
    }

    void emptyFileCreatesNothing()
    {
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("de") });
        project.writeBytes(file, QStringLiteral("de"), "");
        QSignalSpy merged(project.context(), &ManagedObjectContext::objectsDidChange);
        // Empty input is a successful read that creates no tokens and sends no notification.
        QVERIFY(read(project, file, QStringLiteral("de")));
        QVERIFY(file->tokens().isEmpty());
        QCOMPARE(merged.size(), 0);
    }

    void missingFileFailsWithTheReadError()
    {
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("de") });
        Error error;
        // No bytes were written for de, so opening the file fails, that failure comes back as the
        // error, and no tokens are made.
        QVERIFY(!read(project, file, QStringLiteral("de"), &error));
        QVERIFY(!error.isNull());
        QVERIFY(file->tokens().isEmpty());
    }

    void allLanguagesStartWithThePrimaryOne()
    {
        // With defaultImportLanguage set to de, German is read before English, whatever order the
        // file lists its languages in.
        TestDefaults defaults({ { QStringLiteral("defaultImportLanguage"), QStringLiteral("de") } });
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("en"), QStringLiteral("de") });
        project.writeBytes(file, QStringLiteral("en"), "\"a\" = \"A\";\n\"b\" = \"B\";\n");
        project.writeBytes(file, QStringLiteral("de"), "\"b\" = \"B\";\n\"a\" = \"A\";\n");
        XRStringsFileReader reader;
        reader.setMainContext(project.context());
        Error error;
        // Without a language argument, readFile reads every language of the file.
        QVERIFY(reader.readFile(file, &error));
        const QList<Token *> tokens = StringsTestProject::tokens(file);
        QCOMPARE(tokens.size(), 2);
        // German's order, b then a, decides the token order, which shows German was read first.
        QCOMPARE(tokens[0]->name(), QStringLiteral("b"));
    }

    void mergeAddsOnlyNewKeys()
    {
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("en") });
        Language *en = project.language(QStringLiteral("en"));
        // a already exists in English with the text kept before any merge.
        project.addToken(file, QStringLiteral("a"), { { QStringLiteral("en"), QStringLiteral("kept") } });
        QTemporaryDir dir;
        auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile out(dir.filePath(name));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        };
        write(QStringLiteral("good.strings"), "/* Says a */\n\"a\" = \"other\";\n/* New key */\n\"b\" = \"B\";\n");
        // bad.strings fails at the missing value of d, after c was read.
        write(QStringLiteral("bad.strings"), "\"c\" = \"C\";\n\"d\" = ;\n");
        QSignalSpy merged(project.context(), &ManagedObjectContext::objectsDidChange);

        XRMergeStringsFileReader reader;
        reader.prepareWithDocumentContext(project.context());
        // In good.strings, a already exists and is skipped along with its other text and comment;
        // only b is added.
        QVERIFY(reader.importStringsFileWithPath(dir.filePath(QStringLiteral("good.strings")), file, en));
        Error error;
        // A failing file returns the same parse code 201 as the plain reader.
        QVERIFY(!reader.importStringsFileWithPath(dir.filePath(QStringLiteral("bad.strings")), file, en, &error));
        QCOMPARE(error.code(), 201);
        // Nothing is announced while imports are pending, even after a successful one.
        QCOMPARE(merged.size(), 0);
        // finishWithError returns true here and sends the held changes as one notification; the
        // good file's b survives the bad file's failure.
        QVERIFY(reader.finishWithError());
        QCOMPARE(merged.size(), 1);

        const QList<Token *> tokens = StringsTestProject::tokens(file);
        // c from bad.strings is not among the tokens, so a failed file adds nothing.
        QCOMPARE(tokens.size(), 2);
        // The existing English text of a is kept, not replaced by other.
        QCOMPARE(StringsTestProject::text(tokens[0], en), QStringLiteral("kept"));
        QCOMPARE(tokens[1]->name(), QStringLiteral("b"));
        QCOMPARE(tokens[1]->comments(), QStringLiteral("New key"));
        QCOMPARE(StringsTestProject::text(tokens[1], en), QStringLiteral("B"));
    }
};

QTEST_GUILESS_MAIN(TestStringsFileReader)
#include "tst_stringsfilereader.moc"

/*
 * Exercises XRStringsFileWriter, mostly by reading a file into a StringsTestProject and writing it
 * back for one language. When edits are set, the writer patches the bytes on disk. An empty edit
 * list leaves the file and its modification time alone, and each edit changes only its own
 * statement, keeping encoding, byte order mark and header. Tests without edits write from the
 * model and read the result back in a second project to check how texts, keys and comments are
 * escaped. The rest check which tokens each export type writes, the error domain, codes and
 * userInfo on failure, and that nothing is written outside the project folder.
 */
#include "StringsTestProject.h"
#include "TestDefaults.h"

#include "formats/XRStringsFileReader.h"
#include "formats/XRStringsFileWriter.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

#include <QFileInfo>
#include <QStringEncoder>
#include <QtTest>

using ExportType = XRStringsFileWriter::ExportType;

class TestStringsFileWriter : public QObject
{
    Q_OBJECT

private:
    // Encodes with or without the byte order mark, so an expected file can be built in the same
    // encoding as the original.
    static QByteArray encode(const QString &text, QStringConverter::Encoding encoding, bool bom)
    {
        QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return encoder.encode(text);
    }

    // Each call uses a fresh reader; no error is collected because these tests only check success.
    static bool read(StringsTestProject &project, File *file, const QString &language)
    {
        XRStringsFileReader reader;
        reader.setMainContext(project.context());
        return reader.readFile(file, project.language(language));
    }

    // Moves the file's modification time three days back and returns the time the file system then
    // reports, or an invalid time when that fails. A later rewrite would then show a newer time,
    // even within the same second.
    static QDateTime backdate(const QString &path)
    {
        QFile file(path);
        const QDateTime past = QDateTime::currentDateTimeUtc().addDays(-3);
        if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(past, QFileDevice::FileModificationTime))
            return {};
        return QFileInfo(path).lastModified();
    }

    // One text changed since the file was read.
    static StringsFileEdits valueEdit(
        const QString &key, const QString &before, const QString &after, const QString &comment = {})
    {
        // Both entries carry the same key and comment, so the edit changes only the text of that
        // statement.
        return { .edits = { { StringsEntry { key, before, comment }, 0, StringsEntry { key, after, comment } } } };
    }

    // A file as the writer writes it, so that reading and writing gives the same bytes.
    static QString canonicalText()
    {
        // The text uses escaped quotes, an escaped backslash, \n and \t escapes, a two-line
        // comment, an emoji and CJK, with a blank line after each statement, so it covers both
        // escaping and encoding.
        return QStringLiteral("/* Localizable.strings\n   Beispiel */\n\n"
                              "/* Greeting\nsecond line */\n\"greeting\" = \"Hallo \\\"Welt\\\"\";\n\n"
                              "\"path\" = \"C:\\\\Temp\\n%1$@\\t🎉\";\n\n"
                              "/* Chinese */\n\"zh\" = \"你好，世界\";\n\n");
    }

private Q_SLOTS:
    void unchangedTextIsNotWrittenAndEditsKeepTheEncoding_data()
    {
        // The encoding travels as an int and is cast back with
        // QStringConverter::Encoding(encoding).
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::newRow("UTF-8") << int(QStringConverter::Utf8) << false;
        QTest::newRow("UTF-8 with BOM") << int(QStringConverter::Utf8) << true;
        QTest::newRow("UTF-16 LE with BOM") << int(QStringConverter::Utf16LE) << true;
        QTest::newRow("UTF-16 BE with BOM") << int(QStringConverter::Utf16BE) << true;
        QTest::newRow("UTF-16 LE") << int(QStringConverter::Utf16LE) << false;
        QTest::newRow("UTF-16 BE") << int(QStringConverter::Utf16BE) << false;
    }

    void unchangedTextIsNotWrittenAndEditsKeepTheEncoding()
    {
        QFETCH(int, encoding);
        QFETCH(bool, bom);
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("de") });
        Language *de = project.language(QStringLiteral("de"));
        // original keeps the exact bytes, mark included, for the comparisons below.
        const QByteArray original = encode(canonicalText(), QStringConverter::Encoding(encoding), bom);
        project.writeBytes(file, QStringLiteral("de"), original);
        QVERIFY(read(project, file, QStringLiteral("de")));
        const QDateTime modified = backdate(project.pathOf(file, QStringLiteral("de")));
        // An invalid time means the backdate failed, which would make the unchanged-time check
        // meaningless.
        QVERIFY(modified.isValid());

        XRStringsFileWriter writer;
        StringsFileEdits noEdits;
        // An empty edit list is set, not left out, so the writer patches the file with nothing to
        // apply.
        writer.setEdits(&noEdits);
        Error error;
        QVERIFY2(writer.writeFile(file, de, &error), qPrintable(error.localizedDescription()));
        QCOMPARE(project.bytes(file, QStringLiteral("de")), original);
        // The unchanged time shows the file was not written at all, not merely written again with
        // equal bytes.
        QCOMPARE(QFileInfo(project.pathOf(file, QStringLiteral("de"))).lastModified(), modified);

        // The before text and the comment must be the ones read from the file, line break
        // included, for the edit to find its statement.
        StringsFileEdits edits = valueEdit(QStringLiteral("greeting"), QStringLiteral("Hallo \"Welt\""),
            QStringLiteral("Servus"), QStringLiteral("Greeting\nsecond line"));
        writer.setEdits(&edits);
        QVERIFY(writer.writeFile(file, de, &error));
        QString edited = canonicalText();
        // Only the value changes: the expected bytes are canonicalText with the escaped old text
        // swapped, encoded as before, mark included.
        edited.replace(QStringLiteral("Hallo \\\"Welt\\\""), QStringLiteral("Servus"));
        QCOMPARE(project.bytes(file, QStringLiteral("de")), encode(edited, QStringConverter::Encoding(encoding), bom));
    }

    void eachLanguageKeepsItsOwnHeader()
    {
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("en"), QStringLiteral("de") });
        Language *de = project.language(QStringLiteral("de"));
        project.writeBytes(file, QStringLiteral("en"), "/* App\n   English */\n\n\"k\" = \"Yes\";\n\n");
        project.writeBytes(file, QStringLiteral("de"), "/* App\n   Deutsch von Anna */\n\n\"k\" = \"Ja\";\n\n");
        QVERIFY(read(project, file, QStringLiteral("en")));
        // English is read first, so the header held in the model is the English one.
        QVERIFY(read(project, file, QStringLiteral("de")));

        XRStringsFileWriter writer;
        StringsFileEdits edits = valueEdit(QStringLiteral("k"), QStringLiteral("Ja"), QStringLiteral("Jawohl"));
        writer.setEdits(&edits);
        Error error;
        QVERIFY2(writer.writeFile(file, de, &error), qPrintable(error.localizedDescription()));
        // German's header stays as it is on disk; the model's English header is not written into
        // it.
        QCOMPARE(project.bytes(file, QStringLiteral("de")),
            QByteArray("/* App\n   Deutsch von Anna */\n\n\"k\" = \"Jawohl\";\n\n"));
    }

    void legacyEightBitFileKeepsItsBytesUntilAnEditNeedsUtf8()
    {
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("de") });
        Language *de = project.language(QStringLiteral("de"));
        // These bytes are not valid UTF-8, so the read takes them as the legacy encoding reported
        // further down.
        project.writeBytes(file, QStringLiteral("de"), "\"Gr\xfc\xdf\x65\" = \"5 \x80\";\n\"k\" = \"\x81\";\n");
        QVERIFY(read(project, file, QStringLiteral("de")));

        XRStringsFileWriter writer;
        StringsFileEdits noEdits;
        writer.setEdits(&noEdits);
        Error error;
        // With no edits, the legacy file is left as it is and no error is set.
        QVERIFY(writer.writeFile(file, de, &error));
        QVERIFY(error.isNull());
        // The read turned the lone byte of k into U+0081, so that is the before text. süß fits the
        // legacy encoding, so it is written in it and the other bytes stay as they were.
        StringsFileEdits fits = valueEdit(QStringLiteral("k"), QStringLiteral("\u0081"), QStringLiteral("süß"));
        writer.setEdits(&fits);
        QVERIFY(writer.writeFile(file, de, &error));
        QVERIFY(error.isNull());
        QCOMPARE(project.bytes(file, QStringLiteral("de")),
            QByteArray("\"Gr\xfc\xdf\x65\" = \"5 \x80\";\n\"k\" = \"s\xfc\xdf\";\n"));

        StringsFileEdits needsUtf8 = valueEdit(QStringLiteral("k"), QStringLiteral("süß"), QStringLiteral("✓"));
        writer.setEdits(&needsUtf8);
        // ✓ has no legacy byte, so the whole file is rewritten in UTF-8. writeFile returns false
        // with code 1 to report the change of encoding, even though the new bytes are on disk.
        QVERIFY(!writer.writeFile(file, de, &error));
        QCOMPARE(error.domain(), XRStringsFileWriter::ErrorDomain);
        QCOMPARE(error.code(), 1);
        QCOMPARE(error.userInfoValue(XRStringsFileReader::ErrorFileKey).value<File *>(), file);
        QCOMPARE(error.userInfoValue(XRStringsFileReader::ErrorLanguageKey).value<Language *>(), de);
        QCOMPARE(
            error.userInfoValue(XRStringsFileWriter::PreviousEncodingKey).toString(), QStringLiteral("Windows-1252"));
        QCOMPARE(project.bytes(file, QStringLiteral("de")),
            QStringLiteral("\"Grüße\" = \"5 €\";\n\"k\" = \"✓\";\n").toUtf8());

        // Now in UTF-8, the next save has nothing to report.
        writer.setEdits(&noEdits);
        // error is reset first, so the error from the last save cannot fail the isNull check.
        error = Error();
        QVERIFY(writer.writeFile(file, de, &error));
        QVERIFY(error.isNull());
    }

    // Bytes that are valid UTF-8 read as UTF-8: once an edit takes away the bytes that
    // told the legacy encoding, the file is written in UTF-8 so that it reads back as saved.
    void legacyEightBitFileBecomesUtf8WhereItsBytesWouldReadOtherwise()
    {
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("de") });
        Language *de = project.language(QStringLiteral("de"));
        // k's byte keeps the file from being valid UTF-8, while m's two bytes on their own would
        // be valid UTF-8 and read as different text.
        project.writeBytes(file, QStringLiteral("de"), "\"k\" = \"\x81\";\n\"m\" = \"\xC3\xA9\";\n");
        QVERIFY(read(project, file, QStringLiteral("de")));

        XRStringsFileWriter writer;
        StringsFileEdits edits = valueEdit(QStringLiteral("k"), QStringLiteral("\u0081"), QStringLiteral("x"));
        writer.setEdits(&edits);
        Error error;
        // Once k becomes x the file would read as UTF-8, so it is written in UTF-8 with m's text
        // as it was read, and the change of encoding is reported as code 1.
        QVERIFY(!writer.writeFile(file, de, &error));
        QCOMPARE(error.code(), 1);
        QCOMPARE(
            project.bytes(file, QStringLiteral("de")), QStringLiteral("\"k\" = \"x\";\n\"m\" = \"√©\";\n").toUtf8());
    }

    void textsSurviveWriteAndRead_data()
    {
        QTest::addColumn<bool>("convertUnicode");
        QTest::addColumn<QString>("text");
        // backslash U holds literal backslash sequences that must come back as written rather than
        // as the characters they spell; empty checks a zero-length value.
        const QList<QPair<const char *, QString>> texts {
            { "backslash", QStringLiteral("C:\\dir\\n\\") },
            { "quotes", QStringLiteral("\"quoted\" and \\\"") },
            { "line breaks", QStringLiteral("one\ntwo\r\nthree\r") },
            { "control characters", QStringLiteral("\t\a\b\f\v") },
            { "backslash U", QStringLiteral("\\U00e9 \\u0041") },
            { "emoji and CJK", QStringLiteral("🎉 日本語 👍🏽") },
            { "empty", QString() },
            { "comment markers", QStringLiteral("/* not a comment */ // nor this") },
        };
        // Each text gets one row with convertUnicodeCharacters on and one with it off.
        for (bool convert : { true, false }) {
            for (const auto &[name, text] : texts)
                QTest::addRow("%s, convert %d", name, int(convert)) << convert << text;
        }
    }

    void textsSurviveWriteAndRead()
    {
        QFETCH(bool, convertUnicode);
        QFETCH(QString, text);
        // Either setting must give back the same text after a read.
        TestDefaults defaults({ { QStringLiteral("convertUnicodeCharacters"), convertUnicode } });
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("de") });
        // The text also starts the key, so keys go through the same escaping; the empty text gives
        // the key "key".
        project.addToken(file, text + QStringLiteral("key"), { { QStringLiteral("de"), text } });
        XRStringsFileWriter writer;
        // No file exists and no edits are set, so the writer writes the whole file from the model.
        QVERIFY(writer.writeFile(file, project.language(QStringLiteral("de"))));

        // A second project reads the bytes, so its tokens come from the file alone and not from
        // the first project's model.
        StringsTestProject other;
        File *copy = other.addFile(QStringLiteral("L.strings"), { QStringLiteral("de") });
        other.writeBytes(copy, QStringLiteral("de"), project.bytes(file, QStringLiteral("de")));
        QVERIFY(read(other, copy, QStringLiteral("de")));
        QCOMPARE(copy->tokens().size(), 1);
        QCOMPARE(copy->tokens()[0]->name(), text + QStringLiteral("key"));
        QCOMPARE(StringsTestProject::text(copy->tokens()[0], other.language(QStringLiteral("de"))), text);
    }

    void commentsSurviveWriteAndRead_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("quoted") << "\"Title\""
                                << "\"Title\"";
        QTest::newRow("slashes") << "// not a line comment"
                                 << "// not a line comment";
        QTest::newRow("two lines") << "Section\nGreeting"
                                   << "Section\nGreeting";
        // A closing comment marker inside the comment would end it early, so it is written with a
        // space inside and reads back as "a * / b".
        QTest::newRow("closing marker") << "a */ b"
                                        << "a * / b";
    }

    void commentsSurviveWriteAndRead()
    {
        QFETCH(QString, comment);
        QFETCH(QString, readBack);
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("de") });
        project.addToken(file, QStringLiteral("first"), { { QStringLiteral("de"), QStringLiteral("1") } })
            ->setComments(comment);
        project.addToken(file, QStringLiteral("second"), { { QStringLiteral("de"), QStringLiteral("2") } });
        QVERIFY(XRStringsFileWriter().writeFile(file, project.language(QStringLiteral("de"))));

        StringsTestProject other;
        File *copy = other.addFile(QStringLiteral("L.strings"), { QStringLiteral("de") });
        other.writeBytes(copy, QStringLiteral("de"), project.bytes(file, QStringLiteral("de")));
        QVERIFY(read(other, copy, QStringLiteral("de")));
        const QList<Token *> tokens = StringsTestProject::tokens(copy);
        QCOMPARE(tokens.size(), 2);
        QCOMPARE(tokens[0]->comments(), readBack);
        // second has no comment, and the read must not hand it first's comment.
        QCOMPARE(tokens[1]->comments(), QString());
    }

    void onlyTheLanguagesTextsAreWritten()
    {
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(
            QStringLiteral("L.strings"), { QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr") });
        file->setFileHeader(QStringLiteral("\n  Header text  \n"));
        project.addToken(file, QStringLiteral("both"),
            { { QStringLiteral("en"), QStringLiteral("Both") }, { QStringLiteral("de"), QStringLiteral("Beide") } });
        project.addToken(file, QStringLiteral("english"), { { QStringLiteral("en"), QStringLiteral("English") } });

        XRStringsFileWriter writer;
        for (const char *language : { "en", "de", "fr" })
            QVERIFY(writer.writeFile(file, project.language(QString::fromLatin1(language))));
        // German gets only both, since english has no German text. English gets both tokens, in
        // model order.
        QCOMPARE(
            project.bytes(file, QStringLiteral("de")), QByteArray("/* Header text\n */\n\n\"both\" = \"Beide\";\n\n"));
        QCOMPARE(project.bytes(file, QStringLiteral("en")),
            QByteArray("/* Header text\n */\n\n\"both\" = \"Both\";\n\n\"english\" = \"English\";\n\n"));
        // No statement in French: no file is made for it.
        QVERIFY(!QFileInfo::exists(project.pathOf(file, QStringLiteral("fr"))));
    }

    // What is on disk and cannot be patched is reported and left as it is.
    void fileThatNoLongerParsesIsNotWrittenOver()
    {
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("de") });
        Language *de = project.language(QStringLiteral("de"));
        project.addToken(file, QStringLiteral("k"), { { QStringLiteral("de"), QStringLiteral("v") } });
        const QByteArray broken("\"k\" = \"v\";\n\"other\" = \"unterminated;\n");
        project.writeBytes(file, QStringLiteral("de"), broken);

        XRStringsFileWriter writer;
        StringsFileEdits edits = valueEdit(QStringLiteral("k"), QStringLiteral("v"), QStringLiteral("w"));
        writer.setEdits(&edits);
        Error error;
        // The unpatchable file makes writeFile return false and report WriteError.
        QVERIFY(!writer.writeFile(file, de, &error));
        QCOMPARE(error.domain(), XRStringsFileWriter::ErrorDomain);
        QCOMPARE(error.code(), int(XRStringsFileWriter::WriteError));
        QCOMPARE(error.userInfoValue(XRStringsFileReader::ErrorLanguageKey).value<Language *>(), de);
        // The description names the line where the file on disk stops parsing.
        QVERIFY2(
            error.userInfoValue(XRStringsFileWriter::ErrorDescriptionKey).toString().contains(QLatin1String("line 2")),
            qPrintable(error.userInfoValue(XRStringsFileWriter::ErrorDescriptionKey).toString()));
        // The broken file is left byte for byte as it was.
        QCOMPARE(project.bytes(file, QStringLiteral("de")), broken);
    }

    void exportTypesChooseTheTokens_data()
    {
        // The type column is cast to ExportType. 9 is not one of the other rows' types, and it
        // lands where its row shows.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected");
        // The tokens are: done with Fertig, empty with an empty German text, and none with English
        // only. Type 1 writes the two without a non-empty German text, both as "".
        QTest::newRow("missing") << 1 << QStringLiteral("\"empty\" = \"\";\n\n\"none\" = \"\";\n\n");
        // Type 2 writes only the token that has text.
        QTest::newRow("translated") << 2 << QStringLiteral("\"done\" = \"Fertig\";\n\n");
        // Type 3 writes every token and fills the missing German text of none with "".
        QTest::newRow("all with empty values")
            << 3 << QStringLiteral("\"done\" = \"Fertig\";\n\n\"empty\" = \"\";\n\n\"none\" = \"\";\n\n");
        // Type 4 writes tokens that have a German string, even an empty one, and leaves none out;
        // type 9 does the same.
        QTest::newRow("all") << 4 << QStringLiteral("\"done\" = \"Fertig\";\n\n\"empty\" = \"\";\n\n");
        QTest::newRow("other") << 9 << QStringLiteral("\"done\" = \"Fertig\";\n\n\"empty\" = \"\";\n\n");
    }

    void exportTypesChooseTheTokens()
    {
        QFETCH(int, type);
        QFETCH(QString, expected);
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("de") });
        project.addToken(file, QStringLiteral("done"), { { QStringLiteral("de"), QStringLiteral("Fertig") } });
        project.addToken(file, QStringLiteral("empty"), { { QStringLiteral("de"), QString() } });
        project.addToken(file, QStringLiteral("none"), { { QStringLiteral("en"), QStringLiteral("None") } });
        XRStringsFileWriter writer;
        // fileContentWithTokens returns the text instead of writing it. With no header set, it
        // starts at the first statement, in manualSortIndex order.
        QCOMPARE(writer.fileContentWithTokens(file->tokens(), project.language(QStringLiteral("de")),
                     Token::manualSortIndex(), ExportType(type)),
            expected);
    }

    void failedWriteReportsTheFileAndLanguage()
    {
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(QStringLiteral("L.strings"), { QStringLiteral("de") });
        Language *de = project.language(QStringLiteral("de"));
        project.addToken(file, QStringLiteral("k"), { { QStringLiteral("de"), QStringLiteral("v") } });
        // The language folder is a plain file, so nothing can be written below it.
        QDir().mkpath(project.directory()->path());
        // A plain file takes the language folder's path, so creating the .strings file below it
        // fails.
        QFile blocker(QFileInfo(project.pathOf(file, QStringLiteral("de"))).path());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        XRStringsFileWriter writer;
        Error error;
        QVERIFY(!writer.writeFile(file, de, &error));
        QCOMPARE(error.domain(), XRStringsFileWriter::ErrorDomain);
        // Code 2 marks a failed write, apart from code 1 for a change of encoding.
        QCOMPARE(error.code(), 2);
        QCOMPARE(error.userInfoValue(XRStringsFileReader::ErrorFileKey).value<File *>(), file);
        // The description must not be empty, so the user sees why the write failed.
        QVERIFY(!error.userInfoValue(XRStringsFileWriter::ErrorDescriptionKey).toString().isEmpty());
    }

    // Whatever path a File holds and wherever links in the project lead, the writer
    // writes only inside the project folder.
    void writesNothingOutsideTheProjectFolder_data()
    {
        // <outside> is replaced by a relative path that climbs from the language folder up to the
        // outside folder.
        QTest::addColumn<QString>("filePath");
        // A link made at this place of the project, to a place outside it (or inside it,
        // when the target starts with "App/"); none when empty.
        QTest::addColumn<QString>("link");
        // Row 2 has an empty target, so its link leads to the outside folder itself.
        QTest::addColumn<QString>("linkTarget");
        QTest::addColumn<bool>("written");

        // The rows are: a path that climbs out of the project; the whole language folder linked
        // outside; a dangling link where the file goes, whose target does not exist; and the
        // language folder linked to a folder in the project, the only row that may write.
        QTest::newRow("path climbing out") << "<outside>/Planted.strings" << QString() << QString() << false;
        QTest::newRow("language folder linked outside") << "L.strings"
                                                        << "App/de.lproj"
                                                        << "" << false;
        QTest::newRow("dangling link in place of the file") << "L.strings"
                                                            << "App/de.lproj/L.strings"
                                                            << "Planted.strings" << false;
        QTest::newRow("language folder linked inside") << "L.strings"
                                                       << "App/de.lproj"
                                                       << "App/shared.lproj" << true;
    }

    void writesNothingOutsideTheProjectFolder()
    {
        QFETCH(QString, filePath);
        QFETCH(QString, link);
        QFETCH(QString, linkTarget);
        QFETCH(bool, written);
        TestDefaults defaults;
        StringsTestProject project;
        QTemporaryDir outside;
        // This is the folder that holds de's file, and where the links are placed.
        const QString languageFolder = project.projectDirectoryPath() + QStringLiteral("/App/de.lproj");
        // relativeFilePath gives the way from the language folder to the outside folder, so the
        // File's path leaves the project through ...
        filePath.replace(QStringLiteral("<outside>"), QDir(languageFolder).relativeFilePath(outside.path()));
        if (!link.isEmpty()) {
            // Targets starting with App/ resolve inside the project; all others resolve inside the
            // outside folder.
            const QString target = linkTarget.startsWith(QStringLiteral("App/"))
                ? project.projectDirectoryPath() + QLatin1Char('/') + linkTarget
                : outside.filePath(linkTarget);
            // shared.lproj is made in every row, so the inside link has an existing target.
            QDir().mkpath(project.projectDirectoryPath() + QStringLiteral("/App/shared.lproj"));
            QDir().mkpath(QFileInfo(project.projectDirectoryPath() + QLatin1Char('/') + link).path());
            // The row stops here when the platform cannot make the link.
            QVERIFY(QFile::link(target, project.projectDirectoryPath() + QLatin1Char('/') + link));
        }
        File *file = project.addFile(filePath, { QStringLiteral("de") });
        project.addToken(file, QStringLiteral("k"), { { QStringLiteral("de"), QStringLiteral("v") } });

        XRStringsFileWriter writer;
        Error error;
        QCOMPARE(writer.writeFile(file, project.language(QStringLiteral("de")), &error), written);
        // In every row the outside folder must stay empty, including the dangling link that would
        // otherwise create Planted.strings there.
        QVERIFY(QDir(outside.path()).isEmpty());
        if (!written) {
            // A refused path is reported as a failed write, code 2.
            QCOMPARE(error.code(), 2);
            QVERIFY2(error.userInfoValue(XRStringsFileWriter::ErrorDescriptionKey)
                         .toString()
                         .contains(QStringLiteral("outside the project folder")),
                qPrintable(error.userInfoValue(XRStringsFileWriter::ErrorDescriptionKey).toString()));
        } else {
            // The file is written through the inside link: one statement followed by a blank line.
            QCOMPARE(project.bytes(file, QStringLiteral("de")), QByteArray("\"k\" = \"v\";\n\n"));
        }
    }
};

QTEST_GUILESS_MAIN(TestStringsFileWriter)
#include "tst_stringsfilewriter.moc"

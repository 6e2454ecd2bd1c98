/*
 * Tests the translation strings format in both directions. The writer turns project files into
 * blocks, each opened by a header comment with @LANGUAGE, @DIRECTORY and @FILE lines. The reader
 * turns such text back into directories, virtual files, languages and tokens of a fresh document,
 * and the import reader writes the values into an existing project. Most tests build a small
 * project with addProjectFile, write text to a temporary file with writeText, read it, and then
 * inspect the store the reader filled.
 */
#include "StringsTestProject.h"
#include "TestDefaults.h"

#include "formats/XRTranslationStringsFileImportReader.h"
#include "formats/XRTranslationStringsFileReader.h"
#include "formats/XRTranslationStringsFileWriter.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/Token.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"

#include <QtTest>

using ExportType = XRStringsFileWriter::ExportType;

class TestTranslationStrings : public QObject
{
    Q_OBJECT

private:
    // A project file "App/Localizable.strings" in en and de: "a" translated, "b" not.
    static File *addProjectFile(StringsTestProject &project)
    {
        // The file is added in both languages, so "b" lacking a de text is what the Missing export
        // and the import tests rely on.
        File *file
            = project.addFile(QStringLiteral("Localizable.strings"), { QStringLiteral("en"), QStringLiteral("de") });
        project.addToken(file, QStringLiteral("a"),
            { { QStringLiteral("en"), QStringLiteral("A") }, { QStringLiteral("de"), QStringLiteral("Ä") } });
        Token *b = project.addToken(file, QStringLiteral("b"), { { QStringLiteral("en"), QStringLiteral("B") } });
        Q_UNUSED(b)
        return file;
    }

    // Writes the text as UTF-8 to translation.strings in dir. Opening with WriteOnly truncates, so
    // a second call in the same dir replaces the first text. The path is returned even when the
    // open fails.
    static QString writeText(const QTemporaryDir &dir, const QString &text)
    {
        const QString path = dir.filePath(QStringLiteral("translation.strings"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
        return path;
    }

private Q_SLOTS:
    // With ExportType::Missing only "b", the key de lacks, is written. The de block comes first
    // with an empty value, then the en block with the source text "B". Each header value is
    // followed by a space, and a blank line follows each header and each statement.
    void writerPutsTheTargetBlockBeforeTheSourceBlock()
    {
        TestDefaults defaults;
        StringsTestProject project;
        File *file = addProjectFile(project);
        XRTranslationStringsFileWriter writer;
        const QString text = writer.contentForFiles({ file }, project.language(QStringLiteral("en")),
            project.language(QStringLiteral("de")), ExportType::Missing);
        QCOMPARE(text,
            QStringLiteral("/*\n   @LANGUAGE de \n   @DIRECTORY App \n   @FILE Localizable.strings \n*/\n\n"
                           "\"b\" = \"\";\n\n"
                           "/*\n   @LANGUAGE en \n   @DIRECTORY App \n   @FILE Localizable.strings \n*/\n\n"
                           "\"b\" = \"B\";\n\n"));
        // Without a source language only the target blocks remain.
        QCOMPARE(writer.contentForFiles({ file }, nullptr, project.language(QStringLiteral("de")), ExportType::All),
            QStringLiteral("/*\n   @LANGUAGE de \n   @DIRECTORY App \n   @FILE Localizable.strings \n*/\n\n"
                           "\"a\" = \"Ä\";\n\n"));
    }

    // A keyword counts where it opens the comment or opens a line of a comment that itself opens
    // with a line break, as the writer's headers do. A present keyword with nothing after it
    // yields an empty string, while an absent one yields a null string.
    void valueForKeyword_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("value");
        // The value runs to the end of its line with the surrounding spaces dropped:
        // "Sub/Main.strings " gives "Sub/Main.strings", and the @LANGUAGE line after it is not
        // taken in.
        QTest::newRow("as written") << "\n   @FILE Sub/Main.strings \n   @LANGUAGE de \n"
                                    << "Sub/Main.strings";
        QTest::newRow("nothing after it") << "\n   @FILE \n"
                                          << "";
        // A line break right after the keyword gives an empty value, not the text of the next
        // line.
        QTest::newRow("line break right after it") << "\n   @FILE\n   @LANGUAGE de\n"
                                                   << "";
        QTest::newRow("absent") << "\n   @LANGUAGE de \n" << QString();
        QTest::newRow("at the very start") << "@FILE x.strings"
                                           << "x.strings";
        QTest::newRow("in the text of a comment") << " see @FILE x.strings " << QString();
        QTest::newRow("later line of a comment that opens with text") << " Note\n   @FILE x.strings " << QString();
        QTest::newRow("not at the start of its line") << "\n   @LANGUAGE de @FILE x.strings \n" << QString();
        QTest::newRow("longer word") << "\n   @FILEs x.strings \n" << QString();
    }

    void valueForKeyword()
    {
        QFETCH(QString, comment);
        QFETCH(QString, value);
        const QString found = XRTranslationStringsFileReader::valueForKeyword(QStringLiteral("@FILE"), comment);
        QCOMPARE(found, value);
        // QCOMPARE treats a null and an empty QString as equal, so this line is what tells
        // "absent" from "nothing after it".
        QCOMPARE(found.isNull(), value.isNull());
    }

    void readerBuildsTheBlocksFilesAndLanguages()
    {
        TestDefaults defaults;
        StringsTestProject project;
        File *file = addProjectFile(project);
        // AllWithEmptyValues writes "b" into the de block with an empty value, so the reader must
        // still create both tokens.
        const QString text
            = XRTranslationStringsFileWriter().contentForFiles({ file }, project.language(QStringLiteral("en")),
                project.language(QStringLiteral("de")), ExportType::AllWithEmptyValues);
        QTemporaryDir dir;
        // A leading comment before the first header must not stop the file from being read in
        // Structured mode.
        const QString path = writeText(dir, QStringLiteral("/* Comment of the whole file */\n") + text);

        StringsTestProject document;
        XRTranslationStringsFileReader reader;
        reader.setMainContext(document.context());
        reader.setDocument(&document);
        Error error;
        QVERIFY2(reader.readTranslationFileWithPath(path, &error), qPrintable(error.localizedDescription()));
        QCOMPARE(reader.fileReaderMode(), XRTranslationStringsFileReader::FileReaderMode::Structured);

        LocalizedDirectory *app
            = LocalizedDirectory::findLocalizedDirectoryWithRelativePath(QStringLiteral("App"), document.context());
        QVERIFY(app);
        File *read = File::findFileWithPath(QStringLiteral("Localizable.strings"), app, document.context());
        QVERIFY(read);
        // The read file is virtual, standing for a project file rather than one on disk.
        QVERIFY(read->virtualFile());
        QCOMPARE(read->languages().size(), 2);
        const QList<Token *> tokens = StringsTestProject::tokens(read);
        QCOMPARE(tokens.size(), 2);
        Language *en = document.language(QStringLiteral("en"));
        Language *de = document.language(QStringLiteral("de"));
        // Tokens come back in the order of the text, and each language's value is kept apart: "a"
        // reads "Ä/A".
        QCOMPARE(StringsTestProject::text(tokens[0], de) + "/" + StringsTestProject::text(tokens[0], en),
            QStringLiteral("Ä/A"));
        // The empty de value of "b" reads back as empty text, giving "/B".
        QCOMPARE(StringsTestProject::text(tokens[1], de) + "/" + StringsTestProject::text(tokens[1], en),
            QStringLiteral("/B"));
    }

    // The reader keeps the bytes it parsed, not its decoded text. Another program writing
    // the file while it is read makes it read again, and a file that keeps changing fails
    // to read and leaves the store as it was.
    void readerKeepsTheBytesItParsed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("rewrites");

        // The comment and the value hold a non-ASCII character, so the three encodings give
        // different bytes for the same text.
        const QString text = QStringLiteral("/* Ä */\n\"a\" = \"Ä\";\n");
        QTest::newRow("UTF-8") << text.toUtf8() << 0;
        QTest::newRow("UTF-16 with its mark") << TextEncoding(TextEncoding::Scheme::Utf16LE, true).encode(text) << 0;
        QTest::newRow("8-bit") << TextEncoding(TextEncoding::Scheme::MacRoman).encode(text) << 0;
        // With one rewrite, the handler's first call writes "a" = "B0" and drops the count to 0.
        // The next read sees no rewrite, so the read succeeds with those bytes.
        QTest::newRow("written while read") << text.toUtf8() << 1;
        // A hundred rewrites keep the file changing at every read, so the reader must give up and
        // report failure.
        QTest::newRow("written at every read") << text.toUtf8() << 100;
    }

    void readerKeepsTheBytesItParsed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, rewrites);
        TestDefaults defaults;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("translation.strings"));
        // QVERIFY inside the lambda returns only from the lambda, so a failed write is recorded
        // while the test goes on.
        const auto write = [&path](const QByteArray &content) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
        };
        write(bytes);

        StringsTestProject document;
        XRTranslationStringsFileReader reader;
        reader.setMainContext(document.context());
        reader.setDocument(&document);
        QString told;
        // Holds the bytes last written, which the reader must end up keeping.
        QByteArray written = bytes;
        // told keeps the text of the handler's last call. The rows with no rewrites still
        // decrement the count, from 0 to -1.
        reader.setTextHandler([&](const QString &text) {
            told = text;
            // Between the check of the bytes and the read of the text.
            if (rewrites-- > 0) {
                // The value carries the count left, so each rewrite gives new bytes: with 1 row
                // the file becomes "a" = "B0".
                written = QByteArray("\"a\" = \"B") + QByteArray::number(rewrites) + "\";\n";
                write(written);
            }
        });
        Error error;
        const bool read = reader.readTranslationFileWithPath(path, &error);
        // A count still above zero means the reader stopped before the handler stopped writing.
        // The store must then hold no token, and no bytes may be kept.
        if (rewrites > 0) {
            QVERIFY(!read);
            QCOMPARE(error.code(), int(XRTranslationStringsFileReader::ImportErrorCode));
            QVERIFY(XRManagedObject::findAllObjectsWithEntityName(Token::EntityName, document.context()).isEmpty());
            QVERIFY(!reader.bytes());
            return;
        }
        QVERIFY(read);
        // The last text told must be the decoding of the bytes kept, so text and bytes stem from
        // the same read.
        QCOMPARE(told, TextFile::decode(written).text());
        QVERIFY(reader.bytes());
        QCOMPARE(reader.bytes()->bytes(), written);
    }

    // A keyword in the text of a key's comment stays text through a write and a read, also
    // where the comment opens with it; one that opens a comment starts a block, as the
    // writer writes them.
    void keywordsCountOnlyAtTheStartOfABlockHeader()
    {
        TestDefaults defaults;
        QTemporaryDir dir;
        // The second comment holds @FILE in its text and stays key a's comment. The third opens
        // with @FILE and so starts a block for Other.strings with no language or directory.
        const QString path = writeText(dir,
            QStringLiteral("/*\n   @LANGUAGE de \n   @DIRECTORY App \n   @FILE Localizable.strings \n*/\n\n"
                           "/* see @FILE Other.strings */\n\"a\" = \"A\";\n"
                           "/*@FILE Other.strings*/\n\"b\" = \"B\";\n"));
        StringsTestProject document;
        XRTranslationStringsFileReader reader;
        reader.setMainContext(document.context());
        reader.setDocument(&document);
        QVERIFY(reader.readTranslationFileWithPath(path));
        LocalizedDirectory *app
            = LocalizedDirectory::findLocalizedDirectoryWithRelativePath(QStringLiteral("App"), document.context());
        File *localizable = File::findFileWithPath(QStringLiteral("Localizable.strings"), app, document.context());
        // A header without "@DIRECTORY" names the project's top folder.
        LocalizedDirectory *top
            = LocalizedDirectory::findLocalizedDirectoryWithRelativePath(QString(""), document.context());
        File *other = File::findFileWithPath(QStringLiteral("Other.strings"), top, document.context());
        QVERIFY(localizable && other);
        QCOMPARE(StringsTestProject::tokens(localizable).size(), 1);
        QCOMPARE(StringsTestProject::tokens(localizable)[0]->comments(), QStringLiteral("see @FILE Other.strings"));
        QCOMPARE(StringsTestProject::tokens(other).size(), 1);
        // The comment now opens with the keyword. The writer must write it so that the reread
        // keeps it as a comment and does not start a second file.
        StringsTestProject::tokens(localizable)[0]->setComments(QStringLiteral("@FILE Other.strings"));

        const QString written = XRTranslationStringsFileWriter().contentForFiles(
            { localizable }, nullptr, document.language(QStringLiteral("de")), ExportType::All);
        StringsTestProject again;
        XRTranslationStringsFileReader rereader;
        rereader.setMainContext(again.context());
        rereader.setDocument(&again);
        QVERIFY(rereader.readTranslationFileWithPath(writeText(dir, written)));
        // One file after the reread shows the written comment did not open a block.
        QCOMPARE(File::findAllFilesInContext(again.context()).size(), 1);
        const QList<Token *> reread = StringsTestProject::tokens(File::findAllFilesInContext(again.context())[0]);
        QCOMPARE(reread.size(), 1);
        QCOMPARE(reread[0]->comments(), QStringLiteral("@FILE Other.strings"));
    }

    // Text with no header is read in Plain mode.
    void plainFileBecomesOneFileInTheTranslationLanguage()
    {
        TestDefaults defaults;
        QTemporaryDir dir;
        const QString path = writeText(dir, QStringLiteral("\"a\" = \"A\";\n/* one line */\n\"b\" = \"B\";\n"));
        StringsTestProject document;
        XRTranslationStringsFileReader reader;
        reader.setMainContext(document.context());
        reader.setDocument(&document);
        QVERIFY(reader.readTranslationFileWithPath(path));
        QCOMPARE(reader.fileReaderMode(), XRTranslationStringsFileReader::FileReaderMode::Plain);

        const QList<File *> files = File::findAllFilesInContext(document.context());
        QCOMPARE(files.size(), 1);
        // The single virtual file is named after the project directory, and its texts go into a
        // language named "Translation".
        QCOMPARE(files[0]->path(), QFileInfo(document.projectDirectoryPath()).fileName());
        QVERIFY(files[0]->virtualFile());
        Language *translation = Language::findLanguageWithName(QStringLiteral("Translation"), document.context());
        QVERIFY(translation);
        const QList<Token *> tokens = StringsTestProject::tokens(files[0]);
        QCOMPARE(tokens.size(), 2);
        QCOMPARE(StringsTestProject::text(tokens[1], translation), QStringLiteral("B"));
        // The comment's markers and surrounding spaces are dropped.
        QCOMPARE(tokens[1]->comments(), QStringLiteral("one line"));
    }

    void importWritesTranslationsIntoTheProject()
    {
        TestDefaults defaults;
        StringsTestProject project;
        File *file = addProjectFile(project);
        QTemporaryDir dir;
        // "b" appears twice and "c" is not in the project. "Save button" precedes the first "b"
        // statement.
        const QString path = writeText(dir,
            QStringLiteral("/*\n   @LANGUAGE de \n   @DIRECTORY App \n   @FILE "
                           "Localizable.strings \n*/\n\n/* Save button */\n"
                           "\"b\" = \"erst\";\n\"b\" = \"B auf Deutsch\";\n"
                           "\"a\" = \"Ä neu\";\n\"c\" = \"C\";\n"));
        XRTranslationStringsFileImportReader reader;
        reader.setMainContext(project.context());
        Error error;
        QVERIFY2(reader.readTranslationFileWithPath(path, &error), qPrintable(error.localizedDescription()));

        Language *de = project.language(QStringLiteral("de"));
        const QList<Token *> tokens = StringsTestProject::tokens(file);
        QCOMPARE(tokens.size(), 3);
        QCOMPARE(StringsTestProject::text(tokens[0], de), QStringLiteral("Ä neu"));
        // For a repeated key the last value wins: "B auf Deutsch", not "erst".
        QCOMPARE(StringsTestProject::text(tokens[1], de), QStringLiteral("B auf Deutsch"));
        // The comment the file carries is de's; en keeps its own (none).
        QCOMPARE(tokens[1]->commentForLanguage(de), QStringLiteral("Save button"));
        QCOMPARE(tokens[1]->commentForLanguage(project.language(QStringLiteral("en"))), QString());
        // "a" has no comment in the file, so the import leaves it without one.
        QCOMPARE(tokens[0]->comments(), QString());
        // A key the project lacks is added as a new token after the existing ones.
        QCOMPARE(tokens[2]->name(), QStringLiteral("c"));
        QCOMPARE(StringsTestProject::text(tokens[2], de), QStringLiteral("C"));
        // Only the key the project lacked is told, once, pointing at the new key.
        QCOMPARE(reader.notices().size(), 1);
        const Error &added = reader.notices().constFirst();
        QCOMPARE(added.severity(), Error::Severity::Info);
        // The notice names the project file, the key and the imported path.
        QCOMPARE(added.localizedDescription(), QStringLiteral("Localizable.strings: key 'c' added from %1").arg(path));
        QCOMPARE(added.subject().file, file);
        QCOMPARE(added.subject().language, de);
        QCOMPARE(added.subject().token, tokens[2]);
    }

    // A translator's partly filled file: an empty value is a key not translated yet, and
    // must not replace the text that the app falls back to.
    void importLeavesEmptyValuesOut()
    {
        TestDefaults defaults;
        StringsTestProject project;
        File *file = addProjectFile(project);
        QTemporaryDir dir;
        // "a" and "new" have empty values, so neither may change the project: "a" keeps "Ä" and
        // "new" is not added.
        const QString path = writeText(dir,
            QStringLiteral("/*\n   @LANGUAGE de \n   @DIRECTORY App \n   @FILE Localizable.strings \n*/\n\n"
                           "\"a\" = \"\";\n\"b\" = \"B neu\";\n\"new\" = \"\";\n"));
        XRTranslationStringsFileImportReader reader;
        reader.setMainContext(project.context());
        QVERIFY(reader.readTranslationFileWithPath(path));

        Language *de = project.language(QStringLiteral("de"));
        const QList<Token *> tokens = StringsTestProject::tokens(file);
        QCOMPARE(tokens.size(), 2);
        QCOMPARE(StringsTestProject::text(tokens[0], de), QStringLiteral("Ä"));
        QCOMPARE(StringsTestProject::text(tokens[1], de), QStringLiteral("B neu"));
        QCOMPARE(reader.notices().size(), 1);
        QCOMPARE(reader.notices()[0].severity(), Error::Severity::Info);
        // Both empty values are counted in the one notice, whether the key exists or not.
        QCOMPARE(reader.notices()[0].localizedDescription(),
            QStringLiteral("2 empty value(s) in %1 left out: they are not translated yet").arg(path));

        // The same reader reads a second file with no empty value, and its notices then start over
        // empty.
        QVERIFY(reader.readTranslationFileWithPath(writeText(dir,
            QStringLiteral("/*\n   @LANGUAGE de \n   @DIRECTORY "
                           "App \n   @FILE Localizable.strings \n*/\n"
                           "\"a\" = \"A\";\n"))));
        QVERIFY(reader.notices().isEmpty());
    }

    void failedImportChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // A good statement that would change "a" to "neu" if any part of the import were kept.
        const QString statements = QStringLiteral("\"a\" = \"neu\";\n");
        QTest::newRow("missing directory")
            << "/*\n   @LANGUAGE de \n   @DIRECTORY Other \n   @FILE Localizable.strings \n*/\n" + statements
            << "Referenced directory 'Other' in comment could not be found";
        QTest::newRow("missing file") << "/*\n   @LANGUAGE de \n   @DIRECTORY App \n   @FILE Main.strings \n*/\n"
                + statements << "Referenced file 'Main.strings' in directory 'App' could not be found";
        QTest::newRow("missing language")
            << "/*\n   @LANGUAGE fr \n   @DIRECTORY App \n   @FILE Localizable.strings \n*/\n" + statements
            << "Referenced language 'fr' in comment could not be found";
        // Without a header the statement has no file to go into, which is what the message says.
        QTest::newRow("no header") << statements << "Can not create Token 'a' without file!";
        // The parse error comes after a good statement for "a", which must still be undone.
        QTest::newRow("parse error after a good statement")
            << "/*\n   @LANGUAGE de \n   @DIRECTORY App \n   @FILE Localizable.strings \n*/\n" + statements
                + "\"b\" = ;\n"
            << "expected translated string";
        // The new key read before the error must not remain as a token.
        QTest::newRow("parse error after a new key")
            << "/*\n   @LANGUAGE de \n   @DIRECTORY App \n   @FILE Localizable.strings \n*/\n"
               "\"new\" = \"N\";\n\"b\" = ;\n"
            << "expected translated string";
    }

    void failedImportChangesNothing()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        TestDefaults defaults;
        StringsTestProject project;
        File *file = addProjectFile(project);
        QTemporaryDir dir;
        const QString path = writeText(dir, text);
        XRTranslationStringsFileImportReader reader;
        reader.setMainContext(project.context());
        Error error;
        QVERIFY(!reader.readTranslationFileWithPath(path, &error));
        QCOMPARE(error.code(), 204);
        QCOMPARE(error.localizedDescription(), message);
        // The error carries the path of the translation file under ErrorTranslationFileKey.
        QCOMPARE(error.userInfoValue(XRTranslationStringsFileReader::ErrorTranslationFileKey).toString(), path);
        const QList<Token *> tokens = StringsTestProject::tokens(file);
        // Two tokens with "a" still "Ä" show that neither a value change nor an added key survived
        // the failure.
        QCOMPARE(tokens.size(), 2);
        QCOMPARE(StringsTestProject::text(tokens[0], project.language(QStringLiteral("de"))), QStringLiteral("Ä"));
        // Nothing was added, so nothing is told.
        QVERIFY(reader.notices().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTranslationStrings)
#include "tst_translationstrings.moc"

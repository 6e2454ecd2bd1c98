/*
 * Round-trip tests for where comments and headers go in strings files. Each save row writes bytes
 * to disk, reads them with XRStringsFileReader and starts a FileEditTracker. It then applies an
 * edit to the model, writes with XRStringsFileWriter given the tracked edits, and compares the
 * exact bytes. readBack then reads the written bytes into a second project and checks the header
 * and each key's comments. Other tests write new files from the model without edits, and write a
 * LocalizableStringTable to a folder and read it back.
 */
#include "StringsTestProject.h"
#include "TestDefaults.h"

#include "formats/FileEditTracker.h"
#include "formats/XRStringsFileReader.h"
#include "formats/XRStringsFileWriter.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/LocalizableStringTable.h"
#include "platform/ManagedObjectContext.h"
#include "platform/PersistentStoreCoordinator.h"

#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

// moc misreads raw strings that hold a double quote, so such texts are spelled with escapes.
namespace {

const QString De = u"de"_s;

using Edit = std::function<void(StringsTestProject &, File *)>;

// Searches the tokens in file order and gives the first with that name, or nullptr; the edits
// dereference the result, so their keys must be in the bytes.
Token *tokenNamed(File *file, const QString &name)
{
    const QList<Token *> tokens = StringsTestProject::tokens(file);
    const auto found
        = std::find_if(tokens.begin(), tokens.end(), [&name](Token *token) { return token->name() == name; });
    return found == tokens.end() ? nullptr : *found;
}

Edit commentOf(const QString &key, const QString &comment)
{
    // Captures by value because the edit runs later, after the data row has returned.
    return [=](StringsTestProject &, File *file) { tokenNamed(file, key)->setComments(comment); };
}

// What a fresh read of the bytes gives: the header and each key with its comment.
struct ReadBack
{
    QString header;
    QStringList keys; // "key: comment"
};

ReadBack readBack(const QByteArray &bytes)
{
    // A fresh project keeps this read apart from the model that did the writing.
    StringsTestProject project;
    File *file = project.addFile(u"L.strings"_s, { De });
    project.writeBytes(file, De, bytes);
    XRStringsFileReader reader;
    reader.setMainContext(project.context());
    Error error;
    if (!reader.readFile(file, project.language(De), &error))
        return { u"<unreadable: "_s + error.localizedDescription() + u'>', {} };
    // The header is trimmed, so expected headers carry no surrounding white space.
    ReadBack result { file->fileHeader().trimmed(), {} };
    for (const Token *token : StringsTestProject::tokens(file))
        result.keys.append(token->name() + u": "_s + token->comments());
    return result;
}

} // namespace

// Lets an Edit be a column of the test data.
Q_DECLARE_METATYPE(Edit)

// Header and key comments keep their place through a save: a written comment never reads
// back as the header, a header never as a key's comment, and a comment edit replaces
// exactly the comments the reader gave the key.
class TestStringsCommentPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savesKeepHeaderAndComments_data()
    {
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("keys");

        const QList<std::pair<const char *, QString>> lineBreaks { { "CR", u"\r"_s }, { "VT", u"\v"_s },
            { "FF", u"\f"_s }, { "NEL", u"\u0085"_s }, { "LS", u"\u2028"_s }, { "PS", u"\u2029"_s } };
        // A first comment that spans lines would read as the header: one comment per
        // line reads back as line feeds only, so any other comment goes inside the statement.
        for (const auto &[name, lineBreak] : lineBreaks) {
            const QString comment = u"x"_s + lineBreak + u"y"_s;
            QTest::addRow("edited first comment with %s stays the key's, line ends kept", name)
                << QByteArray("\"a\" = \"1\";\n") << commentOf(u"a"_s, comment)
                << (u"\"a\" /* "_s + comment + u" */ = \"1\";\n"_s).toUtf8() << QString()
                << QStringList { u"a: "_s + comment };
        }
        // A comment's line breaks are written in the file's line ends and read back as
        // line feeds, in every line-end style; other lines keep theirs.
        struct LineEnds
        {
            const char *name;
            QString first;
            QString second;
        };
        // first ends the line of "a" and second that of "b"; in the mixed rows the expected bytes
        // show a written comment taking first.
        for (const auto &[name, first, second] : { LineEnds { "LF", u"\n"_s, u"\n"_s },
                 LineEnds { "CR LF", u"\r\n"_s, u"\r\n"_s }, LineEnds { "CR", u"\r"_s, u"\r"_s },
                 LineEnds { "LF, then CR LF", u"\n"_s, u"\r\n"_s }, LineEnds { "CR, then LF", u"\r"_s, u"\n"_s } }) {
            const QString onDisk = u"\"a\" = \"1\";"_s + first + u"\"b\" = \"2\";"_s + second;
            // The new comment goes between the statements as one block comment whose line break is
            // the first line end.
            QTest::addRow("%s: comment of lines on a later key", name)
                << onDisk.toUtf8() << commentOf(u"b"_s, u"x\ny"_s)
                << (u"\"a\" = \"1\";"_s + first + u"/* x"_s + first + u"y */"_s + first + u"\"b\" = \"2\";"_s + second)
                       .toUtf8()
                << QString() << QStringList { u"a: "_s, u"b: x\ny"_s };
            // On the first key the two lines are written as two comments, each followed by the
            // first line end, ahead of the unchanged bytes.
            QTest::addRow("%s: comment of lines on the first key", name)
                << onDisk.toUtf8() << commentOf(u"a"_s, u"x\ny"_s)
                << (u"/* x */"_s + first + u"/* y */"_s + first + onDisk).toUtf8() << QString()
                << QStringList { u"a: x\ny"_s, u"b: "_s };
            // With an empty line the comment instead goes inside the first statement, keeping the
            // empty and the indented line.
            QTest::addRow("%s: comment with an empty line on the first key", name)
                << onDisk.toUtf8() << commentOf(u"a"_s, u"x\n\n  y"_s)
                << (u"\"a\" /* x"_s + first + first + u"  y */ = \"1\";"_s + first + u"\"b\" = \"2\";"_s + second)
                       .toUtf8()
                << QString() << QStringList { u"a: x\n\n  y"_s, u"b: "_s };
            const QString commented
                = u"\"a\" = \"1\";"_s + first + u"/* x"_s + first + u"y */"_s + first + u"\"b\" = \"2\";"_s + second;
            // Only the value of "a" changes from "1" to "3"; the comment of lines before "b" is
            // written back byte for byte.
            QTest::addRow("%s: a comment of lines is read so and kept when another key changes", name)
                << commented.toUtf8() << Edit([](StringsTestProject &project, File *file) {
                       tokenNamed(file, u"a"_s)
                           ->singleLocalizedStringForLanguage(project.language(De))
                           ->setLocalizedString(u"3"_s);
                   })
                << QString(commented).replace(u"\"1\""_s, u"\"3\""_s).toUtf8() << QString()
                << QStringList { u"a: "_s, u"b: x\ny"_s };
        }
        QTest::newRow("edited first comment of lines stays one comment per line")
            << QByteArray("\"a\" = \"1\";\n") << commentOf(u"a"_s, u"x\ny"_s)
            << QByteArray("/* x */\n/* y */\n\"a\" = \"1\";\n") << QString() << QStringList { u"a: x\ny"_s };
        QTest::newRow("edited first comment keeps its empty and indented lines")
            << QByteArray("\"a\" = \"1\";\n") << commentOf(u"a"_s, u"Title\n\n   more"_s)
            << QByteArray("\"a\" /* Title\n\n   more */ = \"1\";\n") << QString()
            << QStringList { u"a: Title\n\n   more"_s };
        // Deletes token "a" from the context, leaving the writer to drop its statement.
        const Edit deleteA = [](StringsTestProject &project, File *file) {
            project.context()->deleteObject(tokenNamed(file, u"a"_s));
        };
        // The two comments, parted by a blank line, both read as b's and come back as
        // "Section\nTitle"; the blank line between them is not written again.
        QTest::newRow("first key deleted: a comment parted by a blank line stays the next key's")
            << QByteArray("\"a\" = \"1\";\n/* Section */\n\n/* Title */\n\"b\" = \"2\";\n") << deleteA
            << QByteArray("/* Section */\n/* Title */\n\"b\" = \"2\";\n") << QString()
            << QStringList { u"b: Section\nTitle"_s };
        // A comment holding a CR moves inside b's statement once b is first, so the CR survives.
        QTest::newRow("first key deleted: the next key's comment keeps its CR line end")
            << QByteArray("\"a\" = \"1\";\n/* x\ry */\n\"b\" = \"2\";\n") << deleteA
            << QByteArray("\"b\" /* x\ry */ = \"2\";\n") << QString() << QStringList { u"b: x\ry"_s };
        // The header and its blank line stay; the two comments before "b" are merged into one
        // block whose lines are joined with line feeds.
        QTest::newRow("first key deleted under a header: a comment parted by a blank line stays the key's")
            << QByteArray("/* Header\n */\n\n\"a\" = \"1\";\n/* Section */\n\n/* Title\n   more */\n\"b\" = \"2\";\n")
            << deleteA << QByteArray("/* Header\n */\n\n/* Section\nTitle\n   more */\n\"b\" = \"2\";\n") << u"Header"_s
            << QStringList { u"b: Section\nTitle\n   more"_s };
        // The line comment before the header block stays with the file, the header reads as
        // "Title\n   App", and only "c" is replaced.
        QTest::newRow("comment before the header is the file's, not the key's")
            << QByteArray("// lint: off\n/* Title\n   App */\n/* c */\n\"k\" = \"v\";\n") << commentOf(u"k"_s, u"new"_s)
            << QByteArray("// lint: off\n/* Title\n   App */\n/* new */\n\"k\" = \"v\";\n") << u"Title\n   App"_s
            << QStringList { u"k: new"_s };
        // A comment between "=" and the value belongs to "k"; the new comment is written before
        // the statement and the old one is dropped.
        QTest::newRow("comment inside a statement is replaced with the key's")
            << QByteArray("\"k\" = /* c */ \"v\";\n\"l\" = \"w\";\n") << commentOf(u"k"_s, u"new"_s)
            << QByteArray("/* new */\n\"k\" = \"v\";\n\"l\" = \"w\";\n") << QString()
            << QStringList { u"k: new"_s, u"l: "_s };
        // A blank line is written between the orphan comment and the new key, so the comment reads
        // back as no key's comment.
        QTest::newRow("key added to a file of one orphan comment is not under it") << QByteArray(
            "/* orphan */\n") << Edit([](StringsTestProject &project, File *file) {
            project.addToken(file, u"k"_s, { { De, u"v"_s } });
        }) << QByteArray("/* orphan */\n\n\"k\" = \"v\";\n") << QString() << QStringList { u"k: "_s };
        // With no line end in the file, the CR from the header is used throughout: for the blank
        // line, inside the new comment and at the end of its line; "a\rb" reads back as "a\nb".
        QTest::newRow("key added behind a header with a CR of its own, in a file without line ends") << QByteArray(
            "/* x\ry */") << Edit([](StringsTestProject &project, File *file) {
            project.addToken(file, u"k"_s, { { De, u"v"_s } })->setComments(u"a\nb"_s);
        }) << QByteArray("/* x\ry */\r\r/* a\rb */\r\"k\" = \"v\";") << u"x\ry"_s << QStringList { u"k: a\nb"_s };
        // Here the comment of lines is written as one comment per line after a blank line, and the
        // space that followed the orphan comment moves to the end of the file.
        QTest::newRow("key added under an orphan comment keeps its comment of lines")
            << QByteArray("/* orphan */ ") << Edit([](StringsTestProject &project, File *file) {
                   project.addToken(file, u"k"_s, { { De, u"v"_s } })->setComments(u"a\nb"_s);
               })
            << QByteArray("/* orphan */\n\n/* a */\n/* b */\n\"k\" = \"v\"; ") << QString()
            << QStringList { u"k: a\nb"_s };
        // The description and its blank line stay while the first key and its comment go; the
        // description reads back as neither the header nor a comment of "b".
        QTest::newRow("first key deleted under a description keeps it and its blank line")
            << QByteArray("/* Localizable texts */\n\n/* a's */\n\"a\" = \"1\";\n\n\"b\" = \"2\";\n")
            << Edit([](StringsTestProject &project, File *file) {
                   project.context()->deleteObject(tokenNamed(file, u"a"_s));
               })
            << QByteArray("/* Localizable texts */\n\n\"b\" = \"2\";\n") << QString() << QStringList { u"b: "_s };
        // Only the key's comment changes; the description above it, parted by a blank line, is
        // kept unchanged.
        QTest::newRow("first key's comment edited under a description parted by a blank line")
            << QByteArray(
                   "/* Localized versions of Info.plist keys */\n\n/* Bundle name */\nCFBundleName = \"Skim\";\n")
            << commentOf(u"CFBundleName"_s, u"Name"_s)
            << QByteArray("/* Localized versions of Info.plist keys */\n\n/* Name */\nCFBundleName = \"Skim\";\n")
            << QString() << QStringList { u"CFBundleName: Name"_s };
    }

    void savesKeepHeaderAndComments()
    {
        QFETCH(QByteArray, onDisk);
        QFETCH(Edit, edit);
        QFETCH(QByteArray, written);
        QFETCH(QString, header);
        QFETCH(QStringList, keys);
        // Kept for the whole test, since the project's options come from the standard user
        // defaults.
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(u"L.strings"_s, { De });
        project.writeBytes(file, De, onDisk);
        XRStringsFileReader reader;
        reader.setMainContext(project.context());
        QVERIFY(reader.readFile(file, project.language(De)));
        // Created after the read so that only the changes made by the edit are recorded.
        FileEditTracker tracker(project.context()->persistentStoreCoordinator());
        edit(project, file);
        StringsFileEdits edits { .edits = tracker.edits(file, project.language(De)) };
        XRStringsFileWriter writer;
        writer.setEdits(&edits);
        Error error;
        // On failure the writer's error description is shown.
        QVERIFY2(writer.writeFile(file, project.language(De), &error), qPrintable(error.localizedDescription()));
        // The comparison is byte for byte, line ends included.
        QCOMPARE(project.bytes(file, De), written);
        const ReadBack again = readBack(written);
        QCOMPARE(again.header, header);
        QCOMPARE(again.keys, keys);
    }

    // No bytes exist on disk here, so the writer runs without edits and lays out the file from the
    // model alone.
    void newFilesKeepHeaderAndComments_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QStringList>("keys");

        QTest::newRow("one-line header stays the header")
            << u"\n   Localizable.strings\n"_s << QString()
            << QByteArray("/* Localizable.strings\n */\n\n\"a\" = \"1\";\n\n") << QStringList { u"a: "_s };
        QTest::newRow("first comment of lines without header stays the key's")
            << QString() << u"x\ny\nz"_s << QByteArray("/* x */\n/* y */\n/* z */\n\"a\" = \"1\";\n\n")
            << QStringList { u"a: x\ny\nz"_s };
        // A comment with line ends other than a lone line feed keeps them by going inside the
        // statement.
        QTest::newRow("first comment with other line ends without header keeps them")
            << QString() << u"x\u2028y\r\nz"_s << QByteArray("\"a\" /* x\u2028y\r\nz */ = \"1\";\n\n")
            << QStringList { u"a: x\u2028y\r\nz"_s };
    }

    void newFilesKeepHeaderAndComments()
    {
        QFETCH(QString, header);
        QFETCH(QString, comment);
        QFETCH(QByteArray, written);
        QFETCH(QStringList, keys);
        TestDefaults defaults;
        StringsTestProject project;
        File *file = project.addFile(u"L.strings"_s, { De });
        file->setFileHeader(header);
        project.addToken(file, u"a"_s, { { De, u"1"_s } })->setComments(comment);
        QVERIFY(XRStringsFileWriter().writeFile(file, project.language(De)));
        QCOMPARE(project.bytes(file, De), written);
        const ReadBack again = readBack(written);
        // Compared trimmed, since readBack trims the header it reads.
        QCOMPARE(again.header, header.trimmed());
        QCOMPARE(again.keys, keys);
    }

    // Checks that a key added twice keeps both comments, and that the comments of one entry are
    // joined with a line feed and three spaces.
    void sourceScanTableKeepsARepeatedKeysComments()
    {
        QTemporaryDir folder;
        LocalizableStringTable table(u"Localizable"_s);
        table.addEntry({ u"a"_s, u"a"_s, { u"first use"_s }, u"Localizable"_s });
        table.addEntry({ u"a"_s, u"a"_s, { u"second use"_s }, u"Localizable"_s });
        table.addEntry({ u"b"_s, u"b"_s, { u"one"_s, u"two"_s }, u"Localizable"_s });
        // The table is written as UTF-8 into the temporary folder, in a file named after the
        // table.
        QVERIFY(table.writeToFolder(QUrl::fromLocalFile(folder.path()), TextEncoding(TextEncoding::Scheme::Utf8)));
        QFile written(folder.filePath(u"Localizable.strings"_s));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const ReadBack again = readBack(written.readAll());
        QCOMPARE(again.header, QString());
        QCOMPARE(again.keys, (QStringList { u"a: first use\n   second use"_s, u"b: one\n   two"_s }));
    }
};

QTEST_GUILESS_MAIN(TestStringsCommentPlacement)
#include "tst_stringscommentplacement.moc"

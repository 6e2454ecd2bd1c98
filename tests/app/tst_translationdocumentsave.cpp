/*
 * Tests for saving a translation .strings document: one file, T.strings, whose comment headers
 * with @LANGUAGE, @DIRECTORY and @FILE split it into blocks per language and file. Session writes
 * the text in a chosen encoding, opens it with prepareWithURL, finds files under the App directory
 * and edits through document.edits(). Each test then saves and compares the file's text or bytes.
 * Several tests also reopen the saved text in a second Session and compare the two stores, so a
 * save must both keep the bytes it did not edit and read back to the same entries. Alerts take
 * answers queued by button title before the save.
 */
#include "ScriptedAlertPresenter.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "app/DerevireduvuZurevaStringsDocument.h"
#include "app/HeadlessDocumentWindow.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/Error.h"
#include "platform/ManagedObjectContext.h"
#include "platform/TextEncoding.h"
#include "platform/UndoStack.h"

#include "DocumentTexts.h"
#include "ProjectFolder.h"
#include "TestDefaults.h"

#include <QtTest>

#include <functional>

namespace {

QString block(const char *language, const char *file, const char *statements)
{
    // Each keyword line ends with a space before its newline, and the statements follow one blank
    // line; block("en", "O.strings", "\"ok\" = \"OK\";\n\n") gives that header naming en, App and
    // O.strings, then the ok line.
    return QStringLiteral("/*\n   @LANGUAGE %1 \n   @DIRECTORY App \n   @FILE %2 \n*/\n\n%3")
        .arg(QString::fromUtf8(language), QString::fromUtf8(file), QString::fromUtf8(statements));
}

// Blocks in an order no writer of ours would choose (en after de, files interleaved),
// with comments and spacing of their own.
const QString Translation
    = block("de", "L.strings", "/* Greeting */\n\"hello\" = \"Hallo\";\n\n\"bye\" = \"Tschüss\";\n\n")
    + block("en", "O.strings", "\"ok\" = \"OK\";\n\n")
    + block("en", "L.strings", "/* Greeting */\n\"hello\" = \"Hello\";\n\"bye\" = \"Bye\";\n\n")
    + block("de", "O.strings", "\"ok\" = \"Gut\";\n");

// An open translation .strings document T.strings, edited and saved step by step.
struct Session
{
    Session() : window(document.managedObjectContext())
    {
        document.setWindow(&window);
        document.setAlertPresenter(&alerts);
        DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(&document);
    }
    ManagedObjectContext *context() const { return document.managedObjectContext(); }
    File *file(const char *path) const
    {
        // Files are looked up under the directory App, the one each header names with @DIRECTORY.
        return File::findFileWithPath(QString::fromUtf8(path),
            LocalizedDirectory::findLocalizedDirectoryWithRelativePath(QStringLiteral("App"), context()), context());
    }
    Language *language(const char *name) const
    {
        return Language::findLanguageWithName(QString::fromLatin1(name), context());
    }
    Token *token(const char *file, const char *key) const
    {
        return Token::findTokenWithName(QString::fromUtf8(key), this->file(file), context());
    }
    void set(const char *file, const char *key, const char *language, const char *value)
    {
        // Edits go through edits(), so they are undoable, as the edit undone row relies on.
        document.edits().setText(token(file, key), this->language(language), QString::fromUtf8(value));
    }
    QString path() const { return folder.pathOf(QStringLiteral("T.strings")); }
    QString text() const { return QString::fromUtf8(folder.read(QStringLiteral("T.strings"))); }
    bool open(const QString &text, TextEncoding encoding = {})
    {
        // The text is encoded before writing, so a test can open the same content as UTF-16 or an
        // 8-bit encoding.
        folder.writeBytes(QStringLiteral("T.strings"), encoding.encode(text));
        Error error;
        // The error is discarded; callers check only the result.
        return document.prepareWithURL(QUrl::fromLocalFile(path()), &error);
    }

    DerevireduvuZurevaStringsDocument document;
    HeadlessDocumentWindow window;
    ScriptedAlertPresenter alerts;
    ProjectFolder folder;
};

using Steps = std::function<void(Session &)>;

} // namespace

Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(TextEncoding)

// A translation .strings document saves the user's edits into its file as it is on
// disk: blocks keep their order, headers and every byte the edits do not touch.
class TestTranslationDocumentSave : public QObject
{
    Q_OBJECT

private:
    // One TestDefaults lives for the whole test object, rather than one per test as in the other
    // suite.
    TestDefaults m_defaults;

private Q_SLOTS:
    void saveChangesOnlyTheEditedEntries_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QString>("expected");

        QString moin = Translation;
        moin.replace(QStringLiteral("\"Hallo\""), QStringLiteral("\"Moin\""));
        QTest::newRow("one value: one line")
            << Translation << Steps([](Session &s) { s.set("L.strings", "hello", "de", "Moin"); }) << moin;

        QString twoBlocks = moin;
        twoBlocks.replace(QStringLiteral("\"ok\" = \"OK\""), QStringLiteral("\"ok\" = \"Okay\""));
        // The two edits fall in different blocks; only their two values may change.
        QTest::newRow("two blocks, the rest as it was") << Translation << Steps([](Session &s) {
            s.set("O.strings", "ok", "en", "Okay");
            s.set("L.strings", "hello", "de", "Moin");
        }) << twoBlocks;

        QString undone = Translation;
        // An edit undone before saving must leave the file exactly as it was read.
        QTest::newRow("edit undone") << Translation << Steps([](Session &s) {
            s.set("L.strings", "hello", "de", "Moin");
            s.context()->undoStack()->undo();
        }) << undone;

        QString added = Translation;
        // The new key lands at the end of the de O.strings block, after a blank line; the en block
        // gains nothing, because only de text was set.
        added.replace(
            QStringLiteral("\"ok\" = \"Gut\";\n"), QStringLiteral("\"ok\" = \"Gut\";\n\n\"new\" = \"Neu\";\n"));
        QTest::newRow("key added to the last block") << Translation << Steps([](Session &s) {
            Token *token = s.document.edits().addToken(s.file("O.strings"), QStringLiteral("new"));
            s.document.edits().setText(token, s.language("de"), QStringLiteral("Neu"));
        }) << added;

        QString deleted = Translation;
        deleted.replace(QStringLiteral("\"hello\" = \"Hello\";\n"), QString());
        deleted.replace(QStringLiteral("/* Greeting */\n\"hello\" = \"Hallo\";\n\n"), QString());
        // The Greeting comment goes with each deleted hello. In the de block the second
        // replacement already took it; this one strips it from the en block, where it would
        // otherwise stay above bye.
        deleted.replace(QStringLiteral("*/\n\n/* Greeting */\n"), QStringLiteral("*/\n\n"));
        QTest::newRow("key deleted from its blocks")
            << Translation
            << Steps([](Session &s) { s.document.edits().deleteTokens({ s.token("L.strings", "hello") }); }) << deleted;

        // Another program's change of another block stays: the save is no picture of the store.
        QString theirs = Translation;
        theirs.replace(QStringLiteral("\"Gut\""), QStringLiteral("\"Sehr gut\""));
        QString both = theirs;
        both.replace(QStringLiteral("\"Hallo\""), QStringLiteral("\"Moin\""));
        QTest::newRow("another program's change kept") << Translation << Steps([theirs](Session &s) {
            s.set("L.strings", "hello", "de", "Moin");
            // The outside write comes after the edit and before the save, so the save must merge
            // the edit into the file as it now is on disk.
            s.folder.write(QStringLiteral("T.strings"), theirs);
        }) << both;
        QString theirKeys = Translation;
        theirKeys.replace(
            QStringLiteral("\"ok\" = \"OK\";\n\n"), QStringLiteral("\"ok\" = \"OK\";\n\n\"new\" = \"New\";\n\n"));
        // The other program also removes bye from the de block, leaving its single blank line; the
        // save must not write bye back.
        theirKeys.replace(QStringLiteral("\n\n\"bye\" = \"Tschüss\";\n"), QStringLiteral("\n"));
        QString theirKeysAndMine = theirKeys;
        theirKeysAndMine.replace(QStringLiteral("\"Hello\""), QStringLiteral("\"Hi\""));
        QTest::newRow("keys another program added and removed kept") << Translation << Steps([theirKeys](Session &s) {
            s.set("L.strings", "hello", "en", "Hi");
            s.folder.write(QStringLiteral("T.strings"), theirKeys);
        }) << theirKeysAndMine;

        // One key in two languages, as a fresh read makes it.
        QString theirKeyInTwoBlocks = Translation;
        theirKeyInTwoBlocks.replace(
            QStringLiteral("\"ok\" = \"OK\";\n\n"), QStringLiteral("\"ok\" = \"OK\";\n\"new\" = \"New\";\n\n"));
        theirKeyInTwoBlocks.replace(
            QStringLiteral("\"ok\" = \"Gut\";\n"), QStringLiteral("\"ok\" = \"Gut\";\n\"new\" = \"Neu\";\n"));
        QString theirKeyAndMine = theirKeyInTwoBlocks;
        theirKeyAndMine.replace(QStringLiteral("\"Hello\""), QStringLiteral("\"Hi\""));
        QTest::newRow("key another program added to two blocks kept")
            << Translation << Steps([theirKeyInTwoBlocks](Session &s) {
                   s.set("L.strings", "hello", "en", "Hi");
                   s.folder.write(QStringLiteral("T.strings"), theirKeyInTwoBlocks);
               })
            << theirKeyAndMine;

        const QString plain = QStringLiteral("/* A plain file */\n\"a\" = \"A\";\n\n\"b\" = \"B\";\n");
        QString plainEdited = plain;
        plainEdited.replace(QStringLiteral("\"B\""), QStringLiteral("\"Be\""));
        QTest::newRow("file without headers") << plain << Steps([](Session &s) {
            // A text with no headers names no file or language, so the row takes the first of each
            // the store made.
            File *file = File::findAllFilesInContext(s.context()).constFirst();
            Token *token = Token::findTokenWithName(QStringLiteral("b"), file, s.context());
            s.document.edits().setText(token, file->languages().constFirst(), QStringLiteral("Be"));
        }) << plainEdited;
    }

    void saveChangesOnlyTheEditedEntries()
    {
        QFETCH(QString, original);
        QFETCH(Steps, steps);
        QFETCH(QString, expected);
        Session session;
        QVERIFY(session.open(original));
        steps(session);

        // Each row's steps leave edits unsaved; this save must succeed and clear the edited state.
        QVERIFY(session.document.saveDocument());

        QCOMPARE(session.text(), expected);
        QVERIFY(!session.document.isDocumentEdited());
        // The store holds what the file holds, as a fresh read of it does.
        Session reopened;
        QVERIFY(reopened.open(expected));
        // A fresh read of the expected text must give the same entries as the store after saving,
        // so a save that wrote right but left the store different still fails.
        QCOMPARE(DocumentTexts(session.document).allEntries(), DocumentTexts(reopened.document).allEntries());
        // Counting keys per file path catches tokens the store kept after the file lost them, such
        // as a key the other program removed.
        const auto keyCounts = [](const Session &s) {
            QMap<QString, qsizetype> counts;
            for (const File *file : File::findAllFilesInContext(s.context()))
                counts.insert(file->path(), file->tokens().size());
            return counts;
        };
        QCOMPARE(keyCounts(session), keyCounts(reopened));
        // Saved again without edits: nothing more changes.
        QVERIFY(session.document.saveCurrentFile().isEmpty());
        QCOMPARE(session.text(), expected);
    }

    // Made again as it was, with the edit, not from the store: the blocks keep their order.
    void deletedFileIsMadeAgainOnlyWhenAsked_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");

        QString moin = Translation;
        moin.replace(QStringLiteral("\"Hallo\""), QStringLiteral("\"Moin\""));
        QTest::newRow("Create Again") << "Create Again" << moin;
        // An empty expected text stands for no file: Cancel must not create T.strings.
        QTest::newRow("Cancel") << "Cancel" << QString();
    }

    void deletedFileIsMadeAgainOnlyWhenAsked()
    {
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        Session session;
        QVERIFY(session.open(Translation));
        session.set("L.strings", "hello", "de", "Moin");
        QVERIFY(QFile::remove(session.path()));
        session.alerts.enqueueAnswer(answer);

        // saveDocument reports success only when the file is made again.
        QCOMPARE(session.document.saveDocument(), !expected.isEmpty());

        // value(0) gives an empty alert if none was shown, so a missing question fails the
        // comparison rather than the test crashing.
        QCOMPARE(session.alerts.shownAlerts().value(0).messageText,
            QStringLiteral("%1 was deleted by another program.").arg(session.path()));
        QCOMPARE(QFileInfo::exists(session.path()), !expected.isEmpty());
        QCOMPARE(session.text(), expected);
        // Only Cancel leaves the document edited.
        QCOMPARE(session.document.isDocumentEdited(), expected.isEmpty());
    }

    // Made again in the encoding it was read or saved in, its mark and every byte kept.
    void deletedFileIsMadeAgainInItsEncoding_data()
    {
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<bool>("savedFirst");

        // Rows whose flag is true save once before the deletion, so the encoding to keep is the
        // one the save used, not only the one read.
        QTest::newRow("UTF-16 with its mark, as read") << TextEncoding(TextEncoding::Scheme::Utf16BE, true) << false;
        QTest::newRow("8-bit, as read") << TextEncoding(TextEncoding::Scheme::MacRoman) << false;
        QTest::newRow("UTF-16 with its mark, as saved") << TextEncoding(TextEncoding::Scheme::Utf16BE, true) << true;
        QTest::newRow("8-bit, as saved") << TextEncoding(TextEncoding::Scheme::MacRoman) << true;
    }

    void deletedFileIsMadeAgainInItsEncoding()
    {
        QFETCH(TextEncoding, encoding);
        QFETCH(bool, savedFirst);
        Session session;
        QVERIFY(session.open(Translation, encoding));
        QString expected = Translation;
        if (savedFirst) {
            session.set("L.strings", "bye", "de", "Ciao");
            QVERIFY(session.document.saveDocument());
            expected.replace(QStringLiteral("\"Tschüss\""), QStringLiteral("\"Ciao\""));
        }
        session.set("L.strings", "hello", "de", "Moin");
        expected.replace(QStringLiteral("\"Hallo\""), QStringLiteral("\"Moin\""));
        QVERIFY(QFile::remove(session.path()));
        session.alerts.enqueueAnswer(QStringLiteral("Create Again"));

        QVERIFY(session.document.saveDocument());

        // The whole made-again file must equal the expected text in the same encoding, its byte
        // order mark included.
        QCOMPARE(session.folder.read(QStringLiteral("T.strings")), encoding.encode(expected));
    }

    // A legacy 8-bit file stays in its encoding while it holds every character.
    void eightBitFileKeepsItsEncodingWhileEveryCharacterFits_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<TextEncoding>("written");

        // Every character of this value fits MacRoman, so the file stays MacRoman; the Chinese
        // value does not, and the whole file becomes UTF-8.
        QTest::newRow("fits") << QStringLiteral("Grüß dich…") << TextEncoding(TextEncoding::Scheme::MacRoman);
        QTest::newRow("does not fit") << QStringLiteral("你好") << TextEncoding(TextEncoding::Scheme::Utf8);
    }

    void eightBitFileKeepsItsEncodingWhileEveryCharacterFits()
    {
        QFETCH(QString, value);
        QFETCH(TextEncoding, written);
        Session session;
        QVERIFY(session.open(Translation, TextEncoding(TextEncoding::Scheme::MacRoman)));
        // set takes UTF-8 bytes, so the QString value is converted back for it.
        session.set("L.strings", "hello", "de", value.toUtf8().constData());

        QVERIFY(session.document.saveDocument());

        QString expected = Translation;
        expected.replace(QStringLiteral("\"Hallo\""), QLatin1Char('"') + value + QLatin1Char('"'));
        QCOMPARE(session.folder.read(QStringLiteral("T.strings")), written.encode(expected));
    }

    // Once the edits take away the characters that told the legacy encoding, bytes that
    // would read as UTF-8 are written in UTF-8, so that the file reads back as saved.
    void eightBitFileBecomesUtf8WhereItsBytesWouldReadOtherwise()
    {
        Session session;
        QVERIFY(session.open(Translation, TextEncoding(TextEncoding::Scheme::MacRoman)));
        session.set("L.strings", "hello", "de", "√©");
        // Ciao takes away Tschüss, the only other non-ASCII text, so nothing left in the file
        // tells MacRoman apart; the expected bytes are the whole text in UTF-8.
        session.set("L.strings", "bye", "de", "Ciao");

        QVERIFY(session.document.saveDocument());

        QString expected = Translation;
        expected.replace(QStringLiteral("\"Hallo\""), QStringLiteral("\"√©\""))
            .replace(QStringLiteral("\"Tschüss\""), QStringLiteral("\"Ciao\""));
        QCOMPARE(session.folder.read(QStringLiteral("T.strings")), expected.toUtf8());
    }

    // A comment that opens with a block keyword is written so that it reads back as the
    // same comment of the same key, not as a header that moves the keys after it.
    void commentOpeningWithAKeywordReadsBackAsComment_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::newRow("@FILE") << "@FILE Other.strings";
        QTest::newRow("@LANGUAGE") << "@LANGUAGE fr";
        QTest::newRow("@DIRECTORY after space") << "  @DIRECTORY Elsewhere";
        QTest::newRow("over lines") << "@FILE Other.strings\nsecond line";
        // A keyword after leading spaces, over several lines or inside quotes must still read back
        // as a comment.
        QTest::newRow("in quotes") << "\"@FILE x\"";
    }

    void commentOpeningWithAKeywordReadsBackAsComment()
    {
        QFETCH(QString, comment);
        Session session;
        QVERIFY(session.open(Translation));
        session.document.edits().setComment(session.token("L.strings", "bye"), comment);
        QVERIFY(session.document.saveDocument());

        Session reopened;
        QVERIFY(reopened.open(session.text()));
        Token *bye = reopened.token("L.strings", "bye");
        QVERIFY(bye);
        // The comment comes back trimmed in both languages, so setComment reached both blocks of
        // L.strings.
        QCOMPARE(bye->commentForLanguage(reopened.language("de")), comment.trimmed());
        QCOMPARE(bye->commentForLanguage(reopened.language("en")), comment.trimmed());
        // Still two files and ok still Gut in de: the comment opened no new header and did not
        // move the blocks after it.
        QCOMPARE(File::findAllFilesInContext(reopened.context()).size(), 2);
        QCOMPARE(
            reopened.token("O.strings", "ok")->localizedStringForLanguage(reopened.language("de"))->localizedString(),
            QStringLiteral("Gut"));
    }

    // "Use Theirs" makes the file's text the store's, as saved: undo leaves it.
    void useTheirsPutsTheFilesTextIntoTheStore()
    {
        Session session;
        QVERIFY(session.open(Translation));
        session.set("L.strings", "hello", "de", "Moin");
        QString theirs = Translation;
        theirs.replace(QStringLiteral("\"Hallo\""), QStringLiteral("\"Servus\""));
        session.folder.write(QStringLiteral("T.strings"), theirs);
        session.alerts.enqueueAnswer(QStringLiteral("Use Theirs"));

        // The file's text wins: the save succeeds after one question and leaves the document
        // unedited.
        QVERIFY(session.document.saveDocument());

        QCOMPARE(session.alerts.shownAlerts().size(), 1);
        QCOMPARE(session.text(), theirs);
        const auto german
            = [&] { return session.token("L.strings", "hello")->localizedStringForLanguage(session.language("de")); };
        QCOMPARE(german()->localizedString(), QStringLiteral("Servus"));
        QVERIFY(!session.document.isDocumentEdited());
        // Undo must not bring Moin or Hallo back; the store keeps Servus, and saving again leaves
        // the file as the other program wrote it.
        session.context()->undoStack()->undo();
        QCOMPARE(german()->localizedString(), QStringLiteral("Servus"));
        QVERIFY(session.document.saveDocument());
        QCOMPARE(session.text(), theirs);
    }
};

QTEST_GUILESS_MAIN(TestTranslationDocumentSave)
#include "tst_translationdocumentsave.moc"

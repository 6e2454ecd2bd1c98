#include "app/DerevireduvuZurevaXliffDocument.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/UndoStack.h"

#include "HeadlessOpenDocument.h"
#include "TestDefaults.h"

#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

// An open XLIFF document T.xliff, edited by the user and, between edit and Save, by
// another program.
struct Session : HeadlessOpenDocument<DerevireduvuZurevaXliffDocument>
{
    QString path() const { return dir.filePath(QStringLiteral("T.xliff")); }
    bool open(const QByteArray &bytes)
    {
        write(bytes);
        return document.prepareWithURL(QUrl::fromLocalFile(path()), nullptr);
    }
    QByteArray bytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QByteArray &bytes) const
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Another program's change of the file on disk.
    void theirs(const QByteArray &before, const QByteArray &after) const
    {
        QByteArray changed = bytes();
        QVERIFY(changed.contains(before));
        write(changed.replace(before, after));
    }
    ManagedObjectContext *context() const { return document.managedObjectContext(); }
    Language *language(const char *name) const
    {
        return Language::findLanguageWithName(QString::fromLatin1(name), context());
    }
    File *file(const char *path) const { return File::findFileWithPath(QString::fromUtf8(path), context()); }
    // The n-th key of that name, by index.
    Token *token(const char *file, const char *key, qsizetype n = 0) const
    {
        QList<Token *> tokens = this->file(file)->tokensWithName(QString::fromUtf8(key));
        std::sort(tokens.begin(), tokens.end(), [](const Token *a, const Token *b) { return a->index() < b->index(); });
        return tokens.value(n);
    }
    void set(const char *file, const char *key, const char *language, const char *value, qsizetype n = 0)
    {
        document.edits().setText(token(file, key, n), this->language(language), QString::fromUtf8(value));
    }

    QTemporaryDir dir;
};

using Steps = std::function<void(Session &)>;

// An Xcode export: its own tool header, an interface file in Base.lproj translated from
// English into German.
const QByteArray Xcode = R"(<?xml version="1.0" encoding="UTF-8"?>
<xliff xmlns="urn:oasis:names:tc:xliff:document:1.2" version="1.2">
  <file original="App/Base.lproj/Main.storyboard" source-language="en" target-language="de" datatype="plaintext">
    <header>
      <tool tool-id="com.apple.dt.xcode" tool-name="Xcode" tool-version="15.0" build-num="15A240d"/>
    </header>
    <body>
      <trans-unit id="a" xml:space="preserve">
        <source>A</source>
        <target>Ah</target>
      </trans-unit>
      <trans-unit id="b" xml:space="preserve">
        <source>B</source>
        <target>Be</target>
      </trans-unit>
    </body>
  </file>
</xliff>
)";
const char *const Storyboard = "Main.storyboard";
const QByteArray UnitC = "      <trans-unit id=\"c\" xml:space=\"preserve\">\n"
                         "        <source>C</source>\n"
                         "      </trans-unit>\n";
const QByteArray UnitB = "      <trans-unit id=\"b\" xml:space=\"preserve\">\n"
                         "        <source>B</source>\n"
                         "        <target>Be</target>\n"
                         "      </trans-unit>\n";
const QByteArray EndOfBody = "    </body>";

QString changedText(const char *key)
{
    return QStringLiteral("Another program changed the text of \u201c%1\u201d in Main.storyboard (de).")
        .arg(QString::fromLatin1(key));
}
const QString ChangedDeleted
    = QStringLiteral("Another program changed \u201cb\u201d in Main.storyboard (de), which you deleted.");
const QString RemovedChanged
    = QStringLiteral("Another program removed \u201cb\u201d from Main.storyboard (de), which you changed.");
const QString Deleted = QStringLiteral("%1 was deleted by another program.");

QByteArray replaced(QByteArray text, const QByteArray &before, const QByteArray &after)
{
    return text.replace(before, after);
}

// The same with a second element translating the file into Japanese.
const QByteArray TwoTargets = QByteArray(Xcode).replace("</xliff>",
    R"(  <file original="App/Base.lproj/Main.storyboard" source-language="en" target-language="ja" datatype="plaintext">
    <body>
      <trans-unit id="a"><source>A</source><target>エー</target></trans-unit>
      <trans-unit id="b"><source>B</source><target>ビー</target></trans-unit>
    </body>
  </file>
</xliff>)");

// An Xcode template: a Base.lproj file declared in its development language, beside a
// strings file in that language.
const QByteArray Template = R"(<?xml version="1.0" encoding="UTF-8"?>
<xliff xmlns="urn:oasis:names:tc:xliff:document:1.2" version="1.2">
  <file original="App/Base.lproj/Intents.intentdefinition" source-language="en" target-language="en" datatype="plaintext">
    <body>
      <trans-unit id="i" xml:space="preserve">
        <source>Intent</source>
      </trans-unit>
    </body>
  </file>
  <file original="App/en.lproj/L.strings" source-language="en" target-language="en" datatype="plaintext">
    <body>
      <trans-unit id="l" xml:space="preserve">
        <source>Line</source>
      </trans-unit>
    </body>
  </file>
</xliff>
)";

// One File in two `file` elements with the same languages.
const QByteArray Split = R"(<?xml version="1.0" encoding="UTF-8"?>
<xliff xmlns="urn:oasis:names:tc:xliff:document:1.2" version="1.2">
  <file original="L.strings" source-language="en" target-language="de" datatype="plaintext">
    <body>
      <trans-unit id="a"><source>One</source><target>Eins</target></trans-unit>
    </body>
  </file>
  <file original="L.strings" source-language="en" target-language="de" datatype="plaintext">
    <body>
      <trans-unit id="a"><source>Two</source><target>Zwei</target></trans-unit>
    </body>
  </file>
</xliff>
)";

} // namespace

Q_DECLARE_METATYPE(Steps)

// An XLIFF document's Save applies the user's edits to the file as it is on disk now,
// unit by unit, and asks where another program changed what the user changed: each row
// a way an earlier save lost what it did not own.
class TestXliffDocumentEdits : public QObject
{
    Q_OBJECT

private:
    TestDefaults m_defaults;

private Q_SLOTS:
    void saveAppliesTheEditsToTheFileOnDisk_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QStringList>("answers");
        // Empty: no file.
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("saved");

        const QByteArray mine = replaced(Xcode, "<target>Ah</target>", "<target>Mine</target>");
        const QByteArray theirs = replaced(Xcode, "<target>Ah</target>", "<target>Theirs</target>");
        const Steps clash = [](Session &s) {
            s.set(Storyboard, "a", "de", "Mine");
            s.theirs("<target>Ah</target>", "<target>Theirs</target>");
        };

        QTest::newRow("their change of another unit and their new unit stay")
            << Xcode << Steps([](Session &s) {
                   s.set(Storyboard, "a", "de", "Mine");
                   s.theirs("<target>Be</target>", "<target>Theirs</target>");
                   s.theirs(EndOfBody, UnitC + EndOfBody);
               })
            << QStringList()
            << replaced(replaced(mine, "<target>Be</target>", "<target>Theirs</target>"), EndOfBody, UnitC + EndOfBody)
            << QStringList() << true;
        QTest::newRow("their source and my target of one unit, without a question") << Xcode << Steps([](Session &s) {
            s.set(Storyboard, "a", "de", "Mine");
            s.theirs("<source>A</source>", "<source>A2</source>");
        }) << QStringList() << replaced(mine, "<source>A</source>", "<source>A2</source>")
                                                                                    << QStringList() << true;
        QTest::newRow("the same target: Keep Mine")
            << Xcode << clash << QStringList { "Keep Mine" } << mine << QStringList { changedText("a") } << true;
        QTest::newRow("the same target: Use Theirs")
            << Xcode << clash << QStringList { "Use Theirs" } << theirs << QStringList { changedText("a") } << true;
        QTest::newRow("the same target: Cancel")
            << Xcode << clash << QStringList { "Cancel" } << theirs << QStringList { changedText("a") } << false;
        QTest::newRow("an edit undone leaves their change alone") << Xcode << Steps([](Session &s) {
            s.set(Storyboard, "a", "de", "Mine");
            s.context()->undoStack()->undo();
            s.theirs("<target>Ah</target>", "<target>Theirs</target>");
        }) << QStringList() << theirs << QStringList() << true;

        // The store still holds the text they replaced: a new name is no edit of it.
        QTest::newRow("their earlier change of a key I rename stays")
            << Xcode << Steps([](Session &s) {
                   s.set(Storyboard, "a", "de", "Mine");
                   s.theirs("<target>Be</target>", "<target>Theirs</target>");
                   QVERIFY(s.document.saveDocument());
                   s.document.edits().renameToken(s.token(Storyboard, "b"), QStringLiteral("b2"));
               })
            << QStringList()
            << replaced(replaced(mine, "<target>Be</target>", "<target>Theirs</target>"), "id=\"b\"", "id=\"b2\"")
            << QStringList() << true;

        const Steps deleteChanged = [](Session &s) {
            s.document.edits().deleteTokens({ s.token(Storyboard, "b") });
            s.theirs("<target>Be</target>", "<target>Theirs</target>");
        };
        QTest::newRow("a key I deleted that they changed: Use Theirs")
            << Xcode << deleteChanged << QStringList { "Use Theirs" }
            << replaced(Xcode, "<target>Be</target>", "<target>Theirs</target>") << QStringList { ChangedDeleted }
            << true;
        QTest::newRow("a key I deleted that they changed: Keep Mine")
            << Xcode << deleteChanged << QStringList { "Keep Mine" } << replaced(Xcode, UnitB, QByteArray())
            << QStringList { ChangedDeleted } << true;
        const Steps removedEdited = [](Session &s) {
            s.set(Storyboard, "b", "de", "Mine");
            s.theirs(UnitB, QByteArray());
        };
        QTest::newRow("a unit they removed that I edited: Keep Mine")
            << Xcode << removedEdited << QStringList { "Keep Mine" }
            << replaced(Xcode, "<target>Be</target>", "<target>Mine</target>") << QStringList { RemovedChanged }
            << true;
        QTest::newRow("a unit they removed that I edited: Use Theirs")
            << Xcode << removedEdited << QStringList { "Use Theirs" } << replaced(Xcode, UnitB, QByteArray())
            << QStringList { RemovedChanged } << true;
        QTest::newRow("a key we both added: Keep Mine")
            << Xcode << Steps([](Session &s) {
                   Token *added = s.document.edits().addToken(s.file(Storyboard), QStringLiteral("c"));
                   s.document.edits().setText(added, s.language("de"), QStringLiteral("Zeh"));
                   s.theirs(EndOfBody, UnitC + EndOfBody);
               })
            << QStringList { "Keep Mine" }
            << replaced(Xcode, EndOfBody,
                   replaced(UnitC, "<source>C</source>", "<source>C</source>\n        <target>Zeh</target>")
                       + EndOfBody)
            << QStringList { changedText("c") } << true;

        // Made again as it was, not from the store: the tool header, the Base.lproj
        // original and the layout stay.
        const Steps deleted = [](Session &s) {
            s.set(Storyboard, "a", "de", "Mine");
            QVERIFY(QFile::remove(s.path()));
        };
        QTest::newRow("document deleted: Create Again")
            << Xcode << deleted << QStringList { "Create Again" } << mine << QStringList { Deleted } << true;
        QTest::newRow("document deleted: Cancel")
            << Xcode << deleted << QStringList { "Cancel" } << QByteArray() << QStringList { Deleted } << false;

        // The languages of a file element are those it declares, whatever folder its
        // original names.
        QTest::newRow("Base.lproj file in the development language, edit elsewhere")
            << Template << Steps([](Session &s) { s.set("L.strings", "l", "en", "Mine"); }) << QStringList()
            << replaced(Template, "<source>Line</source>", "<source>Mine</source>") << QStringList() << true;
        const QByteArray translated = replaced(Template, "target-language=\"en\"", "target-language=\"de\"");
        QTest::newRow("Base.lproj file, source edited")
            << translated << Steps([](Session &s) { s.set("Intents.intentdefinition", "i", "en", "Mine"); })
            << QStringList() << replaced(translated, "<source>Intent</source>", "<source>Mine</source>")
            << QStringList() << true;
        const QByteArray inTargetFolder
            = replaced(translated, "App/Base.lproj/Intents.intentdefinition", "App/de.lproj/Intents.strings");
        QTest::newRow("file in the target's language folder, edit elsewhere")
            << inTargetFolder << Steps([](Session &s) { s.set("L.strings", "l", "de", "Zeile"); }) << QStringList()
            << replaced(
                   inTargetFolder, "<source>Line</source>", "<source>Line</source>\n        <target>Zeile</target>")
            << QStringList() << true;

        // Each element keeps its own units.
        QTest::newRow("one File twice in one pair of languages, second edited")
            << Split << Steps([](Session &s) { s.set("L.strings", "a", "de", "Zwo", 1); }) << QStringList()
            << replaced(Split, "<target>Zwei</target>", "<target>Zwo</target>") << QStringList() << true;
        QTest::newRow("one File twice in one pair of languages, key added once")
            << Split << Steps([](Session &s) {
                   Token *added = s.document.edits().addToken(s.file("L.strings"), QStringLiteral("n"));
                   s.document.edits().setText(added, s.language("de"), QStringLiteral("Neu"));
               })
            << QStringList()
            << replaced(Split, "<target>Zwei</target></trans-unit>\n",
                   "<target>Zwei</target></trans-unit>\n"
                   "      <trans-unit id=\"n\" xml:space=\"preserve\">\n"
                   "        <source></source>\n"
                   "        <target>Neu</target>\n"
                   "      </trans-unit>\n")
            << QStringList() << true;

        // A new key stands in the elements of the languages it has a text in.
        const QByteArray twoTargets = replaced(Split,
            "target-language=\"de\" datatype=\"plaintext\">\n    <body>\n"
            "      <trans-unit id=\"a\"><source>Two</source><target>Zwei",
            "target-language=\"fr\" datatype=\"plaintext\">\n    <body>\n"
            "      <trans-unit id=\"a\"><source>One</source><target>Un");
        QTest::newRow("new key with a German text only") << twoTargets << Steps([](Session &s) {
            Token *added = s.document.edits().addToken(s.file("L.strings"), QStringLiteral("n"));
            s.document.edits().setText(added, s.language("de"), QStringLiteral("Neu"));
        }) << QStringList()
                                                         << replaced(twoTargets, "<target>Eins</target></trans-unit>\n",
                                                                "<target>Eins</target></trans-unit>\n"
                                                                "      <trans-unit id=\"n\" xml:space=\"preserve\">\n"
                                                                "        <source></source>\n"
                                                                "        <target>Neu</target>\n"
                                                                "      </trans-unit>\n")
                                                         << QStringList() << true;

        // A unit without an id reads as a key without a name.
        const QByteArray withoutId = replaced(Split, "<trans-unit id=\"a\"><source>Two", "<trans-unit><source>Two");
        QTest::newRow("unit without an id, key named")
            << withoutId
            << Steps([](Session &s) { s.document.edits().renameToken(s.token("L.strings", ""), QStringLiteral("b")); })
            << QStringList() << replaced(withoutId, "<trans-unit><source>Two", "<trans-unit id=\"b\"><source>Two")
            << QStringList() << true;
        QTest::newRow("unit without an id, key deleted")
            << withoutId << Steps([](Session &s) { s.document.edits().deleteTokens({ s.token("L.strings", "") }); })
            << QStringList()
            << replaced(withoutId, "\n      <trans-unit><source>Two</source><target>Zwei</target></trans-unit>",
                   QByteArray())
            << QStringList() << true;
    }

    void saveAppliesTheEditsToTheFileOnDisk()
    {
        QFETCH(QByteArray, original);
        QFETCH(Steps, steps);
        QFETCH(QStringList, answers);
        QFETCH(QByteArray, expected);
        QFETCH(QStringList, questions);
        QFETCH(bool, saved);

        Session session;
        QVERIFY(session.open(original));
        steps(session);
        for (const QString &answer : std::as_const(answers))
            session.alerts.enqueueAnswer(answer);

        QCOMPARE(session.document.saveDocument(), saved);

        QCOMPARE(session.bytes(), expected);
        QCOMPARE(QFileInfo::exists(session.path()), !expected.isEmpty());
        QStringList asked;
        for (const Alert &alert : session.alerts.shownAlerts()) {
            if (alert.messageText != QStringLiteral("Error saving project"))
                asked.append(alert.messageText);
        }
        QCOMPARE(asked, QStringList(questions).replaceInStrings(QStringLiteral("%1"), session.path()));
        QCOMPARE(session.document.isDocumentEdited(), !saved);
        // Saved again without edits: nothing more changes, whatever was answered.
        if (saved) {
            QVERIFY(session.document.saveCurrentFile().isEmpty());
            QCOMPARE(session.bytes(), expected);
        }
    }

    // After a Save that met another program's changes the window shows what the file
    // holds, as saved: the store reads as the file read again, nothing is left to save,
    // and undoing every step leaves the key another program wrote as the file holds it.
    void theStoreHoldsWhatTheSavedFileHolds_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QStringList>("answers");
        // The key whose entries came from the other program; empty for none.
        QTest::addColumn<QString>("theirs");

        const auto mineAnd = [](const QByteArray &before, const QByteArray &after) {
            return Steps([=](Session &s) {
                s.set(Storyboard, "a", "de", "Mine");
                s.theirs(before, after);
            });
        };
        QTest::newRow("their target of a unit I left alone")
            << Xcode << mineAnd("<target>Be</target>", "<target>Theirs</target>") << QStringList() << "b";
        QTest::newRow("their new unit") << Xcode << mineAnd(EndOfBody, UnitC + EndOfBody) << QStringList() << "c";
        QTest::newRow("their removal of a unit") << Xcode << mineAnd(UnitB, QByteArray()) << QStringList() << "b";
        QTest::newRow("their note") << Xcode
                                    << mineAnd("<target>Be</target>", "<target>Be</target>\n        <note>N</note>")
                                    << QStringList() << "b";
        // The unit stays in the Japanese element: the key keeps its source and that text.
        QTest::newRow("their removal of a unit from one of two elements")
            << TwoTargets << mineAnd(UnitB, QByteArray()) << QStringList() << "b";
        // In both elements: one key with its texts in both languages.
        QTest::newRow("their new unit in two elements")
            << TwoTargets
            << mineAnd(EndOfBody,
                   "      <trans-unit id=\"c\"><source>C</source><target>Zeh</target></trans-unit>\n" + EndOfBody)
            << QStringList() << "c";

        const Steps clash = [](Session &s) {
            s.set(Storyboard, "a", "de", "Mine");
            s.theirs("<target>Ah</target>", "<target>Theirs</target>");
            s.theirs("<target>Be</target>", "<target>Their Be</target>");
        };
        QTest::newRow("the same target: Keep Mine") << Xcode << clash << QStringList { "Keep Mine" } << "b";
        QTest::newRow("the same target: Use Theirs") << Xcode << clash << QStringList { "Use Theirs" } << "a";
        const Steps removedEdited = [](Session &s) {
            s.set(Storyboard, "b", "de", "Mine");
            s.theirs(UnitB, QByteArray());
        };
        QTest::newRow("a unit they removed that I edited: Keep Mine")
            << Xcode << removedEdited << QStringList { "Keep Mine" } << QString();
        QTest::newRow("a unit they removed that I edited: Use Theirs")
            << Xcode << removedEdited << QStringList { "Use Theirs" } << "b";
        QTest::newRow("a key I deleted that they changed: Use Theirs") << Xcode << Steps([](Session &s) {
            s.document.edits().deleteTokens({ s.token(Storyboard, "b") });
            s.theirs("<target>Be</target>", "<target>Theirs</target>");
        }) << QStringList { "Use Theirs" } << "b";
        QTest::newRow("a key we both added: Use Theirs") << Xcode << Steps([](Session &s) {
            Token *added = s.document.edits().addToken(s.file(Storyboard), QStringLiteral("c"));
            s.document.edits().setText(added, s.language("de"), QStringLiteral("Zeh"));
            s.theirs(EndOfBody, UnitC + EndOfBody);
        }) << QStringList { "Use Theirs" } << "c";
    }

    void theStoreHoldsWhatTheSavedFileHolds()
    {
        QFETCH(QByteArray, original);
        QFETCH(Steps, steps);
        QFETCH(QStringList, answers);
        QFETCH(QString, theirs);
        Session session;
        QVERIFY(session.open(original));
        steps(session);
        for (const QString &answer : std::as_const(answers))
            session.alerts.enqueueAnswer(answer);
        QVERIFY(session.document.saveDocument());

        HeadlessOpenDocument<DerevireduvuZurevaXliffDocument> again;
        QVERIFY(again.document.prepareWithURL(QUrl::fromLocalFile(session.path()), nullptr));
        const QMap<QString, QStringList> onDisk = again.texts.allEntries();
        QCOMPARE(session.texts.allEntries(), onDisk);
        const auto keyCount = [](const DerevireduvuZurevaXliffDocument &document) {
            return File::findFileWithPath(QString::fromLatin1(Storyboard), document.managedObjectContext())
                ->tokens()
                .size();
        };
        QCOMPARE(keyCount(session.document), keyCount(again.document));
        QVERIFY(!session.document.isDocumentEdited());
        QCOMPARE(session.texts.markedFiles(), QStringList());

        while (session.context()->undoStack()->canUndo())
            session.context()->undoStack()->undo();
        const auto entriesOfTheirs = [&](const QMap<QString, QStringList> &all) {
            QStringList entries;
            for (const QStringList &each : all)
                entries += each.filter(QRegularExpression(u'^' + QRegularExpression::escape(theirs) + u'\t'));
            return entries;
        };
        if (!theirs.isEmpty())
            QCOMPARE(entriesOfTheirs(session.texts.allEntries()), entriesOfTheirs(onDisk));
    }
};

QTEST_GUILESS_MAIN(TestXliffDocumentEdits)
#include "tst_xliffdocumentedits.moc"

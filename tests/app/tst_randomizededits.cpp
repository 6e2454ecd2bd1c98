#include "ScriptedAlertPresenter.h"
#include "app/DerevireduvuZurevaDocument.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "app/DerevireduvuZurevaStringsDocument.h"
#include "app/DerevireduvuZurevaXliffDocument.h"
#include "app/FileObserver.h"
#include "app/HeadlessDocumentWindow.h"
#include "formats/FileEditTracker.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/TextEncoding.h"
#include "platform/UndoStack.h"
#include "project/XRLocalizationController.h"

#include "HeadlessOpenDocument.h"
#include "OutsideWriter.h"
#include "ProjectFolder.h"
#include "RandomEditRun.h"
#include "TestDefaults.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// One entry of a language's file: "key\tvalue\tcomment".
using Entries = QStringList;

struct OpenedFolder
{
    explicit OpenedFolder(const ProjectFolder &folder) : window(document.managedObjectContext())
    {
        document.setWindow(&window);
        document.setAlertPresenter(&alerts);
        document.setFileObserver(nullptr);
        DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(&document);
        opened = document.prepareWithURL(QUrl::fromLocalFile(folder.path()), nullptr);
    }
    ManagedObjectContext *context() const { return document.managedObjectContext(); }
    File *file() const { return File::findFileWithPath(QStringLiteral("L.strings"), context()); }
    Language *language(const QString &name) const { return Language::findLanguageWithName(name, context()); }
    // What the store holds for the language, sorted.
    Entries entries(const QString &languageName) const
    {
        Entries entries;
        const Language *language = this->language(languageName);
        for (const Token *token : file()->tokens()) {
            if (const LocalizedString *text = token->localizedStringForLanguage(language)) {
                entries.append(
                    token->name() + u'\t' + text->localizedString() + u'\t' + token->commentForLanguage(language));
            }
        }
        entries.sort();
        return entries;
    }

    DerevireduvuZurevaDocument document;
    HeadlessDocumentWindow window;
    ScriptedAlertPresenter alerts;
    bool opened = false;
};

const QStringList Readable { QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("ja") };

void writeFixture(const ProjectFolder &folder)
{
    auto write = [&](const QString &language, const QString &text, const TextEncoding &encoding) {
        const QString path = folder.pathOf(language + QStringLiteral(".lproj/L.strings"));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(encoding.encode(text));
    };
    write(QStringLiteral("en"),
        QStringLiteral("/* L.strings\n   English */\n\n// Toolbar\nopen = \"Open\\U2026\";\n\n/* Print setting */\n"
                       "\"copies\" = \"Copies\";\n\"quit\" = \"Quit\";\n\n/* Last */\n\"help\" = \"Help\";\n"),
        TextEncoding());
    write(QStringLiteral("de"),
        QStringLiteral("/* Anna */\n\"open\" = \"Öffnen\";\r\n\r\n/* Druck */\r\n\"copies\" = \"Kopien\";\r\n"
                       "\"quit\" = \"Beenden\";\r\n\"help\" = \"Hilfe\";"),
        TextEncoding(TextEncoding::Scheme::Utf16LE, true));
    write(QStringLiteral("ja"),
        QStringLiteral("\"open\" = \"開く\";\n\"copies\" = \"部数\";\n// 最後\n\"help\" = \"ヘルプ\";\n"),
        TextEncoding(TextEncoding::Scheme::Utf16BE, false));
    write(QStringLiteral("fr"), QStringLiteral("\"open\" = \"Ouvrir\";\n\"quit\" = \"unterminated;\n"), TextEncoding());
}

// Translation documents: an XLIFF file with one File in two target languages and an
// interface file beside it, and a translation .strings file with blocks in an order of
// their own.
const QByteArray XliffDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<xliff xmlns="urn:oasis:names:tc:xliff:document:1.2" version="1.2">
  <file original="App/en.lproj/L.strings" source-language="en" target-language="de" datatype="plaintext">
    <header>
      <tool tool-id="com.apple.dt.xcode" tool-name="Xcode" tool-version="15.0"/>
    </header>
    <body>
      <trans-unit id="open" xml:space="preserve">
        <source>Open…</source>
        <target state="translated">Öffnen</target>
        <note>Toolbar</note>
      </trans-unit>
      <trans-unit id="copies"><source>Copies</source><target>Kopien</target><note>Print setting</note></trans-unit>
      <trans-unit id="quit" xml:space="preserve">
        <source>Quit</source>
      </trans-unit>
      <trans-unit id="help">
        <source>Help</source>
        <target>Hilfe</target>
      </trans-unit>
    </body>
  </file>
  <file original="App/en.lproj/L.strings" source-language="en" target-language="ja" datatype="plaintext">
    <body>
      <trans-unit id="open"><source>Open…</source><target>開く</target><note>Toolbar</note></trans-unit>
      <trans-unit id="copies"><source>Copies</source><target>部数</target><note>Print setting</note></trans-unit>
      <trans-unit id="quit"><source>Quit</source></trans-unit>
      <trans-unit id="help"><source>Help</source><target>ヘルプ</target></trans-unit>
    </body>
  </file>
  <file original="App/Base.lproj/Main.storyboard" source-language="en" target-language="de" datatype="plaintext">
    <body>
      <trans-unit id="t.title"><source>Title</source><target>Titel</target></trans-unit>
    </body>
  </file>
</xliff>
)";

QByteArray block(const char *language, const char *file, const char *statements)
{
    return QByteArray("/*\n   @LANGUAGE ") + language + " \n   @DIRECTORY App \n   @FILE " + file + " \n*/\n\n"
        + statements;
}

const QByteArray StringsDocument
    = block("de", "L.strings",
          "/* Toolbar */\n\"open\" = \"Öffnen\";\n\n/* Print setting */\n\"copies\" = \"Kopien\";\n"
          "\"quit\" = \"Beenden\";\n\"help\" = \"Hilfe\";\n\n")
    + block("en", "O.strings", "\"ok\" = \"OK\";\n\n")
    + block("en", "L.strings",
        "/* Toolbar */\n\"open\" = \"Open…\";\n\n/* Print setting */\n\"copies\" = \"Copies\";\n"
        "\"quit\" = \"Quit\";\n\"help\" = \"Help\";\n\n")
    + block("ja", "L.strings", "\"open\" = \"開く\";\n\"copies\" = \"部数\";\n\"help\" = \"ヘルプ\";\n");

// Each key of an open document by "file/key": its text and its comment in each language
// ("de" and "#de"). An empty text stands for none: an XLIFF unit's empty source reads
// back as no source.
using KeyParts = QMap<QString, QString>;
struct KeyState
{
    QString name;
    KeyParts parts;

    friend bool operator==(const KeyState &, const KeyState &) = default;
};

KeyState stateOf(const Token *token)
{
    KeyState state { token->file()->path() + u'/' + token->name(), {} };
    for (const Language *language : token->file()->languages()) {
        const LocalizedString *text = token->localizedStringForLanguage(language);
        if (!text || text->localizedString().isEmpty())
            continue;
        state.parts.insert(language->name(), text->localizedString());
        state.parts.insert(u'#' + language->name(), token->commentForLanguage(language));
    }
    return state;
}

template<class Document> struct OpenedDocument : HeadlessOpenDocument<Document>
{
    explicit OpenedDocument(const QString &path)
    {
        opened = this->document.prepareWithURL(QUrl::fromLocalFile(path), nullptr);
    }
    ManagedObjectContext *context() const { return this->document.managedObjectContext(); }
    // The store's keys by their identity.
    QHash<ObjectID, KeyState> keys() const
    {
        QHash<ObjectID, KeyState> keys;
        for (const File *file : File::findAllFilesInContext(context())) {
            for (const Token *token : file->tokens())
                keys.insert(token->objectID(), stateOf(token));
        }
        return keys;
    }
    // The keys by name, as a file holds them.
    QMap<QString, KeyParts> keysByName() const
    {
        QMap<QString, KeyParts> byName;
        for (const KeyState &key : keys())
            byName.insert(key.name, key.parts);
        return byName;
    }

    bool opened = false;
};

} // namespace

// Random edits, undos, redos and saves on a small project in three encodings with an
// unreadable language: after every save each file reads back as the store holds it,
// and entries of keys nobody touched since the last save are as they were; once every
// edit is undone, a save gives back the files as they were opened.
class TestRandomizedEdits : public QObject
{
    Q_OBJECT

private:
    template<class Document>
    void runDocument(const QString &name, const QByteArray &fixture, quint32 seed, bool storeFollowsDisk)
    {
        TestDefaults defaults;
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(fixture) == fixture.size());
        file.close();
        OpenedDocument<Document> open(path);
        QVERIFY(open.opened);
        RandomEditRun run { open.context(), QStringLiteral("L.strings"), Readable, QRandomGenerator(seed) };
        OutsideWriter outside { path, name.endsWith(QLatin1String(".xliff")) };
        QHash<ObjectID, KeyState> saved = open.keys();
        for (int i = 0; i < 120; ++i) {
            run.step();
            if (i % 8 != 7)
                continue;
            if (run.random.bounded(2)) {
                // Half the time a key the user changed, so that the save may ask; the
                // answers are random.
                const QHash<ObjectID, KeyState> now = open.keys();
                QStringList keys = run.random.bounded(2) ? keysSince(saved, now, true) : QStringList();
                if (keys.isEmpty())
                    keys = keysSince(saved, now, false);
                outside.write(run.random, keys);
                for (int answer = 0; answer < 3; ++answer)
                    open.alerts.enqueueAnswer(
                        run.random.bounded(2) ? QStringLiteral("Use Theirs") : QStringLiteral("Keep Mine"));
            }
            const QMap<QString, KeyParts> before = OpenedDocument<Document>(path).keysByName();
            QVERIFY(open.document.saveDocument());
            const QMap<QString, KeyParts> after = OpenedDocument<Document>(path).keysByName();
            checkSave(saved, open.keys(), before, after);
            // What the save kept of the other program's is the store's too.
            if (storeFollowsDisk)
                QCOMPARE(open.keysByName(), after);
            if (QTest::currentTestFailed())
                return;
            saved = open.keys();
        }
    }

    // The names of the keys the user changed, or did not change, since the last save.
    static QStringList keysSince(
        const QHash<ObjectID, KeyState> &saved, const QHash<ObjectID, KeyState> &now, bool changed)
    {
        QStringList names;
        for (auto key = now.cbegin(); key != now.cend(); ++key) {
            if ((saved.value(key.key()) != key.value()) == changed)
                names.append(key.value().name.section(u'/', -1));
        }
        // Whatever order the hash holds them in.
        names.sort();
        return names;
    }

    static std::optional<QString> partOf(const KeyParts &parts, const QString &part)
    {
        const auto found = parts.constFind(part);
        return found == parts.cend() ? std::nullopt : std::optional(*found);
    }

    static void checkSave(const QHash<ObjectID, KeyState> &saved, const QHash<ObjectID, KeyState> &now,
        const QMap<QString, KeyParts> &before, const QMap<QString, KeyParts> &after)
    {
        QSet<QString> accounted;
        for (auto key = now.cbegin(); key != now.cend(); ++key) {
            const std::optional<KeyState> then
                = saved.contains(key.key()) ? std::optional(saved.value(key.key())) : std::nullopt;
            const QString nameOnDisk = then ? then->name : key->name;
            accounted << key->name << nameOnDisk;
            if (nameOnDisk != key->name)
                QVERIFY2(!after.contains(nameOnDisk), qPrintable(nameOnDisk));
            const KeyParts was = before.value(nameOnDisk);
            const KeyParts onDisk = after.value(key->name);
            QSet<QString> parts;
            for (const KeyParts *each : { &key->parts, &was, &onDisk })
                parts.unite(QSet<QString>(each->keyBegin(), each->keyEnd()));
            if (then)
                parts.unite(QSet<QString>(then->parts.keyBegin(), then->parts.keyEnd()));
            const auto changed
                = [&](const QString &part) { return !then || partOf(then->parts, part) != partOf(key->parts, part); };
            for (const QString &part : std::as_const(parts)) {
                // What the user changed reads back as the store holds it; what the user
                // did not change as the file held it, except where the file held no entry
                // in the language: an edit of another part may bring it back.
                const QString text = part.startsWith(u'#') ? part.sliced(1) : part;
                const std::optional<QString> now = partOf(onDisk, part);
                if ((part != text && !onDisk.contains(text)) || (!changed(part) && !was.contains(text)))
                    continue;
                const std::optional<QString> expected = changed(part) ? partOf(key->parts, part) : partOf(was, part);
                QVERIFY2(now == expected,
                    qPrintable(QStringLiteral("%1 %2: %3 on disk, %4 expected")
                                   .arg(key->name, part, now.value_or(QStringLiteral("none")),
                                       expected.value_or(QStringLiteral("none")))));
            }
        }
        for (auto key = saved.cbegin(); key != saved.cend(); ++key) {
            if (!now.contains(key.key())) {
                accounted << key->name;
                QVERIFY2(!after.contains(key->name), qPrintable(key->name));
            }
        }
        QSet<QString> names(before.keyBegin(), before.keyEnd());
        names.unite(QSet<QString>(after.keyBegin(), after.keyEnd()));
        for (const QString &name : std::as_const(names)) {
            if (!accounted.contains(name))
                QVERIFY2(after.value(name) == before.value(name), qPrintable(name));
        }
    }

private Q_SLOTS:
    // A translation document saved between another program's writes, some of keys the
    // user changed, with random answers to the questions: after every save, each part of
    // a key the user changed since the last save reads back as the store holds it, every
    // other part and every key of the other program's as the file held it before the
    // save, and the store holds what the file holds.
    void everyDocumentSaveKeepsWhatAnotherProgramWrote_data()
    {
        QTest::addColumn<bool>("xliff");
        QTest::addColumn<quint32>("seed");
        for (const bool xliff : { true, false }) {
            for (const quint32 seed : { 1u, 7u, 42u, 2024u, 31337u })
                QTest::addRow("%s, seed %u", xliff ? "XLIFF" : "translation .strings", seed) << xliff << seed;
        }
    }

    void everyDocumentSaveKeepsWhatAnotherProgramWrote()
    {
        QFETCH(bool, xliff);
        QFETCH(quint32, seed);
        if (xliff)
            runDocument<DerevireduvuZurevaXliffDocument>(QStringLiteral("T.xliff"), XliffDocument, seed, true);
        else
            runDocument<DerevireduvuZurevaStringsDocument>(QStringLiteral("T.strings"), StringsDocument, seed, true);
    }

    // With another program writing an edited language's file before some saves: after
    // each save the store holds what the files hold too, whatever the answers to the
    // questions.
    void everySaveReadsBackAsTheStore_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("anotherProgramWrites");
        for (const bool anotherProgramWrites : { false, true }) {
            for (const quint32 seed : { 1u, 7u, 42u, 2024u, 31337u })
                QTest::addRow("seed %u%s", seed, anotherProgramWrites ? ", another program writing" : "")
                    << seed << anotherProgramWrites;
        }
    }

    void everySaveReadsBackAsTheStore()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, anotherProgramWrites);
        TestDefaults defaults;
        ProjectFolder folder;
        writeFixture(folder);
        QMap<QString, QByteArray> opened;
        for (const QString &language : Readable + QStringList { QStringLiteral("fr") })
            opened.insert(language, folder.read(language + QStringLiteral(".lproj/L.strings")));
        OpenedFolder open(folder);
        QVERIFY(open.opened);
        RandomEditRun run { open.context(), QStringLiteral("L.strings"), Readable, QRandomGenerator(seed) };
        QMap<QString, Entries> previous;
        for (const QString &language : Readable)
            previous.insert(language, open.entries(language));

        for (int i = 0; i < 120; ++i) {
            run.step();
            if (i % 8 != 7)
                continue;
            if (anotherProgramWrites && run.random.bounded(2))
                writeOutside(folder, open, run);
            open.document.saveDocument();
            OpenedFolder again(folder);
            QVERIFY(again.opened);
            for (const QString &language : Readable) {
                const Entries onDisk = again.entries(language);
                QCOMPARE(open.entries(language), onDisk);
                for (const QString &entry : previous.value(language)) {
                    if (!run.touched.contains(entry.section(u'\t', 0, 0)))
                        QVERIFY2(onDisk.contains(entry), qPrintable(language + QStringLiteral(": ") + entry));
                }
                previous.insert(language, onDisk);
            }
            QCOMPARE(folder.read(QStringLiteral("fr.lproj/L.strings")), opened.value(QStringLiteral("fr")));
            run.touched.clear();
        }
        // What another program wrote stays through any undo.
        if (anotherProgramWrites)
            return;

        // Every edit undone, the files are byte for byte the ones opened.
        while (open.context()->undoStack()->canUndo())
            open.context()->undoStack()->undo();
        open.document.saveDocument();
        for (auto language = opened.cbegin(); language != opened.cend(); ++language)
            QCOMPARE(folder.read(language.key() + QStringLiteral(".lproj/L.strings")), language.value());
    }

private:
    // Another program changes, removes or adds a key in the file of a language the save
    // is to write, any key, so that the save may ask; the answers are random.
    static void writeOutside(const ProjectFolder &folder, OpenedFolder &open, RandomEditRun &run)
    {
        const FileEditTracker &tracker = open.document.localizationController().editTracker();
        QStringList edited;
        for (const QString &language : Readable) {
            if (!tracker.edits(open.file(), open.language(language)).isEmpty())
                edited.append(language);
        }
        if (edited.isEmpty())
            return;
        const QString language = edited.at(run.random.bounded(int(edited.size())));
        // Half the time a key the user edited in that language, which may clash.
        QStringList keys;
        if (run.random.bounded(2)) {
            for (const StringsEntryEdit &edit : tracker.edits(open.file(), open.language(language))) {
                if (edit.before)
                    keys.append(edit.before->key);
            }
        }
        if (keys.isEmpty()) {
            for (const Token *token : open.file()->tokens())
                keys.append(token->name());
        }
        OutsideWriter outside { folder.pathOf(language + QStringLiteral(".lproj/L.strings")), false,
            run.nameCounter++ };
        run.touched.insert(outside.write(run.random, keys));
        for (int answer = 0; answer < 3; ++answer)
            open.alerts.enqueueAnswer(
                run.random.bounded(2) ? QStringLiteral("Use Theirs") : QStringLiteral("Keep Mine"));
    }
};

QTEST_GUILESS_MAIN(TestRandomizedEdits)
#include "tst_randomizededits.moc"

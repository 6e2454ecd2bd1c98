/*
 * Tests for XliffFileReader, run against a fresh StoreFixture in each case. A case may first seed
 * Files, Tokens, Languages and LocalizedStrings into the store's main context. It then writes a
 * document to a temporary directory or names a fixture, hands the reader that context with
 * setMainContext, optionally switches it to Import mode, and calls readFileWithPath. Finally it
 * checks the model left behind: texts per language, comments, token order, language order, the
 * reader's notices, or the returned Error. The helpers in the anonymous namespace build one-file
 * documents, write bytes to disk and look tokens up by project path.
 */
#include "formats/XliffFileReader.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

#include "StoreFixture.h"
#include "TestDefaults.h"

#include <QtTest>

namespace {
// FIXTURES must expand to a string literal, since it is joined to "/" by literal concatenation
// inside QStringLiteral.
QString fixturePath(const QString &name)
{
    return QStringLiteral(FIXTURES "/") + name;
}

QString writeFile(const QTemporaryDir &dir, const QByteArray &content)
{
    // Every call writes to the same name, so a second call on one directory replaces the first
    // document.
    const QString path = dir.filePath(QStringLiteral("in.xliff"));
    QFile file(path);
    // If the file cannot be opened nothing is written, yet the path is still returned, so the
    // failure only shows when the reader tries to open it.
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// The token's text in the named language; "<none>" when it has none.
QString text(const Token *token, const QString &languageName)
{
    // The first string whose language has the exact name wins; names are compared
    // case-sensitively, so "pt_BR" does not match "pt-BR".
    for (const LocalizedString *localizedString : token->localizedStrings()) {
        if (localizedString->language()->name() == languageName)
            return localizedString->localizedString();
    }
    // The sentinel tells "no string for this language" apart from a stored empty string, which
    // comes back as QString().
    return QStringLiteral("<none>");
}

Token *token(const QString &filePath, const QString &name, ManagedObjectContext *context)
{
    // The path is the project-relative one with the language folder removed, so original
    // "App/en.lproj/L.strings" is looked up as "L.strings".
    return Token::findTokenWithName(name, File::findFileWithPath(filePath, context), context);
}

QStringList names(const QList<Language *> &languages)
{
    // Input order is kept, so comparing the result against a list checks the order of the
    // languages as well as their names.
    QStringList result;
    for (const Language *language : languages)
        result.append(language->name());
    return result;
}

void addText(Token *token, Language *language, const QString &text, ManagedObjectContext *context)
{
    // Links the new string to both its token and its language, as the reader's own output would
    // be, so seeded data looks like read data.
    LocalizedString *localizedString = LocalizedString::addLocalizedStringWithLocalizedString(text, context);
    localizedString->setToken(token);
    localizedString->setLanguage(language);
}
// An XLIFF document of one file element around the given units.
QByteArray document(const QByteArray &units, const QByteArray &head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
{
    return head
        + "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
          "<file original=\"App/en.lproj/L.strings\" source-language=\"en\" target-language=\"de\"><body>\n"
        + units + "</body></file></xliff>\n";
}
} // namespace

// Each private slot is one QtTest case; a slot with a _data companion runs once per row that the
// companion adds.
class TestXliffFileReader : public QObject
{
    Q_OBJECT

private:
    TestDefaults m_defaults;

private Q_SLOTS:
    void readsUnitsInGroups()
    {
        // No Error argument is checked beyond the message, so a failed read prints the reader's
        // own description.
        StoreFixture store;
        XliffFileReader reader;
        reader.setMainContext(store.main());
        Error error;
        QVERIFY2(reader.readFileWithPath(fixturePath(QStringLiteral("grouped.xliff")), &error),
            qPrintable(error.localizedDescription()));

        // The language folder in `original` is not part of the project's paths.
        const File *file = File::findFileWithPath(QStringLiteral("Main.strings"), store.main());
        QVERIFY(file);
        // The language folder is stripped and nothing is left above it, so the directory's
        // relative path is empty.
        QCOMPARE(file->localizedDirectory()->relativePath(), QString());
        // en comes from the source language and fr from the targets, in the order they are first
        // met.
        QCOMPARE(names(file->languages()), (QStringList { QStringLiteral("en"), QStringLiteral("fr") }));
        QStringList keys;
        for (const Token *token : file->tokens())
            keys.append(QStringLiteral("%1:%2").arg(token->name()).arg(token->index()));
        // Indexes run 0 to 3 in document order whatever group a unit sits in, so grouping flattens
        // into one sequence per file.
        QCOMPARE(keys,
            (QStringList { QStringLiteral("top:0"), QStringLiteral("open:1"), QStringLiteral("deep:2"),
                QStringLiteral("after:3") }));

        const Token *open = token(file->path(), QStringLiteral("open"), store.main());
        QCOMPARE(text(open, QStringLiteral("en")), QStringLiteral("Open now"));
        QCOMPARE(text(open, QStringLiteral("fr")), QStringLiteral("Ouvrir maintenant"));
        // The unit carries more than one note and only the text of the last one is kept as the
        // comment.
        QCOMPARE(open->comments(), QStringLiteral("last note wins"));
        const Token *deep = token(file->path(), QStringLiteral("deep"), store.main());
        QCOMPARE(text(deep, QStringLiteral("fr")), QStringLiteral("Profond"));
        const Token *after = token(file->path(), QStringLiteral("after"), store.main());
        // A unit without a target gets no fr string at all, and with no note its comments stay
        // empty.
        QCOMPARE(text(after, QStringLiteral("fr")), QStringLiteral("<none>"));
        QVERIFY(after->comments().isEmpty());
    }

    void readsWhatTheWriterWrote()
    {
        StoreFixture store;
        XliffFileReader reader;
        reader.setMainContext(store.main());
        // Default mode, with no Error out-parameter; only success is checked here.
        QVERIFY(reader.readFileWithPath(fixturePath(QStringLiteral("export-en-de.xliff"))));

        // A document's sources are in the language its files declare, whatever folder
        // `original` names; the targets under the language code the writer wrote.
        const QList<Language *> languages = Language::findLanguagesInContext(store.main());
        // The source language comes first, then the target, as the exported document declares
        // them.
        QCOMPARE(names(languages), (QStringList { QStringLiteral("en"), QStringLiteral("de") }));
        // Sort indexes follow that order: the source gets 0 and the first target 1.
        QCOMPARE(languages.at(0)->languageSortIndex(), 0);
        QCOMPARE(languages.at(1)->languageSortIndex(), 1);
        // The source language is marked as localized.
        QVERIFY(!languages.at(0)->notLocalized());
        const Token *untranslated
            = token(QStringLiteral("Localizable.strings"), QStringLiteral("untranslated"), store.main());
        // Entity references in the source are decoded back to the plain characters.
        QCOMPARE(text(untranslated, QStringLiteral("en")), QStringLiteral("Fish & \"chips\" <b>"));
        // Back in the folders the writer's project had them in.
        const File *menu = File::findFileWithPath(QStringLiteral("Sub/Menu.strings"), store.main());
        QVERIFY(menu);
        // The file is filed under "App" with relative path "Sub/Menu.strings", so only the
        // language folder is taken out of original.
        QCOMPARE(menu->localizedDirectory()->relativePath(), QStringLiteral("App"));
    }

    void readingChangesOnlyWhatTheUnitsCarry()
    {
        StoreFixture store;
        ManagedObjectContext *context = store.main();
        auto *directory = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QStringLiteral("App"), context);
        Language *en = Language::addLanguageWithName(QStringLiteral("en"), context);
        Language *de = Language::addLanguageWithName(QStringLiteral("de"), context);
        File *file = File::addFileWithPath(QStringLiteral("Localizable.strings"), directory, context);
        Token *greeting = Token::addTokenWithName(QStringLiteral("greeting"), file, context);
        // Seeded so the test can show that a unit without a note clears an existing comment in the
        // default mode.
        greeting->setComments(QStringLiteral("old note"));
        addText(greeting, en, QStringLiteral("Hello"), context);
        addText(greeting, de, QStringLiteral("Hallo"), context);
        Token *bye = Token::addTokenWithName(QStringLiteral("bye"), file, context);
        addText(bye, en, QStringLiteral("Bye"), context);
        // Saved so that only the read's own effects differ from the stored state.
        context->save();

        QTemporaryDir dir;
        // Each unit carries a different subset: greeting has only a source, bye only a target and
        // note, and new an empty target. The second file element has the same original but no
        // target-language.
        const QString path = writeFile(dir, R"(<?xml version="1.0"?>
<xliff version="1.2"><file original="Localizable.strings" source-language="en" target-language="de"><body>
  <trans-unit id="greeting"><source>Hi</source></trans-unit>
  <trans-unit id="bye"><target>Tschüss</target><note>farewell</note></trans-unit>
  <trans-unit id="new"><source>New</source><target/></trans-unit>
</body></file>
<file original="Localizable.strings" source-language="en"><body>
  <trans-unit id="second"><source>Second</source><target>Zweite</target></trans-unit>
</body></file></xliff>)");
        XliffFileReader reader;
        reader.setMainContext(context);
        QVERIFY(reader.readFileWithPath(path));

        // greeting, bye, new and second: one File gathers the units of both file elements because
        // they share an original.
        QCOMPARE(file->tokens().size(), 4);
        QCOMPARE(text(greeting, QStringLiteral("en")), QStringLiteral("Hi"));
        // Without a target element the stored de text is left as it was.
        QCOMPARE(text(greeting, QStringLiteral("de")), QStringLiteral("Hallo"));
        // Without a note element the old comment is cleared, unlike in Import mode.
        QVERIFY(greeting->comments().isEmpty());
        // bye carries no source, so its en text stays "Bye".
        QCOMPARE(text(bye, QStringLiteral("en")), QStringLiteral("Bye"));
        QCOMPARE(text(bye, QStringLiteral("de")), QStringLiteral("Tschüss"));
        QCOMPARE(bye->comments(), QStringLiteral("farewell"));
        const Token *added = Token::findTokenWithName(QStringLiteral("new"), file, context);
        // In the default mode an empty target is stored as an empty string rather than left out.
        QCOMPARE(text(added, QStringLiteral("de")), QString());
        // A file element without target-language keeps the previous one's.
        const Token *second = Token::findTokenWithName(QStringLiteral("second"), file, context);
        QCOMPARE(text(second, QStringLiteral("de")), QStringLiteral("Zweite"));
        // The second file element adds no language, since it names only "en" and inherits "de".
        QCOMPARE(Language::findLanguagesInContext(context).size(), 2);
        QCOMPARE(File::findAllFilesInContext(context).size(), 1);
    }

    // Xcode's `original` names the file in the folder of its source texts: it tells files
    // of one name in different folders apart, and an interface file's sources are its
    // base texts, not texts of the source language. Language tags may have hyphens where
    // the project's folders have underscores.
    void importFindsFilesAndLanguagesByFolder()
    {
        StoreFixture store;
        ManagedObjectContext *context = store.main();
        Language *en = Language::addLanguageWithName(QStringLiteral("en"), context);
        // The project spells the tag with an underscore; the document's "pt-BR" must resolve to
        // this object instead of creating a new language.
        Language *brazilian = Language::addLanguageWithName(QStringLiteral("pt_BR"), context);
        Language *base = Language::addLanguageWithName(QStringLiteral("Base"), context);
        QList<Token *> titles;
        // Two folders each get a "Localizable.strings" with a "title" token whose en text is the
        // folder name, so a hit in the wrong folder is visible.
        for (const QString &folder : { QStringLiteral("App"), QStringLiteral("Widget") }) {
            auto *directory = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(folder, context);
            File *file = File::addFileWithPath(QStringLiteral("Localizable.strings"), directory, context);
            titles.append(Token::addTokenWithName(QStringLiteral("title"), file, context));
            addText(titles.last(), en, folder, context);
        }
        // The storyboard sits in the existing App directory and knows only Base, so its sources
        // must be matched against Base texts.
        File *storyboard = File::addFileWithPath(QStringLiteral("Main.storyboard"),
            LocalizedDirectory::findLocalizedDirectoryWithRelativePath(QStringLiteral("App"), context), context);
        storyboard->addLanguage(base);
        Token *button = Token::addTokenWithName(QStringLiteral("abc-12-xyz.title"), storyboard, context);
        addText(button, base, QStringLiteral("Start"), context);
        context->save();

        QTemporaryDir dir;
        const QString path = writeFile(dir, R"(<?xml version="1.0"?>
<xliff version="1.2"><file original="Widget/en.lproj/Localizable.strings" source-language="en" target-language="pt-BR">
<body><trans-unit id="title"><source>Widget</source><target>Componente</target></trans-unit></body></file>
<file original="App/Base.lproj/Main.storyboard" source-language="en" target-language="pt-BR">
<body><trans-unit id="abc-12-xyz.title"><source>Start</source><target>Iniciar</target></trans-unit></body></file>
</xliff>)");
        XliffFileReader reader;
        reader.setMainContext(context);
        // The mode is set before reading; Import changes how sources, empty targets and notes are
        // treated.
        reader.setMode(XliffFileReader::Mode::Import);
        QVERIFY(reader.readFileWithPath(path));
        // Each source equals the stored text it is compared with ("Widget" and "Start"), so no
        // warning is raised.
        QVERIFY(reader.notices().isEmpty());

        // Only the Widget folder's file was named, so App's title gets no pt_BR text.
        QCOMPARE(text(titles[0], QStringLiteral("pt_BR")), QStringLiteral("<none>"));
        QCOMPARE(text(titles[1], QStringLiteral("pt_BR")), QStringLiteral("Componente"));
        // The storyboard's source is read as Base, so no en string appears on the button.
        QCOMPARE(text(button, QStringLiteral("en")), QStringLiteral("<none>"));
        QCOMPARE(text(button, QStringLiteral("Base")), QStringLiteral("Start"));
        QCOMPARE(text(button, QStringLiteral("pt_BR")), QStringLiteral("Iniciar"));
        // Language objects and their order are unchanged; "pt-BR" did not add a fourth.
        QCOMPARE(Language::findLanguagesInContext(context), (QList<Language *> { en, brazilian, base }));
        QCOMPARE(File::findAllFilesInContext(context).size(), 3);
    }

    // A translator's file may be older than the project: an import writes targets only,
    // says where a source changed since, never stores an empty target, and names the keys
    // it adds.
    void importWritesTargetsOnly()
    {
        StoreFixture store;
        ManagedObjectContext *context = store.main();
        auto *directory = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QStringLiteral("App"), context);
        Language *en = Language::addLanguageWithName(QStringLiteral("en"), context);
        Language *de = Language::addLanguageWithName(QStringLiteral("de"), context);
        File *file = File::addFileWithPath(QStringLiteral("Localizable.strings"), directory, context);
        Token *save = Token::addTokenWithName(QStringLiteral("save"), file, context);
        save->setComments(QStringLiteral("Toolbar button"));
        addText(save, en, QStringLiteral("Store"), context);
        Token *title = Token::addTokenWithName(QStringLiteral("title"), file, context);
        addText(title, en, QStringLiteral("Settings"), context);
        addText(title, de, QStringLiteral("Einstellungen"), context);
        context->save();

        QTemporaryDir dir;
        // save has a source that differs from the stored "Store" plus a note, title has an empty
        // target, and quit does not exist in the project yet.
        const QString path = writeFile(dir, R"(<?xml version="1.0"?>
<xliff version="1.2"><file original="App/en.lproj/Localizable.strings" source-language="en" target-language="de">
<body>
  <trans-unit id="save"><source>Save</source><target>Sichern</target><note>old note</note></trans-unit>
  <trans-unit id="title"><source>Settings</source><target></target></trans-unit>
  <trans-unit id="quit"><source>Quit</source><target>Beenden</target></trans-unit>
</body></file></xliff>)");
        XliffFileReader reader;
        reader.setMainContext(context);
        reader.setMode(XliffFileReader::Mode::Import);
        QVERIFY(reader.readFileWithPath(path));

        // Import leaves the source text alone even when it differs.
        QCOMPARE(text(save, QStringLiteral("en")), QStringLiteral("Store"));
        QCOMPARE(text(save, QStringLiteral("de")), QStringLiteral("Sichern"));
        // Import also ignores the note, so the project's comment stays.
        QCOMPARE(save->comments(), QStringLiteral("Toolbar button"));
        // The empty target is left out, so the existing translation survives.
        QCOMPARE(text(title, QStringLiteral("de")), QStringLiteral("Einstellungen"));
        const Token *quit = Token::findTokenWithName(QStringLiteral("quit"), file, context);
        QVERIFY(quit);
        // A key new to the project gets both its source and its target.
        QCOMPARE(text(quit, QStringLiteral("en")), QStringLiteral("Quit"));
        QCOMPARE(text(quit, QStringLiteral("de")), QStringLiteral("Beenden"));

        // A reference into the reader, valid only while the reader lives.
        const QList<Error> &notices = reader.notices();
        // One warning for the changed source of save, one note for the added key quit, then a
        // summary of empty targets, in that order.
        QCOMPARE(notices.size(), 3);
        QCOMPARE(notices[0].severity(), Error::Severity::Warning);
        QCOMPARE(notices[0].localizedDescription(),
            QStringLiteral("App/en.lproj/Localizable.strings, key 'save', de: translated from an older text"));
        // The subject points at the model objects, so a caller can jump from a notice to the file,
        // language and token it concerns.
        QCOMPARE(notices[0].subject().file, file);
        QCOMPARE(notices[0].subject().language, de);
        QCOMPARE(notices[0].subject().token, save);
        QCOMPARE(notices[1].severity(), Error::Severity::Info);
        QCOMPARE(notices[1].subject().token, quit);
        QCOMPARE(notices[2].severity(), Error::Severity::Info);
        QCOMPARE(notices[2].localizedDescription(),
            QStringLiteral("1 empty target(s) in %1 left out: they are not translated yet").arg(path));
    }

    void readsTextsAsWritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("note");

        // By default each unit carries a note with text "n"; passing an empty note drops the
        // element, and the expected comment becomes null.
        const auto unit = [](const QByteArray &source, const QByteArray &note = "<note>n</note>") {
            return document("<trans-unit id=\"k\"><source>" + source + "</source>" + note + "</trans-unit>\n");
        };
        QTest::newRow("plain") << unit("Hello") << QStringLiteral("Hello") << QStringLiteral("n");
        QTest::newRow("references") << unit("&lt;b&gt; &amp; &quot;&apos; &#233;&#x1F600;")
                                    << QStringLiteral("<b> & \"' \u00e9\U0001F600") << QStringLiteral("n");
        // CDATA content is taken literally: "&amp;" inside it stays as written and "]]" on its own
        // ends nothing.
        QTest::newRow("CDATA") << unit("a<![CDATA[<b> & ]] &amp;]]>z") << QStringLiteral("a<b> & ]] &amp;z")
                               << QStringLiteral("n");
        // Comments and processing instructions contribute no text, even when they contain markup
        // characters.
        QTest::newRow("comments and instructions")
            << unit("a<!-- <x> & -->b<?pi <y> & ?>c") << QStringLiteral("abc") << QStringLiteral("n");
        // Inline elements are dropped and their text joins the surrounding text, so "the " and
        // "door" close up around the empty element.
        QTest::newRow("inline elements") << unit("Open <g id=\"1\">the <x/>door</g>!")
                                         << QStringLiteral("Open the door!") << QStringLiteral("n");
        // CR LF and lone CR both become LF, in sources and notes alike, as XML end-of-line
        // handling requires.
        QTest::newRow("line breaks") << unit("a\r\nb\rc\n", "<note>x\r\n</note>") << QStringLiteral("a\nb\nc\n")
                                     << QStringLiteral("x\n");
        QTest::newRow("whitespace kept") << unit("  two  spaces\t ") << QStringLiteral("  two  spaces\t ")
                                         << QStringLiteral("n");
        // An empty source and no note both come back as null strings.
        QTest::newRow("empty and absent note") << unit("", "") << QString() << QString();
        // Hostile nesting must not exhaust the stack, in our parser or QXmlStreamReader's.
        const QByteArray nested = QByteArray("<g>").repeated(50000) + "x" + QByteArray("</g>").repeated(50000);
        QTest::newRow("deeply nested") << unit(nested) << QStringLiteral("x") << QStringLiteral("n");
        // The DOCTYPE goes right after the XML declaration, found by its closing "?>" and newline.
        QTest::newRow("deeply nested, with a DTD")
            << unit(nested).replace("?>\n", "?>\n<!DOCTYPE xliff>\n") << QStringLiteral("x") << QStringLiteral("n");
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF" + unit("\xC3\xA9t\xC3\xA9"))
                                        << QStringLiteral("\u00e9t\u00e9") << QStringLiteral("n");
        // Every element uses the prefix x bound to the XLIFF namespace, so matching must be by
        // namespace and local name rather than by the literal tag.
        const QByteArray prefixed = "<x:xliff version=\"1.2\" xmlns:x=\"urn:oasis:names:tc:xliff:document:1.2\">"
                                    "<x:file original=\"App/en.lproj/L.strings\" source-language=\"en\"><x:body>"
                                    "<x:trans-unit id=\"k\"><x:source>Prefixed</x:source></x:trans-unit>"
                                    "</x:body></x:file></x:xliff>";
        QTest::newRow("namespace prefixes") << prefixed << QStringLiteral("Prefixed") << QString();
        // Each row re-encodes the same document with a byte order mark, in little- and big-endian
        // order.
        for (const auto &[name, encoding] : { std::pair { "UTF-16LE with BOM", QStringConverter::Utf16LE },
                 std::pair { "UTF-16BE with BOM", QStringConverter::Utf16BE } }) {
            QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
            const QString text = QString::fromUtf8(
                unit("\xE6\xBC\xA2 &amp; <![CDATA[&]]>", "").replace("encoding=\"UTF-8\"", "encoding=\"UTF-16\""));
            // encode returns an intermediate value; converting it to QByteArray gives the bytes
            // the row stores.
            QTest::newRow(name) << QByteArray(encoder.encode(text)) << QStringLiteral("\u6f22 & &") << QString();
        }
    }

    void readsTextsAsWritten()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, source);
        QFETCH(QString, note);

        QTemporaryDir dir;
        StoreFixture store;
        XliffFileReader reader;
        reader.setMainContext(store.main());
        Error error;
        QVERIFY2(reader.readFileWithPath(writeFile(dir, content), &error), qPrintable(error.localizedDescription()));
        // Every row uses original App/en.lproj/L.strings and id "k", the prefixed row included, so
        // one lookup serves them all.
        const Token *unit = token(QStringLiteral("L.strings"), QStringLiteral("k"), store.main());
        QVERIFY(unit);
        QCOMPARE(text(unit, QStringLiteral("en")), source.isNull() ? QString() : source);
        QCOMPARE(unit->comments(), note);
    }

    // Imported, an interface file's source is Base, met after the first file's target: every
    // source language still takes its column before the targets.
    void sourceLanguagesComeBeforeTargets()
    {
        QTemporaryDir dir;
        StoreFixture store;
        XliffFileReader reader;
        reader.setMainContext(store.main());
        reader.setMode(XliffFileReader::Mode::Import);
        const QByteArray content
            = document("<trans-unit id=\"k\"><source>Key</source><target>Schlüssel</target></trans-unit>")
                  .replace("</file>",
                      "</file><file original=\"App/Base.lproj/Main.storyboard\" source-language=\"en\" "
                      "target-language=\"de\"><body><trans-unit id=\"t\"><source>Title</source>"
                      "<target>Titel</target></trans-unit></body></file>");
        Error error;
        QVERIFY2(reader.readFileWithPath(writeFile(dir, content), &error), qPrintable(error.localizedDescription()));
        QStringList columns;
        for (const Language *language : Language::findLanguagesInColumnOrder(store.main()))
            columns.append(language->name());
        // Base is met after de yet is ordered before it, because every source language precedes
        // every target.
        QCOMPARE(columns, QStringList({ "en", "Base", "de" }));
    }

    // As in .strings files: the n-th unit with an id is the n-th key of that name, in each
    // file element; case tells keys apart, and other files have keys of their own.
    void repeatedIdsAreRepeatedKeys()
    {
        QTemporaryDir dir;
        StoreFixture store;
        XliffFileReader reader;
        reader.setMainContext(store.main());
        // In file L.strings the third unit repeats "k" and "K" differs only by case. A second
        // element for the same original adds fr targets for both "k" units without naming a source
        // language, and a third element is a different file.
        const QByteArray content = document("<trans-unit id=\"k\"><source>first</source></trans-unit>"
                                            "<trans-unit id=\"K\"><source>case</source></trans-unit>"
                                            "<trans-unit id=\"k\"><target>zweite</target></trans-unit>")
                                       .replace("</file>",
                                           "</file><file original=\"App/en.lproj/L.strings\" target-language=\"fr\">"
                                           "<body><trans-unit id=\"k\"><target>un</target></trans-unit>"
                                           "<trans-unit id=\"k\"><target>deux</target></trans-unit></body></file>"
                                           "<file original=\"App/en.lproj/M.strings\"><body>"
                                           "<trans-unit id=\"k\"><source>other</source></trans-unit></body></file>");
        Error error;
        QVERIFY2(reader.readFileWithPath(writeFile(dir, content), &error), qPrintable(error.localizedDescription()));

        const File *file = File::findFileWithPath(QStringLiteral("L.strings"), store.main());
        // Two "k" tokens and one "K"; the fr element matches existing keys instead of adding new
        // ones.
        QCOMPARE(file->tokens().size(), 3);
        QList<Token *> repeated = file->tokensWithName(QStringLiteral("k"));
        // Sorting by index makes the first and second occurrence reliable, whatever order
        // tokensWithName returns.
        std::sort(
            repeated.begin(), repeated.end(), [](const Token *a, const Token *b) { return a->index() < b->index(); });
        QCOMPARE(repeated.size(), 2);
        QCOMPARE(text(repeated[0], QStringLiteral("en")), QStringLiteral("first"));
        // The first "k" got only a source, so it has no de text.
        QCOMPARE(text(repeated[0], QStringLiteral("de")), QStringLiteral("<none>"));
        QCOMPARE(text(repeated[0], QStringLiteral("fr")), QStringLiteral("un"));
        // The second "k" had only a target, so it has no en text.
        QCOMPARE(text(repeated[1], QStringLiteral("en")), QStringLiteral("<none>"));
        QCOMPARE(text(repeated[1], QStringLiteral("de")), QStringLiteral("zweite"));
        QCOMPARE(text(repeated[1], QStringLiteral("fr")), QStringLiteral("deux"));
        QCOMPARE(text(token(QStringLiteral("L.strings"), QStringLiteral("K"), store.main()), QStringLiteral("en")),
            QStringLiteral("case"));
        // M.strings has its own "k", untouched by the units of L.strings.
        const Token *other = token(QStringLiteral("M.strings"), QStringLiteral("k"), store.main());
        QCOMPARE(text(other, QStringLiteral("en")), QStringLiteral("other"));
    }

    void aLateFaultLeavesTheStoreAsItWas_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QString>("position");

        // The units fill lines 4 to 503; each tail starts on line 504.
        QTest::newRow("mismatched end tag") << QByteArray("<trans-unit id=\"z\"><source>z</target></trans-unit>")
                                            << QStringLiteral("line 504, column 37");
        // Column 33 is the ";" ending "&nbsp;", an entity XML does not predefine and no DTD
        // declares.
        QTest::newRow("undeclared entity") << QByteArray("<trans-unit id=\"z\"><source>&nbsp;</source></trans-unit>")
                                           << QStringLiteral("line 504, column 33");
        QTest::newRow("unclosed body") << QByteArray("</file></xliff>") << QStringLiteral("line 504, column 7");
        // The repair of the bare ampersand cannot mend the tag after it: the error is the
        // first attempt's.
        QTest::newRow("bare ampersand, then a fault")
            << QByteArray("<trans-unit id=\"z\"><source>A & B</source></trans-unit><source>")
            << QStringLiteral("line 504, column 31");
    }

    void aLateFaultLeavesTheStoreAsItWas()
    {
        QFETCH(QByteArray, tail);
        QFETCH(QString, position);

        StoreFixture store;
        ManagedObjectContext *context = store.main();
        Language *english = Language::addLanguageWithName(QStringLiteral("en"), context);
        File *file = File::addFileWithPath(QStringLiteral("L.strings"), context);
        file->setLocalizedDirectory(
            LocalizedDirectory::findOrAddLocalizedDirectoryWithRelativePath(QStringLiteral("App"), context));
        // Seeded with the same name the document's second unit uses, so a partial read would
        // overwrite "kept" with "new 1".
        Token *kept = Token::addTokenWithName(QStringLiteral("key_1"), file, context);
        addText(kept, english, QStringLiteral("kept"), context);
        // A successful save means the context starts with no pending changes, so hasChanges
        // afterwards shows whether the read left any.
        QVERIFY(context->save());

        QByteArray units;
        // 500 units, one per row, so that plenty of work is done before the tail's fault is
        // reached.
        for (int i = 0; i < 500; ++i)
            units += "<trans-unit id=\"key_" + QByteArray::number(i) + "\"><source>new " + QByteArray::number(i)
                + "</source><target>neu</target></trans-unit>\n";
        QTemporaryDir dir;
        XliffFileReader reader;
        reader.setMainContext(context);
        Error error;
        // The read must fail even though hundreds of units were valid.
        QVERIFY(!reader.readFileWithPath(writeFile(dir, document(units + tail)), &error));
        QVERIFY2(error.localizedDescription().contains(position), qPrintable(error.localizedDescription()));
        // No file, token, string or language from the document survives: the read applies
        // everything or nothing.
        QCOMPARE(File::findAllFilesInContext(context), (QList<File *> { file }));
        QCOMPARE(file->tokens(), (QList<Token *> { kept }));
        QCOMPARE(kept->localizedStrings().size(), 1);
        QCOMPARE(text(kept, QStringLiteral("en")), QStringLiteral("kept"));
        QCOMPARE(Language::findLanguagesInContext(context), (QList<Language *> { english }));
        // The rollback leaves no pending changes either, not just unchanged visible objects.
        QVERIFY(!context->hasChanges());
    }

    void repairsBareAmpersands()
    {
        StoreFixture store;
        XliffFileReader reader;
        reader.setMainContext(store.main());
        Error error;
        QVERIFY2(reader.readFileWithPath(fixturePath(QStringLiteral("bare-ampersand.xliff")), &error),
            qPrintable(error.localizedDescription()));
        const Token *show = token(QStringLiteral("L.strings"), QStringLiteral("show"), store.main());
        // The texts are compared exactly, so any ampersand the repair adds or drops would show.
        QCOMPARE(text(show, QStringLiteral("en")), QStringLiteral("Tom & Jerry & & & &"));
        QCOMPARE(text(show, QStringLiteral("de")), QStringLiteral("Tom & Jerry &amp;"));
    }

    void neverFetchesAnExternalDtd()
    {
        StoreFixture store;
        XliffFileReader reader;
        reader.setMainContext(store.main());
        // The fixture's DTD is only referenced, never loaded, and the text is still read.
        QVERIFY(reader.readFileWithPath(fixturePath(QStringLiteral("external-dtd.xliff"))));
        QCOMPARE(text(token(QStringLiteral("L.strings"), QStringLiteral("k"), store.main()), QStringLiteral("en")),
            QStringLiteral("Kept"));
    }

    void refusesBadInputAndReadsNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("description");

        // A well-formed XML file of another format is refused as not XLIFF.
        QTest::newRow("not XLIFF") << fixturePath(QStringLiteral("property-list.xml"))
                                   << QStringLiteral("Invalid format of XLIFF file");
        QTest::newRow("malformed") << fixturePath(QStringLiteral("malformed.xliff")) << QStringLiteral("line 6");
        // Any entity declaration is refused, which keeps entity expansion out of the read.
        QTest::newRow("billion laughs") << fixturePath(QStringLiteral("billion-laughs.xliff"))
                                        << QStringLiteral("entity declarations are not allowed");
        QTest::newRow("external entity") << fixturePath(QStringLiteral("external-entity.xliff"))
                                         << QStringLiteral("entity declarations are not allowed");
        // For a missing file the description names the path.
        QTest::newRow("missing file") << fixturePath(QStringLiteral("no-such-file.xliff"))
                                      << QStringLiteral("no-such-file.xliff");
    }

    void refusesBadInputAndReadsNothing()
    {
        QFETCH(QString, path);
        QFETCH(QString, description);

        StoreFixture store;
        XliffFileReader reader;
        reader.setMainContext(store.main());
        Error error;
        QVERIFY(!reader.readFileWithPath(path, &error));
        // Every row fails in the reader's own domain with code 301.
        QCOMPARE(error.domain(), XliffFileReader::ErrorDomain);
        QCOMPARE(error.code(), 301);
        QVERIFY2(error.localizedDescription().contains(description), qPrintable(error.localizedDescription()));
        // Nothing is created on failure, not even a language.
        QVERIFY(File::findAllFilesInContext(store.main()).isEmpty());
        QVERIFY(Language::findLanguagesInContext(store.main()).isEmpty());
    }

    // Paths and language codes become folders and files of the project: nothing may
    // lead out of it.
    void refusesFilesAndLanguagesOutsideTheProject_data()
    {
        QTest::addColumn<QByteArray>("attributes");
        QTest::addColumn<QString>("named");

        // Every row's first file element is valid and is read before the bad one, so the empty
        // store at the end shows it is discarded too.
        QTest::newRow("original climbing out")
            << QByteArray(R"(original="../../planted/en.lproj/Dropped.strings" source-language="en")")
            << QStringLiteral("../../planted/en.lproj/Dropped.strings");
        QTest::newRow("original climbing out below a language folder")
            << QByteArray(R"(original="App/en.lproj/../../../x.strings" source-language="en")")
            << QStringLiteral("App/en.lproj/../../../x.strings");
        QTest::newRow("absolute original") << QByteArray(R"(original="/tmp/p/en.lproj/D.strings" source-language="en")")
                                           << QStringLiteral("/tmp/p/en.lproj/D.strings");
        // A slash in a language code would turn into a path below the project's language folders.
        QTest::newRow("target language with a slash")
            << QByteArray(R"(original="L.strings" source-language="en" target-language="de/../../x")")
            << QStringLiteral("de/../../x");
        QTest::newRow("target language climbing out")
            << QByteArray(R"(original="L.strings" source-language="en" target-language="..")") << QStringLiteral("..");
        // The description says "invalid language" here because an empty code has nothing to quote.
        QTest::newRow("empty source language")
            << QByteArray(R"(original="L.strings" source-language="")") << QStringLiteral("invalid language");
        // The folder "..lproj" yields the language code ".", which the description quotes after a
        // colon.
        QTest::newRow("language folder that is no tag")
            << QByteArray(R"(original="App/..lproj/L.strings" source-language="en")") << QStringLiteral(": .");
    }

    void refusesFilesAndLanguagesOutsideTheProject()
    {
        QFETCH(QByteArray, attributes);
        QFETCH(QString, named);
        QTemporaryDir dir;
        const QString path = writeFile(dir,
            "<xliff version=\"1.2\"><file original=\"App/en.lproj/Fine.strings\" source-language=\"en\"><body>"
            "<trans-unit id=\"a\"><source>A</source></trans-unit></body></file>\n<file "
                + attributes
                + "><body><trans-unit id=\"k\"><source>Hi</source><target>Hallo</target></trans-unit></body></file>"
                  "</xliff>\n");
        StoreFixture store;
        XliffFileReader reader;
        reader.setMainContext(store.main());
        Error error;
        QVERIFY(!reader.readFileWithPath(path, &error));
        QCOMPARE(error.code(), 301);
        // The description quotes the offending value and, on the next check, the document's path.
        QVERIFY2(error.localizedDescription().contains(named), qPrintable(error.localizedDescription()));
        QVERIFY2(error.localizedDescription().contains(path), qPrintable(error.localizedDescription()));
        QVERIFY(File::findAllFilesInContext(store.main()).isEmpty());
        QVERIFY(Language::findLanguagesInContext(store.main()).isEmpty());
    }

    void reportsLineAndColumnOfTheFirstFault()
    {
        StoreFixture store;
        XliffFileReader reader;
        reader.setMainContext(store.main());
        Error error;
        QVERIFY(!reader.readFileWithPath(fixturePath(QStringLiteral("malformed.xliff")), &error));
        // The exact position proves the error is raised at the first fault, not a later one.
        QVERIFY2(error.localizedDescription().contains(QStringLiteral("line 6, column 43")),
            qPrintable(error.localizedDescription()));
    }
};

// Runs the cases with a QCoreApplication and no GUI; because the Q_OBJECT class is defined in this
// .cpp, the generated moc file must be included after it.
QTEST_GUILESS_MAIN(TestXliffFileReader)
#include "tst_xlifffilereader.moc"

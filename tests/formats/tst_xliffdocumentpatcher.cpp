/*
 * Tests XliffDocumentPatcher, which saves model edits back into the XLIFF text the document was
 * read from. OpenXliff writes the given bytes to a temporary file, reads them with XliffFileReader
 * into a StoreFixture store, marks the file's tokens as saved, and creates a FileEditTracker on
 * the store's coordinator. A test then makes edits with apply and patches the fixture text with
 * the patcher built on that store and tracker. The results are checked against the fixture text
 * with exact replacements, read back, and checked for warnings and for the refusal of text that is
 * not XLIFF.
 */
#include "formats/FileEditTracker.h"
#include "formats/XliffDocumentPatcher.h"
#include "formats/XliffFileReader.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

#include "StoreFixture.h"
#include "TestDefaults.h"

#include <QtTest>

#include <memory>

namespace {
// Each value names one model change apply makes to a key of the foreign.xliff fixture.
enum class Edit {
    None,
    ChangeTarget,
    TranslateNew,
    AddTarget,
    EmptyTarget,
    DeleteTarget,
    ChangeSource,
    ChangeComment,
    AddComment,
    ClearComment,
    DeleteKey,
    AddKey,
    UnstorableCharacter
};

QByteArray fixture(const QString &name)
{
    // A fixture that cannot be opened gives empty bytes, and OpenXliff then reports read as false.
    QFile file(QStringLiteral(FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The XLIFF document as the editor holds it after opening it.
struct OpenXliff
{
    explicit OpenXliff(const QByteArray &content)
    {
        const QString path = dir.filePath(QStringLiteral("in.xliff"));
        QFile file(path);
        // read stays false when the file cannot be written in full.
        if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size()) {
            file.close();
            XliffFileReader reader;
            reader.setMainContext(store.main());
            read = reader.readFileWithPath(path);
        }
        // file stays null when the read holds no Localizable.strings, and later calls that use it
        // assume it was found.
        this->file = File::findFileWithPath(QStringLiteral("Localizable.strings"), store.main());
        // As the document does after reading: what the file holds, and edits from now on.
        if (this->file)
            this->file->rememberSavedTokens();
        // The tracker is created after the read and after the saved tokens are recorded.
        tracker = std::make_unique<FileEditTracker>(store.main()->persistentStoreCoordinator());
        english = Language::findLanguageWithName(QStringLiteral("en"), store.main());
        german = Language::findLanguageWithName(QStringLiteral("de"), store.main());
    }

    Token *token(const QString &name) const { return Token::findTokenWithName(name, file, store.main()); }
    // A save into the text it was read from.
    XliffDocumentPatcher patcher() const { return XliffDocumentPatcher(store.main(), *tracker, {}); }

    // Changes the language's existing text for the key in place, or creates a new LocalizedString
    // and attaches it to the token and the language.
    void setText(const QString &key, Language *language, const QString &text)
    {
        Token *token = this->token(key);
        if (LocalizedString *existing = token->localizedStringForLanguage(language)) {
            existing->setLocalizedString(text);
            return;
        }
        LocalizedString *added = LocalizedString::addLocalizedStringWithLocalizedString(text, store.main());
        added->setToken(token);
        added->setLanguage(language);
    }

    void apply(Edit edit)
    {
        switch (edit) {
        case Edit::None:
            break;
        case Edit::ChangeTarget:
            setText(QStringLiteral("greeting"), german, QStringLiteral("Hallo,\n  Leute "));
            break;
        case Edit::TranslateNew:
            setText(QStringLiteral("open"), german, QStringLiteral("Öffnen <jetzt>"));
            break;
        case Edit::AddTarget:
            setText(QStringLiteral("quit"), german, QStringLiteral("Beenden"));
            break;
        case Edit::EmptyTarget:
            setText(QStringLiteral("save"), german, QString());
            break;
        case Edit::DeleteTarget:
            store.main()->deleteObject(token(QStringLiteral("save"))->localizedStringForLanguage(german));
            break;
        case Edit::ChangeSource:
            setText(QStringLiteral("save"), english, QStringLiteral("Save \"all\""));
            break;
        case Edit::ChangeComment:
            token(QStringLiteral("greeting"))->setComments(QStringLiteral("Greets"));
            break;
        case Edit::AddComment:
            token(QStringLiteral("quit"))->setComments(QStringLiteral("Menu & more"));
            break;
        case Edit::ClearComment:
            token(QStringLiteral("open"))->setComments(QString());
            break;
        case Edit::DeleteKey:
            store.main()->deleteObject(token(QStringLiteral("open")));
            break;
        case Edit::AddKey:
            // The key name holds quotes, so the save must escape them in the id attribute.
            Token::addTokenWithName(QStringLiteral("new \"one\""), file, store.main())
                ->setComments(QStringLiteral("Added"));
            setText(QStringLiteral("new \"one\""), english, QStringLiteral("New"));
            setText(QStringLiteral("new \"one\""), german, QStringLiteral("Neu"));
            break;
        case Edit::UnstorableCharacter:
            // The literal is split because "\x18e" would be read as one hexadecimal escape and
            // swallow the "e".
            setText(QStringLiteral("quit"), german,
                QStringLiteral("Be\x18"
                               "enden"));
            break;
        }
    }

    // Members are destroyed in reverse order, so the tracker goes before the store and the store
    // before the temporary directory.
    QTemporaryDir dir;
    StoreFixture store;
    std::unique_ptr<FileEditTracker> tracker;
    bool read = false;
    File *file = nullptr;
    Language *english = nullptr;
    Language *german = nullptr;
};
} // namespace

class TestXliffDocumentPatcher : public QObject
{
    Q_OBJECT

private:
    TestDefaults m_defaults;

private Q_SLOTS:
    void savesOnlyWhatTheEditChanged_data()
    {
        QTest::addColumn<Edit>("edit");
        // Pairs of the fixture's text and what stands in its place after the save.
        QTest::addColumn<QStringList>("replacements");

        QTest::newRow("nothing changed") << Edit::None << QStringList();
        // Only the target text changes, so the unit's review state attribute stays as written.
        QTest::newRow("target changed; a review state stays")
            << Edit::ChangeTarget << QStringList { "Hallo,\n  Welt </target>", "Hallo,\n  Leute </target>" };
        // The first translation turns the empty target with state "new" into a translated one,
        // with "<" and ">" escaped.
        QTest::newRow("first translation of a new unit")
            << Edit::TranslateNew
            << QStringList { "<target state=\"new\"/>", "<target state=\"translated\">Öffnen &lt;jetzt&gt;</target>" };
        // A unit without a target gets one on a new line after its source.
        QTest::newRow("target added after the source")
            << Edit::AddTarget
            << QStringList { "<source>Quit</source>\n", "<source>Quit</source>\n          <target>Beenden</target>\n" };
        // An emptied target is kept as an element, with its state set to needs-translation.
        QTest::newRow("target emptied") << Edit::EmptyTarget
                                        << QStringList {
                                               "<target state=\"translated\">Sichern &amp; schlie&#223;en</target>",
                                               "<target state=\"needs-translation\"></target>"
                                           };
        // Deleting the translation removes the target element together with the line break before
        // it.
        QTest::newRow("translation deleted with its line")
            << Edit::DeleteTarget
            << QStringList { "\n        <target state=\"translated\">Sichern &amp; schlie&#223;en</target>", "" };
        QTest::newRow("source changed") << Edit::ChangeSource << QStringList { "Save &amp; close", "Save \"all\"" };
        // Of the repeated notes only the last one, the one before the unit's end, takes the new
        // comment.
        QTest::newRow("last of repeated notes changed")
            << Edit::ChangeComment
            << QStringList { "<note>Shown at start</note>\n      </trans-unit>",
                   "<note>Greets</note>\n      </trans-unit>" };
        QTest::newRow("note added at the end of the unit")
            << Edit::AddComment
            << QStringList { "</alt-trans>\n", "</alt-trans>\n          <note>Menu &amp; more</note>\n" };
        QTest::newRow("note cleared") << Edit::ClearComment
                                      << QStringList { "<note from=\"developer\">Menu item</note>",
                                             "<note from=\"developer\"></note>" };
        // Deleting the key removes its whole trans-unit with the line break before it.
        QTest::newRow("key deleted with its lines")
            << Edit::DeleteKey
            << QStringList { "\n        <trans-unit id=\"open\" translate=\"no\">\n"
                             "          <source>Open</source>\n"
                             "          <target state=\"new\"/>\n"
                             "          <note from=\"developer\">Menu item</note>\n"
                             "        </trans-unit>",
                   "" };
        // A new key is written as a unit at the end of the body, with xml:space="preserve" and its
        // id's quotes escaped.
        QTest::newRow("key added at the end of the body")
            << Edit::AddKey
            << QStringList { "      </trans-unit>\n    </body>",
                   "      </trans-unit>\n"
                   "      <trans-unit id=\"new &quot;one&quot;\" xml:space=\"preserve\">\n"
                   "        <source>New</source>\n"
                   "        <target>Neu</target>\n"
                   "        <note>Added</note>\n"
                   "      </trans-unit>\n"
                   "    </body>" };
    }

    // An Xcode file with a foreign tool header, groups, states, translate="no",
    // alternatives, white-space rules, empty and repeated notes: one edit changes only
    // its own characters, in LF and CR LF files alike.
    void savesOnlyWhatTheEditChanged()
    {
        QFETCH(Edit, edit);
        QFETCH(QStringList, replacements);

        // Each edit is checked once with LF and once with CR LF line breaks.
        for (const QString &lineBreak : { QStringLiteral("\n"), QStringLiteral("\r\n") }) {
            QString original = QString::fromUtf8(fixture(QStringLiteral("foreign.xliff")));
            original.replace(QStringLiteral("\n"), lineBreak);
            OpenXliff open(original.toUtf8());
            QVERIFY(open.read);
            open.apply(edit);

            QString expected = original;
            // Each pair is applied in turn, and its text must occur exactly once so the
            // replacement cannot hit the wrong place.
            for (qsizetype i = 0; i + 1 < replacements.size(); i += 2) {
                const QString before = QString(replacements[i]).replace(QStringLiteral("\n"), lineBreak);
                QCOMPARE(expected.count(before), 1);
                expected.replace(before, QString(replacements[i + 1]).replace(QStringLiteral("\n"), lineBreak));
            }
            XliffDocumentPatcher patcher = open.patcher();
            Error error;
            const std::optional<QString> patched = patcher.patched(original, original, &error);
            QVERIFY2(patched, qPrintable(error.localizedDescription()));
            QCOMPARE(*patched, expected);
            // A save of these edits must raise no warning.
            QVERIFY(patcher.warnings().isEmpty());
        }
    }

    // The save reads back as the editor holds it.
    void savedTextReadsBackAsEdited()
    {
        OpenXliff open(fixture(QStringLiteral("foreign.xliff")));
        // Edits are applied one after another on one store. DeleteKey removes "open" after
        // TranslateNew gave it a translation.
        for (Edit edit : { Edit::ChangeTarget, Edit::TranslateNew, Edit::AddTarget, Edit::EmptyTarget,
                 Edit::ChangeSource, Edit::ChangeComment, Edit::AddComment, Edit::DeleteKey, Edit::AddKey })
            open.apply(edit);
        const QString original = QString::fromUtf8(fixture(QStringLiteral("foreign.xliff")));
        const std::optional<QString> patched = open.patcher().patched(original, original, nullptr);
        QVERIFY(patched);

        OpenXliff reread(patched->toUtf8());
        QVERIFY(reread.read);
        QStringList keys;
        for (const Token *token : open.file->tokens()) {
            const Token *back = reread.token(token->name());
            QVERIFY2(back, qPrintable(token->name()));
            QCOMPARE(back->comments(), token->comments());
            for (const LocalizedString *text : token->localizedStrings()) {
                // Any language other than the original English is taken to be German in the reread
                // store.
                const Language *language = text->language() == open.english ? reread.english : reread.german;
                QCOMPARE(back->localizedStringForLanguage(language)->localizedString(), text->localizedString());
            }
            keys.append(token->name());
        }
        // Equal counts show the reread file holds no key beyond those checked.
        QCOMPARE(reread.file->tokens().size(), keys.size());
    }

    // Left out with a warning that names the file, the key and the character.
    void warnsOfCharactersXmlCannotCarry()
    {
        OpenXliff open(fixture(QStringLiteral("foreign.xliff")));
        open.apply(Edit::UnstorableCharacter);
        XliffDocumentPatcher patcher = open.patcher();
        const QString original = QString::fromUtf8(fixture(QStringLiteral("foreign.xliff")));
        const std::optional<QString> patched = patcher.patched(original, original, nullptr);
        QVERIFY(patched);
        // The unstorable character is dropped and the rest of the text is kept, giving "Beenden".
        QVERIFY(patched->contains(QStringLiteral("<target>Beenden</target>")));
        QCOMPARE(patcher.warnings().size(), 1);
        QCOMPARE(patcher.warnings().first().localizedDescription(),
            QStringLiteral("App/en.lproj/Localizable.strings, key \"quit\": left out U+0018, which XML cannot carry."));
    }

    // Such files were read with their bare ampersands escaped, and are saved so.
    void savesFilesWithBareAmpersands()
    {
        // A fixture with bare ampersands, read into the store and patched from the same text.
        const QByteArray original = fixture(QStringLiteral("bare-ampersand.xliff"));
        OpenXliff open(original);
        QVERIFY(open.read);
        File *file = File::findFileWithPath(QStringLiteral("L.strings"), open.store.main());
        Token::findTokenWithName(QStringLiteral("show"), file, open.store.main())
            ->setComments(QStringLiteral("Cartoon"));

        const std::optional<QString> patched
            = open.patcher().patched(QString::fromUtf8(original), QString::fromUtf8(original), nullptr);
        QVERIFY(patched);
        // Only the source holding bare ampersands is rewritten, with them escaped and the existing
        // references left as they were. The added note follows the target in the same unit.
        QCOMPARE(*patched,
            QString::fromUtf8(original)
                .replace(QStringLiteral("Tom & Jerry &amp; &#x26; &#38; &</source>"),
                    QStringLiteral("Tom &amp; Jerry &amp; &#x26; &#38; &amp;</source>"))
                .replace(
                    QStringLiteral("]]></target>\n"), QStringLiteral("]]></target>\n        <note>Cartoon</note>\n")));
    }

    void refusesWhatIsNotXliff()
    {
        OpenXliff open(fixture(QStringLiteral("foreign.xliff")));
        Error error;
        const QString notXliff = QStringLiteral("<plist><dict/>");
        // Text without an xliff root is refused with XliffFileReader's error code, and no text is
        // returned.
        QVERIFY(!open.patcher().patched(notXliff, notXliff, &error));
        QCOMPARE(error.code(), XliffFileReader::ErrorCode);
    }
};

QTEST_GUILESS_MAIN(TestXliffDocumentPatcher)
#include "tst_xliffdocumentpatcher.moc"

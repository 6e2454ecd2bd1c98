/*
 * Checks that saving an XLIFF document rewrites only the bytes an edit touched and keeps the
 * document's own encoding. Each case writes its bytes to a temporary file and opens it through
 * OpenXliff, which attaches a headless window and a scripted alert presenter to the document. It
 * then applies one Edit to the managed object model, flushes pending changes and saves. The saved
 * file is compared byte for byte with an expected document built from the same xliff and file
 * helpers. Warnings logged in the window since opening are compared with an expected count.
 */
#include "ScriptedAlertPresenter.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "app/DerevireduvuZurevaXliffDocument.h"
#include "app/HeadlessDocumentWindow.h"
#include "formats/XliffDocumentPatcher.h"
#include "formats/XliffFileReader.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/Error.h"
#include "platform/ManagedObjectContext.h"

#include "TestDefaults.h"

#include <QStringEncoder>
#include <QtTest>

#include <algorithm>

namespace {
// Each value names one change that OpenXliff::apply makes before a save. None saves with no
// change, so the bytes must come back as they were.
enum class Edit {
    None,
    TargetLatin1,
    TargetOutsideLatin1,
    TargetUtf16,
    SecondOfRepeatedKey,
    SecondOfRepeatedKeyInFrench,
    AddKey,
    TargetWithoutSource,
    NoteOnEmptyUnit,
    LoneSurrogate,
    Rename,
    ClearTarget,
    Source,
    ClearSource,
};

// The UTF-8 declaration used when xliff gets no other. The Latin-1, UTF-16 and utf-7 cases pass
// their own.
const QByteArray Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// An XLIFF document of the given `file` elements.
QByteArray xliff(const QByteArray &files, const QByteArray &declaration = Declaration)
{
    // The file elements go verbatim between the root tags, so input and expected documents built
    // from the same pieces differ only where an edit lands.
    return declaration + "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n" + files
        + "</xliff>\n";
}

// A `file` element of L.strings in English and the target language around the units.
QByteArray file(const QByteArray &units, const QByteArray &target = "de")
{
    // The source language is always en. The target defaults to de, the language most edits in
    // apply write. Passing "fr" or "en" builds the split-file and same-language cases.
    return "  <file original=\"L.strings\" source-language=\"en\" target-language=\"" + target
        + "\" datatype=\"plaintext\">\n    <body>\n" + units + "    </body>\n  </file>\n";
}

// Re-encodes a whole UTF-8 document, declaration included, as UTF-16 little-endian, so a UTF-16
// declaration is itself written in UTF-16.
QByteArray inUtf16LE(const QByteArray &utf8)
{
    // WriteBom puts a byte order mark before the first character.
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(utf8));
}

// One unit with id k, English source "Key" and a German target in UTF-8 that reads back as
// "Schlüssel", as savedDocumentReadsBackAndSavesAgain checks.
const QByteArray UnitK = "      <trans-unit id=\"k\"><source>Key</source><target>Schl\xC3\xBC"
                         "ssel</target></trans-unit>\n";

// An XLIFF document opened as the user opens it, on a headless window.
struct OpenXliff
{
    // The window is built in the initializer list from the document's context. This relies on
    // document being declared before window among the fields, since members are constructed in
    // declaration order.
    explicit OpenXliff(const QByteArray &bytes) : window(document.managedObjectContext())
    {
        // Window and alert presenter are attached before prepareWithURL, so anything logged on
        // opening is already counted when savesExactlyTheEdit takes its baseline.
        document.setWindow(&window);
        document.setAlertPresenter(&alerts);
        DerevireduvuZurevaDocumentController::sharedDocumentController().addDocument(&document);
        QFile out(path());
        // The document is opened only if every byte was written. Otherwise opened stays false and
        // each test stops at its QVERIFY(open.opened).
        if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size()) {
            out.close();
            // On failure prepareWithURL reports into the error field, and opened records the
            // result.
            opened = document.prepareWithURL(QUrl::fromLocalFile(path()), &error);
        }
    }

    // Each OpenXliff has its own QTemporaryDir, so the same file name never clashes when two are
    // open at once, as with open and reread.
    QString path() const { return dir.filePath(QStringLiteral("T.xliff")); }
    QByteArray bytes() const
    {
        QFile in(path());
        // An unreadable file yields an empty array, so a later byte comparison fails instead of
        // the test stopping.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    ManagedObjectContext *context() const { return document.managedObjectContext(); }
    // Returns null where the context has no language of that name. The AddKey edit relies on this
    // to test for French.
    Language *language(const QString &name) const { return Language::findLanguageWithName(name, context()); }
    // The n-th key of that name, by index.
    Token *token(const QString &name, qsizetype n = 0) const
    {
        // Every document here has its file elements named L.strings, so this finds the keys of the
        // one model file.
        QList<Token *> tokens = File::findFileWithPath(QStringLiteral("L.strings"), context())->tokensWithName(name);
        // Sorting by index makes n follow the keys' order. In the repeated-id rows, n = 1 is the
        // unit with source B.
        std::sort(tokens.begin(), tokens.end(), [](const Token *a, const Token *b) { return a->index() < b->index(); });
        // value(n) gives nullptr when there are n or fewer keys of that name.
        return tokens.value(n);
    }
    void setText(Token *token, const QString &languageName, const QString &text) const
    {
        // Overwrites the text if the key already has one in that language. Otherwise it creates a
        // LocalizedString, as with the French text for the second k, which had none.
        if (LocalizedString *existing = token->localizedStringForLanguage(language(languageName)))
            existing->setLocalizedString(text);
        else
            LocalizedString::addLocalizedString(text, token, language(languageName), context());
    }

    void apply(Edit edit)
    {
        switch (edit) {
        case Edit::None:
            break;
        case Edit::TargetLatin1:
            setText(token(QStringLiteral("k")), QStringLiteral("de"), QStringLiteral("Schlüssel é"));
            break;
        case Edit::TargetOutsideLatin1:
            setText(token(QStringLiteral("k")), QStringLiteral("de"), QStringLiteral("Schlüssel €"));
            break;
        case Edit::TargetUtf16:
            setText(token(QStringLiteral("k")), QStringLiteral("de"), QStringLiteral("鍵 😀"));
            break;
        case Edit::SecondOfRepeatedKey:
            setText(token(QStringLiteral("k"), 1), QStringLiteral("de"), QStringLiteral("zwei"));
            break;
        case Edit::SecondOfRepeatedKeyInFrench:
            setText(token(QStringLiteral("k"), 1), QStringLiteral("fr"), QStringLiteral("deux"));
            break;
        case Edit::AddKey: {
            Token *added = Token::addTokenWithName(
                QStringLiteral("new"), File::findFileWithPath(QStringLiteral("L.strings"), context()), context());
            // A high index places the new key after k, and the expected documents show the new
            // unit last.
            added->setIndex(100);
            setText(added, QStringLiteral("en"), QStringLiteral("New"));
            setText(added, QStringLiteral("de"), QStringLiteral("Neu"));
            // French is set only where the document names fr, as in the split-file case. In the
            // element without body, only en and de get texts.
            if (language(QStringLiteral("fr")))
                setText(added, QStringLiteral("fr"), QStringLiteral("Nouveau"));
            break;
        }
        case Edit::TargetWithoutSource:
            setText(token(QStringLiteral("k")), QStringLiteral("de"), QStringLiteral("Ziel"));
            break;
        case Edit::NoteOnEmptyUnit:
            token(QStringLiteral("k"))->setComments(QStringLiteral("Hint"));
            break;
        case Edit::LoneSurrogate:
            // 0xD800 is a high surrogate with no low surrogate after it. The expected save drops
            // it, writes "ab" and logs one warning.
            setText(token(QStringLiteral("k")), QStringLiteral("de"), u"a"_qs + QChar(0xD800) + u"b"_qs);
            break;
        case Edit::Rename:
            token(QStringLiteral("k"))->setName(QStringLiteral("key"));
            break;
        case Edit::ClearTarget:
            // Deleting the German LocalizedString clears the target. The expected document loses
            // the whole target element.
            context()->deleteObject(
                token(QStringLiteral("k"))->localizedStringForLanguage(language(QStringLiteral("de"))));
            break;
        case Edit::Source:
            setText(token(QStringLiteral("k")), QStringLiteral("en"), QStringLiteral("Door key"));
            break;
        case Edit::ClearSource:
            context()->deleteObject(
                token(QStringLiteral("k"))->localizedStringForLanguage(language(QStringLiteral("en"))));
            break;
        }
        // Flushes the edit into the context before the test saves.
        context()->processPendingChanges();
    }

    // Declared first, so the directory exists before the constructor writes T.xliff into it.
    QTemporaryDir dir;
    DerevireduvuZurevaXliffDocument document;
    // Must stay after document, whose context its constructor takes.
    HeadlessDocumentWindow window;
    ScriptedAlertPresenter alerts;
    Error error;
    bool opened = false;
};
} // namespace

// Registers Edit as a metatype so it can be a QTest column and be read with QFETCH.
Q_DECLARE_METATYPE(Edit)

// Saves of XLIFF documents write back exactly what the user changed, in the document's
// own encoding; everything else keeps its bytes.
class TestXliffDocumentSave : public QObject
{
    Q_OBJECT

private:
    TestDefaults m_defaults;

private Q_SLOTS:
    // Each row gives the bytes on disk, one edit, the exact bytes expected after saving, and how
    // many warnings that save adds.
    void savesExactlyTheEdit_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<qint64>("warnings");

        // A Latin-1 document whose target holds a single-byte character and whose declaration says
        // ISO-8859-1.
        const QByteArray latin1 = xliff(file("      <trans-unit id=\"k\"><source>Key</source><target>Schl\xFC"
                                             "ssel</target></trans-unit>\n"),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n");
        // Only the target's tail changes: a space and one Latin-1 byte are inserted. The
        // declaration and every other byte stay.
        QTest::newRow("Latin-1 stays Latin-1")
            << latin1 << Edit::TargetLatin1 << QByteArray(latin1).replace("ssel</target>", "ssel \xE9</target>")
            << qint64(0);
        // The euro sign of TargetOutsideLatin1 has no Latin-1 byte, so the whole document is
        // written as UTF-8 under the default declaration, with one warning.
        QTest::newRow("Latin-1 that cannot carry a character becomes UTF-8")
            << latin1 << Edit::TargetOutsideLatin1
            << xliff(file("      <trans-unit id=\"k\"><source>Key</source><target>Schl\xC3\xBCssel "
                          "\xE2\x82\xAC</target></trans-unit>\n"))
            << qint64(1);
        // UTF-16 input with a BOM. The expected output is UTF-16 too, holding a character outside
        // the Basic Multilingual Plane that needs a surrogate pair.
        const QByteArray utf16 = inUtf16LE(xliff(file(UnitK), "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"));
        QTest::newRow("UTF-16 stays UTF-16")
            << utf16 << Edit::TargetUtf16
            << inUtf16LE(xliff(file("      <trans-unit id=\"k\"><source>Key</source><target>\xE9\x8D\xB5 "
                                    "\xF0\x9F\x98\x80</target></trans-unit>\n"),
                   "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"))
            << qint64(0);

        // Two units share id k, and only the first carries a note. Both read as keys named k, told
        // apart by index.
        const QByteArray repeatedUnits = "      <trans-unit id=\"k\"><source>A</source><target>a</target>"
                                         "<note>first</note></trans-unit>\n"
                                         "      <trans-unit id=\"k\"><source>B</source><target>b</target>"
                                         "</trans-unit>\n";
        const QByteArray repeated = xliff(file(repeatedUnits));
        // With no edit, the repeated ids must not disturb the save.
        QTest::newRow("repeated id unedited") << repeated << Edit::None << repeated << qint64(0);
        // Editing the second k changes only the second unit's target, leaving the first unit and
        // its note alone.
        QTest::newRow("repeated id, second edited")
            << repeated << Edit::SecondOfRepeatedKey
            << QByteArray(repeated).replace("<target>b</target>", "<target>zwei</target>") << qint64(0);
        // The n-th unit of an id reads as the n-th key of that name: the first key gets
        // a unit before the second.
        const QByteArray unitO = "      <trans-unit id=\"o\"><source>Other</source></trans-unit>\n";
        // The fr element starts with unit o only. Giving the second k French text adds units for
        // both keys k in order: the first with its source and note but no target, the second with
        // the French target. Units the save adds carry xml:space="preserve" and one child per
        // line.
        QTest::newRow("repeated id, second translated where neither has a unit")
            << xliff(file(repeatedUnits) + file(unitO, "fr")) << Edit::SecondOfRepeatedKeyInFrench
            << xliff(file(repeatedUnits)
                   + file(unitO
                           + "      <trans-unit id=\"k\" xml:space=\"preserve\">\n"
                             "        <source>A</source>\n"
                             "        <note>first</note>\n"
                             "      </trans-unit>\n"
                             "      <trans-unit id=\"k\" xml:space=\"preserve\">\n"
                             "        <source>B</source>\n"
                             "        <target>deux</target>\n"
                             "      </trans-unit>\n",
                       "fr"))
            << qint64(0);

        // The file element has only a header. The save adds a body after it holding the new unit.
        // English becomes the source and German the target, since there is no fr.
        QTest::newRow("new key in a file element without body")
            << xliff("  <file original=\"L.strings\" source-language=\"en\" target-language=\"de\">\n"
                     "    <header/>\n  </file>\n")
            << Edit::AddKey
            << xliff("  <file original=\"L.strings\" source-language=\"en\" target-language=\"de\">\n"
                     "    <header/>\n"
                     "    <body>\n"
                     "      <trans-unit id=\"new\" xml:space=\"preserve\">\n"
                     "        <source>New</source>\n"
                     "        <target>Neu</target>\n"
                     "      </trans-unit>\n"
                     "    </body>\n"
                     "  </file>\n")
            << qint64(0);
        // Template for the unit AddKey adds to each element. The % is replaced by that element's
        // target text.
        const QByteArray newUnit = "      <trans-unit id=\"new\" xml:space=\"preserve\">\n"
                                   "        <source>New</source>\n"
                                   "        <target>%</target>\n"
                                   "      </trans-unit>\n";
        // Each element of the split file gets the new unit after its existing one: Neu in de and
        // Nouveau in fr.
        QTest::newRow("new key in every target language of a split file")
            << xliff(file(UnitK)
                   + file("      <trans-unit id=\"k\"><source>Key</source><target>Cl\xC3\xA9"
                          "</target></trans-unit>\n",
                       "fr"))
            << Edit::AddKey
            << xliff(file(UnitK + QByteArray(newUnit).replace("%", "Neu"))
                   + file("      <trans-unit id=\"k\"><source>Key</source><target>Cl\xC3\xA9</target></trans-unit>\n"
                           + QByteArray(newUnit).replace("%", "Nouveau"),
                       "fr"))
            << qint64(0);

        // The unit has a note but no source. The target goes in before the note, and no source is
        // added.
        QTest::newRow("target for a unit without source")
            << xliff(file("      <trans-unit id=\"k\">\n        <note>n</note>\n      </trans-unit>\n"))
            << Edit::TargetWithoutSource
            << xliff(file("      <trans-unit id=\"k\">\n        <target>Ziel</target>\n        <note>n</note>\n"
                          "      </trans-unit>\n"))
            << qint64(0);
        // A self-closing unit is opened into start and end tags so the note can go inside.
        QTest::newRow("note on an empty unit")
            << xliff(file("      <trans-unit id=\"k\"/>\n")) << Edit::NoteOnEmptyUnit
            << xliff(file("      <trans-unit id=\"k\">\n        <note>Hint</note>\n      </trans-unit>\n"))
            << qint64(0);

        // Source and target language are both en, and unit t's target equals unit k's source. An
        // unedited save must leave these bytes as they are.
        const QByteArray sameLanguage
            = xliff(file("      <trans-unit id=\"k\"><source>Key</source></trans-unit>\n"
                         "      <trans-unit id=\"t\"><source>Old</source><target>Key</target></trans-unit>\n",
                "en"));
        QTest::newRow("target language equal to the source") << sameLanguage << Edit::None << sameLanguage << qint64(0);

        // Without the target, the source would read as the text the user deleted.
        QTest::newRow("text deleted where the target language is the source")
            << xliff(file(UnitK, "en")) << Edit::ClearSource
            << xliff(file("      <trans-unit id=\"k\"><source></source></trans-unit>\n", "en")) << qint64(0);

        // One warning for the left-out surrogate. savesExactlyTheEdit checks that its message
        // contains "U+".
        QTest::newRow("lone surrogate left out")
            << xliff(file(UnitK)) << Edit::LoneSurrogate
            << xliff(file("      <trans-unit id=\"k\"><source>Key</source><target>ab</target></trans-unit>\n"))
            << qint64(1);

        // The rename rewrites both id and resname. Approval, the foreign-namespace attribute,
        // alt-trans, context-group, the note and unit z keep their bytes.
        QTest::newRow("rename in place")
            << xliff(file("      <trans-unit id=\"k\" resname=\"k\" approved=\"yes\" x:extra=\"1\" "
                          "xmlns:x=\"urn:x\">\n"
                          "        <source>Key</source>\n        <target state=\"final\">S</target>\n"
                          "        <alt-trans><target>T</target></alt-trans>\n"
                          "        <context-group><context context-type=\"x\">c</context></context-group>\n"
                          "        <note from=\"dev\">n</note>\n      </trans-unit>\n"
                          "      <trans-unit id=\"z\"><source>Z</source></trans-unit>\n"))
            << Edit::Rename
            << xliff(file("      <trans-unit id=\"key\" resname=\"key\" approved=\"yes\" x:extra=\"1\" "
                          "xmlns:x=\"urn:x\">\n"
                          "        <source>Key</source>\n        <target state=\"final\">S</target>\n"
                          "        <alt-trans><target>T</target></alt-trans>\n"
                          "        <context-group><context context-type=\"x\">c</context></context-group>\n"
                          "        <note from=\"dev\">n</note>\n      </trans-unit>\n"
                          "      <trans-unit id=\"z\"><source>Z</source></trans-unit>\n"))
            << qint64(0);
        // A first element without languages reads none of its texts; the element that
        // names the language takes the key's text in a unit of its own.
        const QByteArray withoutLanguages = "  <file original=\"L.strings\" datatype=\"plaintext\">\n    <body>\n"
            + UnitK + "    </body>\n  </file>\n";
        // The element without languages stays as it was. The fr element gets a unit k carrying
        // only the new source, since k has no French text.
        QTest::newRow("source text of a key in an element without languages")
            << xliff(withoutLanguages + file(unitO, "fr")) << Edit::Source
            << xliff(withoutLanguages
                   + file(unitO
                           + "      <trans-unit id=\"k\" xml:space=\"preserve\">\n"
                             "        <source>Door key</source>\n"
                             "      </trans-unit>\n",
                       "fr"))
            << qint64(0);
        // The element names a source language but no target language, so its German target is not
        // read from it.
        const QByteArray withoutTarget
            = "  <file original=\"L.strings\" source-language=\"en\" datatype=\"plaintext\">\n    <body>\n" + UnitK
            + "    </body>\n  </file>\n";
        // The German edit lands in a new unit in the de element, with source and target. The
        // element without a target language stays unchanged.
        QTest::newRow("target text of a key in an element without target language")
            << xliff(withoutTarget + file(unitO)) << Edit::TargetLatin1
            << xliff(withoutTarget
                   + file(unitO
                       + "      <trans-unit id=\"k\" xml:space=\"preserve\">\n"
                         "        <source>Key</source>\n"
                         "        <target>Schl\xC3\xBCssel \xC3\xA9</target>\n"
                         "      </trans-unit>\n"))
            << qint64(0);
        // The target line goes together with its state attribute, and the source line stays.
        QTest::newRow("cleared target removed")
            << xliff(file("      <trans-unit id=\"k\">\n        <source>Key</source>\n"
                          "        <target state=\"translated\">S</target>\n      </trans-unit>\n"))
            << Edit::ClearTarget
            << xliff(file("      <trans-unit id=\"k\">\n        <source>Key</source>\n      </trans-unit>\n"))
            << qint64(0);
    }

    void savesExactlyTheEdit()
    {
        QFETCH(QByteArray, original);
        QFETCH(Edit, edit);
        QFETCH(QByteArray, expected);
        QFETCH(qint64, warnings);

        // Opens through a fresh OpenXliff per row, so rows share no file or context.
        OpenXliff open(original);
        QVERIFY(open.opened);
        // Validation has had its say on opening.
        const qint64 warningsBefore = open.window.log().warningCount();
        open.apply(edit);
        Error error;
        // Saves over the document's own file. On failure the error's description is printed.
        QVERIFY2(open.document.saveToURL(open.document.fileUrl(), &error), qPrintable(error.localizedDescription()));
        QCOMPARE(open.bytes(), expected);
        // Subtracting the count taken before the edit leaves only the warnings from this save.
        QCOMPARE(open.window.log().warningCount() - warningsBefore, warnings);
        // Each warning names the character.
        if (warnings > 0)
            QVERIFY(open.window.log().entries().last().message().contains(u"U+"_qs));
    }

    // The save reads back as the editor held it, and a second save after it finds its
    // units by the names the first one wrote.
    void savedDocumentReadsBackAndSavesAgain()
    {
        // Renames k to key and saves, then renames key to k2 and saves again. The result must be
        // UnitK with id k2 only, which shows the second save found the unit under the name the
        // first one wrote.
        OpenXliff open(xliff(file(UnitK)));
        QVERIFY(open.opened);
        open.apply(Edit::Rename);
        // saveCurrentFile returning an empty value is taken as success.
        QVERIFY(open.document.saveCurrentFile().isEmpty());
        open.token(QStringLiteral("key"))->setName(QStringLiteral("k2"));
        open.context()->processPendingChanges();
        QVERIFY(open.document.saveCurrentFile().isEmpty());
        QCOMPARE(open.bytes(), xliff(file(QByteArray(UnitK).replace("id=\"k\"", "id=\"k2\""))));

        // Reopens the saved bytes in a new temporary directory and checks the German text of k2.
        OpenXliff reread(open.bytes());
        QVERIFY(reread.opened);
        QCOMPARE(reread.token(QStringLiteral("k2"))
                     ->localizedStringForLanguage(reread.language(QStringLiteral("de")))
                     ->localizedString(),
            QStringLiteral("Schlüssel"));
    }

    // A text in a language that no element of its file names has nowhere to go: the save
    // fails naming the key and language, writes nothing, and the edit stays to be saved.
    void refusesATextNoElementCanCarry()
    {
        const QByteArray original = xliff(file(UnitK));
        OpenXliff open(original);
        QVERIFY(open.opened);
        // French is added to the model and to the file's languages, but no file element in the
        // document names fr as its target.
        Language *french = Language::addLanguageWithName(QStringLiteral("fr"), open.context());
        File::findFileWithPath(QStringLiteral("L.strings"), open.context())->addLanguage(french);
        open.setText(open.token(QStringLiteral("k")), QStringLiteral("fr"), QStringLiteral("Clé"));
        open.context()->processPendingChanges();

        Error error;
        // The save must fail with TextWithoutElementCode, leave the file's bytes unchanged and
        // keep the document marked edited.
        QVERIFY(!open.document.saveToURL(open.document.fileUrl(), &error));
        QCOMPARE(error.code(), XliffDocumentPatcher::TextWithoutElementCode);
        QVERIFY2(error.localizedDescription().startsWith(u"L.strings, key \"k\": the text in fr"_qs),
            qPrintable(error.localizedDescription()));
        QCOMPARE(open.bytes(), original);
        QVERIFY(open.document.isDocumentEdited());
    }

    // Never guessed: a document whose encoding cannot be written back does not open.
    void refusesAnEncodingItCannotWriteBack()
    {
        // A utf-7 declaration makes opening fail, so opened is false.
        OpenXliff open(xliff(file(UnitK), "<?xml version=\"1.0\" encoding=\"utf-7\"?>\n"));
        QVERIFY(!open.opened);
        // A bare XliffFileReader on the same file shows the message the reader gives, naming the
        // path and the declared encoding.
        XliffFileReader reader;
        reader.setMainContext(open.context());
        Error error;
        QVERIFY(!reader.readFileWithPath(open.path(), &error));
        QCOMPARE(
            error.localizedDescription(), u"Can't open the XLIFF file %1: it is not valid utf-7."_qs.arg(open.path()));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestXliffDocumentSave)
#include "tst_xliffdocumentsave.moc"

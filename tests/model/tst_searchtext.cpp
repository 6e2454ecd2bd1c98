/*
 * Tests the case-folded search text kept for keys. SearchTextFolder turns the texts of each key
 * into one folded buffer, with each text's distinct folded form kept once per key. TokenSearchText
 * splits a file's keys into chunks that are copied, folded from the copy and installed with the
 * version read at copy time. A chunkChanged call between copy and install makes that fold be
 * dropped. ProjectSearchText folds all files in the background and refolds after edits and undo.
 * SearchTextFixture builds a file of numbered keys with English and German texts, and found() runs
 * a term through every chunk and maps each match back to a key name.
 */
#include "StoreFixture.h"

#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/ProjectSearchText.h"
#include "model/SearchTextFolder.h"
#include "model/Token.h"
#include "model/TokenSearchText.h"
#include "platform/CaseFoldedText.h"
#include "platform/UndoStack.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// A file of keys "key N" with the texts "English N" and "Deutsch N".
struct SearchTextFixture
{
    explicit SearchTextFixture(int keyCount)
    {
        file = File::addFileWithPath(QStringLiteral("Localizable.strings"), store.main());
        Language *english = Language::addLanguageWithName(QStringLiteral("en"), store.main());
        Language *german = Language::addLanguageWithName(QStringLiteral("de"), store.main());
        for (int key = 0; key < keyCount; ++key) {
            Token *token = Token::addTokenWithName(QStringLiteral("key %1").arg(key), file, store.main());
            LocalizedString::addLocalizedString(QStringLiteral("English %1").arg(key), token, english, store.main());
            LocalizedString::addLocalizedString(QStringLiteral("Deutsch %1").arg(key), token, german, store.main());
        }
        // The setup is flushed so that changes made later in a test are tracked apart from it.
        store.main()->processPendingChanges();
    }

    StoreFixture store;
    File *file = nullptr;
};

// The names of the keys of the text that contain the term, ignoring case.
QStringList found(TokenSearchText &text, const QString &term)
{
    // findInChunk fills matched with one flag per key of the chunk, in the order tokensOfChunk
    // lists them, so a position indexes straight into that list.
    SearchTextFolder folder;
    std::vector<char> matched;
    QStringList names;
    for (qsizetype chunk = 0; chunk < text.chunkCount(); ++chunk) {
        // The term goes through the same case folding as the texts, which is what lets the search
        // ignore case.
        text.findInChunk(chunk, CaseFoldedText::folded(term), matched, folder);
        for (size_t position = 0; position < matched.size(); ++position) {
            if (matched[position])
                names.append(text.tokensOfChunk(chunk)[position]->name());
        }
    }
    return names;
}
} // namespace

class SearchTextTest : public QObject
{
    Q_OBJECT

private slots:
    void textsThatFoldAlikeAreKeptOnce();
    void chunksFoldedFromCopiesFindWhatChunksFoldedInPlaceFind();
    void aFoldOfTextsThatChangedMeanwhileIsDropped();
    void projectTextsFollowTheContextAfterTheBackgroundFold();
    void aTextTakenOffItsKeyLeavesTheKeysText();
};

void SearchTextTest::textsThatFoldAlikeAreKeptOnce()
{
    SearchTextFolder folder;
    // More texts than the first table of a key's texts holds, each twice in another case.
    folder.beginToken();
    for (int text = 0; text < 1000; ++text) {
        folder.addText(QStringLiteral("Text %1").arg(text));
        folder.addText(QStringLiteral("TEXT %1").arg(text));
    }
    folder.endToken();
    // The next key may hold the same texts again.
    folder.beginToken();
    // Repeats within this key collapse to one. A text already seen in the previous key is still
    // kept again here.
    folder.addText(QStringLiteral("text 999"));
    folder.addText(QStringLiteral("text 999"));
    folder.endToken();
    const FoldedTokenTexts folded = folder.take();

    // The buffer holds each distinct lower-cased text once, each followed by the separator.
    // tokenEnds records the buffer length at the end of each key. The second key adds "text 999",
    // 8 bytes plus one separator, hence +9.
    std::string expected;
    for (int text = 0; text < 1000; ++text)
        expected += "text " + std::to_string(text) + CaseFoldedText::Separator;
    QCOMPARE(folded.tokenEnds, std::vector<uint32_t>({ uint32_t(expected.size()), uint32_t(expected.size() + 9) }));
    expected += std::string("text 999") + CaseFoldedText::Separator;
    QVERIFY(folded.text == expected);
}

void SearchTextTest::chunksFoldedFromCopiesFindWhatChunksFoldedInPlaceFind()
{
    SearchTextFixture fixture(150);
    // inPlace is searched without any copy or install step, while fromCopies goes through copy,
    // fold and install for every chunk. found() must give the same answer on both.
    TokenSearchText inPlace(fixture.file->tokens());
    TokenSearchText fromCopies(fixture.file->tokens());
    QCOMPARE(fromCopies.chunkCount(), 3);
    SearchTextFolder folder;
    // nextChunkToCopy returns -1 once no chunk is left, ending the loop.
    for (qsizetype chunk = fromCopies.nextChunkToCopy(); chunk >= 0; chunk = fromCopies.nextChunkToCopy()) {
        uint64_t version = 0;
        const TokenTextsCopy copy = fromCopies.copyTexts(chunk, version);
        fromCopies.install(chunk, version, folder.fold(copy));
    }
    QVERIFY(fromCopies.isBuilt());
    QVERIFY(!inPlace.isBuilt());

    for (const QString &term : { QStringLiteral("DEUTSCH 14"), QStringLiteral("key 149"), QStringLiteral("h 1") })
        QCOMPARE(found(fromCopies, term), found(inPlace, term));
    // "deutsch 149" matches key 149 only, even though "Deutsch 14" is a prefix of its text.
    QCOMPARE(found(fromCopies, QStringLiteral("deutsch 149")), QStringList { QStringLiteral("key 149") });
}

void SearchTextTest::aFoldOfTextsThatChangedMeanwhileIsDropped()
{
    SearchTextFixture fixture(100);
    TokenSearchText text(fixture.file->tokens());
    SearchTextFolder folder;
    uint64_t version = 0;
    // Once chunk 1 has been copied, the next chunk offered is 0, and nextChunkToCopy(1) gives -1
    // while that copy is out.
    const TokenTextsCopy copy = text.copyTexts(1, version);
    QCOMPARE(text.nextChunkToCopy(), 0);
    QCOMPARE(text.nextChunkToCopy(1), -1);

    Token *renamed = fixture.file->tokens().at(70);
    renamed->setName(QStringLiteral("renamed"));
    // The change is reported after the copy was taken, so the fold installed with the older
    // version is dropped. Chunk 1 stays unbuilt and is offered for copying again.
    text.chunkChanged(1);
    text.install(1, version, folder.fold(copy));

    QVERIFY(!text.isBuilt(1));
    QCOMPARE(text.nextChunkToCopy(1), 1);
    // Searching the unbuilt chunk already sees the rename: key 70 is no longer found, and
    // "renamed" is.
    QCOMPARE(found(text, QStringLiteral("key 70")), QStringList());
    QCOMPARE(found(text, QStringLiteral("renamed")), QStringList { QStringLiteral("renamed") });
}

void SearchTextTest::projectTextsFollowTheContextAfterTheBackgroundFold()
{
    SearchTextFixture fixture(300);
    ManagedObjectContext *context = fixture.store.main();
    ProjectSearchText texts;
    texts.setManagedObjectContext(context);
    QSignalSpy folded(&texts, &ProjectSearchText::folded);
    // foldAll folds in the background and emits folded when it is done, which the spy waits for.
    texts.foldAll();
    QVERIFY(folded.wait());
    QVERIFY(texts.isFolded());
    QVERIFY(texts.foldedBytes() > 0);

    // Three kinds of edit are processed together: a changed German text, a key moved to another
    // file, and a deleted key.
    const QList<Token *> tokens = fixture.file->tokens();
    tokens.at(200)->localizedStrings().constLast()->setLocalizedString(QStringLiteral("Neuer Text"));
    File *other = File::addFileWithPath(QStringLiteral("Other.strings"), context);
    tokens.at(10)->setFile(other);
    context->deleteObject(tokens.at(20));
    context->processPendingChanges();
    // Processing marks the texts unfolded at once. The refold finishes asynchronously, hence
    // QTRY_VERIFY.
    QVERIFY(!texts.isFolded());
    QTRY_VERIFY(texts.isFolded());

    TokenSearchText &text = *texts.textOfFile(fixture.file);
    QCOMPARE(found(text, QStringLiteral("neuer")), QStringList { QStringLiteral("key 200") });
    QCOMPARE(found(text, QStringLiteral("deutsch 200")), QStringList());
    // "deutsch 20" would match keys 20 and 200 to 209. Key 20 was deleted and key 200's German
    // text was replaced, which leaves 201 to 209.
    QCOMPARE(found(text, QStringLiteral("deutsch 20")),
        QStringList({ QStringLiteral("key 201"), QStringLiteral("key 202"), QStringLiteral("key 203"),
            QStringLiteral("key 204"), QStringLiteral("key 205"), QStringLiteral("key 206"), QStringLiteral("key 207"),
            QStringLiteral("key 208"), QStringLiteral("key 209") }));
    QVERIFY(!found(text, QStringLiteral("key 10")).contains(QStringLiteral("key 10")));
    QCOMPARE(found(*texts.textOfFile(other), QStringLiteral("english 10")), QStringList { QStringLiteral("key 10") });

    // Undone, each change is taken back in the texts too.
    context->undoStack()->undo();
    QTRY_VERIFY(texts.isFolded());
    QCOMPARE(found(text, QStringLiteral("neuer")), QStringList());
    // The three changes were processed as one step, so a single undo restores all of them.
    QVERIFY(found(text, QStringLiteral("deutsch 20")).contains(QStringLiteral("key 20")));
    QVERIFY(found(text, QStringLiteral("english 10")).contains(QStringLiteral("key 10")));
}

// A key's second text of one language is taken off the key before it is deleted, so
// the change names no key: the texts find the key that lost it all the same.
void SearchTextTest::aTextTakenOffItsKeyLeavesTheKeysText()
{
    SearchTextFixture fixture(200);
    ManagedObjectContext *context = fixture.store.main();
    Token *twice = fixture.file->tokens().at(150);
    Language *german = Language::findLanguageWithName(QStringLiteral("de"), context);
    LocalizedString::addLocalizedString(QStringLiteral("Zweiter Wert"), twice, german, context);
    context->processPendingChanges();
    ProjectSearchText texts;
    texts.setManagedObjectContext(context);
    texts.foldAll();
    QTRY_VERIFY(texts.isFolded());
    TokenSearchText &text = *texts.textOfFile(fixture.file);
    QCOMPARE(found(text, QStringLiteral("zweiter")), QStringList { QStringLiteral("key 150") });

    // Asking for the single German text keeps the first one, Deutsch 150, and takes Zweiter Wert
    // off the key.
    twice->singleLocalizedStringForLanguage(german);
    context->processPendingChanges();
    QTRY_VERIFY(texts.isFolded());

    QCOMPARE(found(text, QStringLiteral("zweiter")), QStringList());
    QCOMPARE(found(text, QStringLiteral("deutsch 150")), QStringList { QStringLiteral("key 150") });
}

QTEST_GUILESS_MAIN(SearchTextTest)
#include "tst_searchtext.moc"

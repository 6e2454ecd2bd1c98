/*
 * Checks the project model held in a store fixture's main context: how files, languages,
 * directories, keys and their texts are made, found, ordered, commented, searched, sorted and
 * placed on disk. Most cases are data-driven. A _data slot declares columns and rows, and the
 * matching slot fetches one row, builds a fresh StoreFixture so no state crosses rows, adds
 * objects through the model's static factories, then compares the outcome. Tests that undo or
 * import call processPendingChanges at chosen points, and the undo steps they expect fall between
 * those calls. TestDefaults scopes a defaultImportLanguage value to one test, so a test can show
 * whether that value or the project option decides.
 */
#include "StoreFixture.h"

#include "TestDefaults.h"
#include "model/Context.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/UndoStack.h"

#include <QtTest>

// QTest runs each private slot as a test case, and a slot named X_data supplies the rows for slot
// X.
class TestProjectModel : public QObject
{
    Q_OBJECT

private slots:
    void fileType_data()
    {
        // Matching looks only at the extension and ignores its case, as "Main.XIB" shows. A
        // directory prefix such as "Base/" does not change the result.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        QTest::newRow("strings") << "Localizable.strings" << XRFileTypeStrings;
        QTest::newRow("xib in capitals") << "Main.XIB" << XRFileTypeXIB;
        QTest::newRow("storyboard") << "Base/Main.storyboard" << XRFileTypeStoryboard;
        // Extensions other than strings, xib and storyboard, and paths with no extension at all,
        // are expected to give a null type.
        QTest::newRow("plist") << "InfoPlist.plist" << QString();
        QTest::newRow("no extension") << "README" << QString();
    }
    void fileType()
    {
        QFETCH(QString, path);
        QFETCH(QString, type);
        StoreFixture store;
        QCOMPARE(File::addFileWithPath(path, store.main())->fileType(), type);
        // The constant is pinned to its own spelled-out name. If its text changed, both sides of
        // the row comparisons would change together and the rows above could not catch it.
        QCOMPARE(XRFileTypeXIB, QStringLiteral("XRFileTypeXIB"));
    }

    void languageNames_data()
    {
        // Each row gives a name as added, then the long name and the code expected. An old-style
        // English name maps to a code but keeps itself as long name, so German gives de. A code
        // gives a display name with the code in brackets, so pt_BR gives "Portuguese (Brazil)
        // (pt_BR)". A name that is neither, such as Japanese or Base, stands for itself in both
        // columns.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("longName");
        QTest::addColumn<QString>("languageCode");
        QTest::newRow("old-style name without display name") << "German"
                                                             << "German"
                                                             << "de";
        QTest::newRow("code") << "en"
                              << "English (en)"
                              << "en";
        QTest::newRow("code with region") << "pt_BR"
                                          << "Portuguese (Brazil) (pt_BR)"
                                          << "pt_BR";
        QTest::newRow("old-style French") << "French"
                                          << "French"
                                          << "fr";
        QTest::newRow("name outside the table") << "Japanese"
                                                << "Japanese"
                                                << "Japanese";
        QTest::newRow("Base folder") << "Base"
                                     << "Base"
                                     << "Base";
    }
    void languageNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, longName);
        QFETCH(QString, languageCode);
        StoreFixture store;
        Language *language = Language::addLanguageWithName(name, store.main());
        QCOMPARE(language->longName(), longName);
        QCOMPARE(language->languageCode(), languageCode);
        // Every new language is expected to start visible, whatever its name.
        QVERIFY(language->languageVisible());
    }

    void findLanguageWithCodeOrName()
    {
        // Lookup accepts a code for a language that was added by old-style name, so "de" finds
        // German. A code never added ("it") and a name outside the table ("Klingon") both give
        // null, and neither creates a language.
        StoreFixture store;
        Language *german = Language::addLanguageWithName(QStringLiteral("German"), store.main());
        Language *fr = Language::addLanguageWithName(QStringLiteral("fr"), store.main());
        QCOMPARE(Language::findLanguageWithCodeOrName(QStringLiteral("fr"), store.main()), fr);
        QCOMPARE(Language::findLanguageWithCodeOrName(QStringLiteral("de"), store.main()), german);
        QCOMPARE(Language::findLanguageWithCodeOrName(QStringLiteral("it"), store.main()), nullptr);
        QCOMPARE(Language::findLanguageWithCodeOrName(QStringLiteral("Klingon"), store.main()), nullptr);
    }

    // A name or path met again gives the object made for it the first time.
    void findOrAdd()
    {
        StoreFixture store;
        Language *de = Language::findOrAddLanguageWithName(QStringLiteral("de"), store.main());
        QCOMPARE(Language::findOrAddLanguageWithName(QStringLiteral("de"), store.main()), de);
        QVERIFY(Language::findOrAddLanguageWithName(QStringLiteral("fr"), store.main()) != de);
        // There are three calls but only two distinct names, so the context holds two languages:
        // the repeated "de" made nothing new.
        QCOMPARE(Language::findLanguagesInContext(store.main()).size(), 2);

        LocalizedDirectory *app
            = LocalizedDirectory::findOrAddLocalizedDirectoryWithRelativePath(QStringLiteral("App"), store.main());
        QCOMPARE(app->relativePath(), QStringLiteral("App"));
        QCOMPARE(
            LocalizedDirectory::findOrAddLocalizedDirectoryWithRelativePath(QStringLiteral("App"), store.main()), app);
        // An empty relative path is a separate directory and does not match App.
        QVERIFY(LocalizedDirectory::findOrAddLocalizedDirectoryWithRelativePath(QString(), store.main()) != app);
    }

    void primaryTranslationLanguage_data()
    {
        // The rules, traced with languages fr, en, English and German. Option "fr" matches fr
        // directly. Option "de" matches the old-style German. Option "xx" matches nothing, so the
        // full name English wins over en. With no English, en is chosen. With neither, the first
        // language added is chosen. An empty option or an empty language list gives no primary
        // language.
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("primary");
        const QStringList all { "fr", "en", "English", "German" };
        QTest::newRow("empty setting: none, even with English") << "" << all << "";
        QTest::newRow("code matches a name") << "fr" << all << "fr";
        QTest::newRow("code matches an old-style name") << "de" << all << "German";
        QTest::newRow("no match: English first") << "xx" << all << "English";
        QTest::newRow("no match, no English: en") << "it" << QStringList { "fr", "en" } << "en";
        QTest::newRow("no match at all: the first language") << "it" << QStringList { "fr", "es" } << "fr";
        QTest::newRow("no languages") << "en" << QStringList() << "";
        // The stored setting is fr, as set in the test below, yet the option en decides and picks
        // en over English.
        QTest::newRow("code matches, setting says otherwise") << "en" << all << "en";
    }
    void primaryTranslationLanguage()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, languages);
        QFETCH(QString, primary);
        // The document's option counts; the setting is never asked.
        TestDefaults defaults({ { QStringLiteral("defaultImportLanguage"), QStringLiteral("fr") } });
        StoreFixture store;
        ProjectOptions options;
        options.defaultImportLanguage = option;
        store.options = options;
        for (const QString &name : languages)
            Language::addLanguageWithName(name, store.main());
        const Language *found = Language::primaryTranslationLanguageInContext(store.main());
        // A null result becomes an empty name, so rows that expect no primary language compare
        // against "".
        QCOMPARE(found ? found->name() : QString(), primary);
    }

    void columnOrderOfLanguages_data()
    {
        // The first row has no development region and no project order. The setting's en comes
        // first, then Base, then the rest by name, giving en, Base, de, fr. In the third row the
        // development region de leads even though the project order puts Base last. The fourth
        // row's region, it, is not among the folders, so the setting's en leads.
        QTest::addColumn<QStringList>("languages"); // in the order first met
        QTest::addColumn<QString>("development");
        QTest::addColumn<QStringList>("projectOrder");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("folder: primary, Base, then by name") << QStringList { "fr", "Base", "en",
            "de" } << QString() << QStringList() << QStringList { "en", "Base", "de", "fr" };
        QTest::newRow("Xcode project: its development region and its order")
            << QStringList { "ko", "zh-Hans", "en", "Base", "de" } << "en"
            << QStringList { "en", "Base", "de", "zh-Hans", "ko" }
            << QStringList { "en", "Base", "de", "zh-Hans", "ko" };
        QTest::newRow("development region other than the setting") << QStringList { "en", "de",
            "Base" } << "de" << QStringList { "de", "en", "Base" } << QStringList { "de", "Base", "en" };
        QTest::newRow("development region not among the folders: the setting's")
            << QStringList { "fr", "en" } << "it" << QStringList { "it", "fr", "en" } << QStringList { "en", "fr" };
        // ar and ja are missing from the project order, so they follow de and come out by name.
        QTest::newRow("unlisted languages after the listed ones") << QStringList { "ja", "en", "ar",
            "de" } << "en" << QStringList { "en", "de" } << QStringList { "en", "de", "ar", "ja" };
    }

    void columnOrderOfLanguages()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, development);
        QFETCH(QStringList, projectOrder);
        TestDefaults defaults({ { QStringLiteral("defaultImportLanguage"), QStringLiteral("en") } });
        StoreFixture store;
        for (const QString &name : languages)
            Language::addLanguageWithName(name, store.main());
        // Reordering runs only after every language exists. Both development and projectOrder may
        // be empty, as in the first row.
        Language::reorderLanguagesInContext(store.main(), development, projectOrder);
        QStringList columns;
        for (const Language *language : Language::findLanguagesInColumnOrder(store.main()))
            columns.append(language->name());
        QTEST(columns, "columns");
    }

    void tokensCountTheirPlaceInTheFile()
    {
        StoreFixture store;
        File *file = File::addFileWithPath(QStringLiteral("Localizable.strings"), store.main());
        Token *first = Token::addTokenWithName(QStringLiteral("b"), file, store.main());
        Token *second = Token::addTokenWithName(QStringLiteral("a"), file, store.main());
        // The index follows the order keys were added, starting at 1. Key b was added first and
        // gets 1, even though a sorts before it by name.
        QCOMPARE(first->index(), 1);
        QCOMPARE(second->index(), 2);
        QVERIFY(first->visible());
    }

    void singleLocalizedStringKeepsOne()
    {
        StoreFixture store;
        ManagedObjectContext *context = store.main();
        File *file = File::addFileWithPath(QStringLiteral("Localizable.strings"), context);
        Language *de = Language::addLanguageWithName(QStringLiteral("de"), context);
        Language *en = Language::addLanguageWithName(QStringLiteral("en"), context);
        Token *token = Token::addTokenWithName(QStringLiteral("key"), file, context);
        // Three German texts hang on one key. Asking for the single string keeps the first,
        // deletes the other two and detaches them from the key.
        QList<LocalizedString *> strings;
        for (const QString &text : { QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei") }) {
            LocalizedString *string = LocalizedString::addLocalizedStringWithLocalizedString(text, context);
            string->setToken(token);
            string->setLanguage(de);
            strings.append(string);
        }
        QCOMPARE(token->singleLocalizedStringForLanguage(de), strings.first());
        QCOMPARE(token->localizedStringsForLanguage(de), QList<LocalizedString *> { strings.first() });
        QVERIFY(strings[1]->isDeleted() && strings[2]->isDeleted());
        QCOMPARE(strings[1]->token(), nullptr);

        // With no English text, localizedStringsForLanguage makes nothing.
        // singleLocalizedStringForLanguage creates a string with empty but non-null text, bound to
        // the key and the language, and the plain lookup then finds that same string.
        QVERIFY(token->localizedStringsForLanguage(en).isEmpty());
        LocalizedString *created = token->singleLocalizedStringForLanguage(en);
        QVERIFY(created->localizedString().isEmpty());
        QVERIFY(!created->localizedString().isNull());
        QCOMPARE(created->token(), token);
        QCOMPARE(created->language(), en);
        QCOMPARE(token->localizedStringForLanguage(en), created);
    }

    // A key's text in a language is its first one there, whatever order the key holds its
    // texts in and wherever another key held that language's text.
    void firstTextOfEachLanguage_data()
    {
        // Texts are "language=text" pairs, in the order they are added. Change is empty, "remove
        // N", or "<language> N", which moves the key's Nth text to that language. Expected lists
        // en, fr and de in that order, with "-" meaning no text.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("other order") << QStringList({ "de=1", "en=2", "fr=3" }) << QString()
                                     << QStringList({ "en=2", "fr=3", "de=1" });
        QTest::newRow("language missing")
            << QStringList({ "en=1", "fr=2" }) << QString() << QStringList({ "en=1", "fr=2", "de=-" });
        QTest::newRow("repeated where the other key had it") << QStringList(
            { "en=1", "de=first", "de=second" }) << QString() << QStringList({ "en=1", "fr=-", "de=first" });
        QTest::newRow("first of a repeat removed") << QStringList({ "en=1", "de=first", "de=second" }) << "remove 1"
                                                   << QStringList({ "en=1", "fr=-", "de=second" });
        // The German "y" sits at position 2. After "de 1", the text x at position 1 also becomes
        // German and comes first, and French is left with none.
        QTest::newRow("changed into a repeat")
            << QStringList({ "en=1", "fr=x", "de=y" }) << "de 1" << QStringList({ "en=1", "fr=-", "de=x" });
        QTest::newRow("changed out of a repeat")
            << QStringList({ "en=1", "de=x", "de=y" }) << "fr 1" << QStringList({ "en=1", "fr=x", "de=y" });
    }

    void firstTextOfEachLanguage()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, change);
        QFETCH(QStringList, expected);
        StoreFixture store;
        ManagedObjectContext *context = store.main();
        File *file = File::addFileWithPath(QStringLiteral("Localizable.strings"), context);
        QMap<QString, Language *> languages;
        for (const QString &name : { QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("de") })
            languages.insert(name, Language::addLanguageWithName(name, context));
        // section(u'=', 1) keeps everything after the first '=', so a text may itself contain '='.
        // The part before it picks the language from the map.
        const auto addToken = [&](const QString &name, const QStringList &pairs) {
            Token *token = Token::addTokenWithName(name, file, context);
            for (const QString &pair : pairs)
                LocalizedString::addLocalizedString(
                    pair.section(u'=', 1), token, languages.value(pair.section(u'=', 0, 0)), context);
            return token;
        };
        // Another key first, whose look-ups leave en, fr and de at places 0, 1 and 2.
        Token *other = addToken(QStringLiteral("other"), { "en=a", "fr=b", "de=c" });
        for (Language *language : std::as_const(languages))
            QVERIFY(other->localizedStringForLanguage(language));
        Token *token = addToken(QStringLiteral("key"), texts);
        // Looked up before the change too, so that what the key knew of its texts must
        // follow the change.
        for (Language *language : std::as_const(languages))
            token->localizedStringForLanguage(language);
        if (!change.isEmpty()) {
            // The number after the space indexes the key's texts in the order added, so "remove 1"
            // takes the second pair.
            LocalizedString *text = token->localizedStrings()[change.section(u' ', 1).toInt()];
            if (change.startsWith(u"remove")) {
                text->setToken(nullptr);
                context->deleteObject(text);
            } else {
                text->setLanguage(languages.value(change.section(u' ', 0, 0)));
            }
        }
        // Twice: the first round's look-ups move the places the second round tries first.
        for (int round = 0; round < 2; ++round) {
            QStringList actual;
            for (const QString &name : { QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("de") }) {
                const LocalizedString *text = token->localizedStringForLanguage(languages.value(name));
                // A language with no text is written as "-", matching the data rows.
                actual.append(name + "=" + (text ? text->localizedString() : QStringLiteral("-")));
            }
            QCOMPARE(actual, expected);
        }
    }

    // Each language keeps its own comment of a key, whatever order the languages were
    // made and commented in; a comment for all replaces them, and undo brings them back.
    void commentsPerLanguage_data()
    {
        QTest::addColumn<QStringList>("commentOrder");
        QTest::newRow("order made") << QStringList({ "en", "fr", "de", "ja" });
        QTest::newRow("reverse") << QStringList({ "ja", "de", "fr", "en" });
        QTest::newRow("mixed") << QStringList({ "fr", "ja", "en", "de" });
    }

    void commentsPerLanguage()
    {
        QFETCH(QStringList, commentOrder);
        StoreFixture store;
        ManagedObjectContext *context = store.main();
        File *file = File::addFileWithPath(QStringLiteral("Localizable.strings"), context);
        const QStringList names { "en", "fr", "de", "ja", "it" };
        QMap<QString, Language *> languages;
        for (const QString &name : names)
            languages.insert(name, Language::addLanguageWithName(name, context));
        Token *token = Token::addTokenWithName(QStringLiteral("key"), file, context);
        // The shared comment is set and flushed on its own, so the second undo below returns
        // exactly to it.
        token->setComments(QStringLiteral("shared"));
        context->processPendingChanges();
        for (const QString &name : commentOrder)
            token->setCommentForLanguage(languages.value(name), name + QStringLiteral(" own"));
        // Back to the shared one: the language has no comment of its own any more.
        token->setCommentForLanguage(languages.value(QStringLiteral("fr")), QStringLiteral("shared"));
        // fr gains its own comment again after being cleared, which is why the expected list shows
        // "fr again".
        token->setCommentForLanguage(languages.value(QStringLiteral("fr")), QStringLiteral("fr again"));
        context->processPendingChanges();
        const auto comments = [&] {
            QStringList result;
            for (const QString &name : names)
                result.append(name + u'=' + token->commentForLanguage(languages.value(name)));
            return result;
        };
        // it was never given a comment of its own, so it keeps showing the shared one.
        const QStringList own { "en=en own", "fr=fr again", "de=de own", "ja=ja own", "it=shared" };
        QCOMPARE(comments(), own);

        // A comment for all replaces every language's own comment, including it.
        token->setComments(QStringLiteral("for all"));
        context->processPendingChanges();
        QCOMPARE(comments(), QStringList({ "en=for all", "fr=for all", "de=for all", "ja=for all", "it=for all" }));
        // The first undo takes back only the comment for all. The second takes back every
        // per-language change made before the last flush together, returning all languages to
        // shared.
        context->undoStack()->undo();
        QCOMPARE(comments(), own);
        context->undoStack()->undo();
        QCOMPARE(comments(), QStringList({ "en=shared", "fr=shared", "de=shared", "ja=shared", "it=shared" }));
        // Redo reapplies all the per-language changes as one step.
        context->undoStack()->redo();
        QCOMPARE(comments(), own);
    }

    void singleLocalizedStringInAnImportIsTakenBackWithIt()
    {
        StoreFixture store;
        File *file = File::addFileWithPath(QStringLiteral("Localizable.strings"), store.main());
        Language *de = Language::addLanguageWithName(QStringLiteral("de"), store.main());
        Token *token = Token::addTokenWithName(QStringLiteral("key"), file, store.main());
        store.main()->processPendingChanges();
        {
            // Inside the import, the string created on demand is the import's one inserted object.
            // Once the import object is destroyed at the end of the block, the key is expected to
            // hold no texts again.
            auto import = store.newImportContext();
            token->singleLocalizedStringForLanguage(de)->setLocalizedString(QStringLiteral("neu"));
            QCOMPARE(import->insertedObjects().size(), 1);
        }
        QVERIFY(token->localizedStrings().isEmpty());
    }

    void searchFilter_data()
    {
        // One key, named greeting, has the comment "Shown on start" and the text "say abc".
        // Matching ignores case and looks at the text, the name and the comment. An empty term
        // matches every key.
        QTest::addColumn<QString>("term");
        QTest::addColumn<bool>("visible");
        QTest::newRow("empty term") << "" << true;
        QTest::newRow("translation in other case") << "ABC" << true;
        QTest::newRow("key") << "GREET" << true;
        QTest::newRow("comment") << "shown on" << true;
        QTest::newRow("nowhere") << "xyz" << false;
    }
    void searchFilter()
    {
        QFETCH(QString, term);
        QFETCH(bool, visible);
        StoreFixture store;
        File *file = File::addFileWithPath(QStringLiteral("Localizable.strings"), store.main());
        Token *token = Token::addTokenWithName(QStringLiteral("greeting"), file, store.main());
        token->setComments(QStringLiteral("Shown on start"));
        LocalizedString *string
            = LocalizedString::addLocalizedStringWithLocalizedString(QStringLiteral("say abc"), store.main());
        string->setToken(token);
        // Visibility is first set to the opposite of the expected value, so the check proves the
        // update set it rather than leaving it as it was.
        token->setVisible(!visible);
        token->updateVisibleStateWithSearchTerm(term);
        QCOMPARE(token->visible(), visible);
    }

    void sortIndexes()
    {
        // Type 2 maps to grouped by comment and 1 to manual. Both 0 and an unknown 7 map to
        // alphabetical.
        QCOMPARE(Token::sortIndexWithType(2), Token::groupedByCommentSortIndex());
        QCOMPARE(Token::sortIndexWithType(1), Token::manualSortIndex());
        QCOMPARE(Token::sortIndexWithType(0), Token::alphabeticalSortIndex());
        QCOMPARE(Token::sortIndexWithType(7), Token::alphabeticalSortIndex());
        QStringList keyPaths;
        for (const TokenSortDescriptor &descriptor : Token::groupedByContextSortIndex())
            keyPaths.append(descriptor.keyPath());
        // Grouping by context orders keys by the context's name, then by the key's own name.
        QCOMPARE(keyPaths, (QStringList { "context.name", "name" }));

        StoreFixture store;
        File *file = File::addFileWithPath(QStringLiteral("Localizable.strings"), store.main());
        Token *b = Token::addTokenWithName(QStringLiteral("b"), file, store.main());
        Token *a2 = Token::addTokenWithName(QStringLiteral("a"), file, store.main());
        Token *a3 = Token::addTokenWithName(QStringLiteral("a"), file, store.main());
        b->setComments(QStringLiteral("z"));
        // Alphabetical order breaks the tie between the two "a" keys by index, giving a2 before a3
        // even though a3 was listed first. Manual order is by index: b (1), a2 (2), a3 (3).
        // Grouped by comment puts a2 and a3, which have no comment, before b with comment z.
        QList<Token *> tokens { a3, b, a2 };
        TokenSortDescriptor::sort(tokens, Token::alphabeticalSortIndex());
        QCOMPARE(tokens, (QList<Token *> { a2, a3, b }));
        TokenSortDescriptor::sort(tokens, Token::manualSortIndex());
        QCOMPARE(tokens, (QList<Token *> { b, a2, a3 }));
        TokenSortDescriptor::sort(tokens, Token::groupedByCommentSortIndex());
        QCOMPARE(tokens, (QList<Token *> { a2, a3, b }));
    }

    void absolutePathForLanguage_data()
    {
        // The directory is added as Sub/../App, and the expected paths show it resolved to App. A
        // language folder adds de.lproj, a not-localized language drops the language folder, and a
        // virtual file gives only the directory.
        QTest::addColumn<bool>("notLocalized");
        QTest::addColumn<bool>("virtualFile");
        QTest::addColumn<QString>("path");
        QTest::newRow("language folder") << false << false << "/work/project/App/de.lproj/Localizable.strings";
        QTest::newRow("not localized") << true << false << "/work/project/App/Localizable.strings";
        QTest::newRow("virtual file") << false << true << "/work/project/App";
    }
    void absolutePathForLanguage()
    {
        QFETCH(bool, notLocalized);
        QFETCH(bool, virtualFile);
        QFETCH(QString, path);
        // This root ends with a slash, unlike the one in the next test. Both are expected to yield
        // paths with a single separator.
        StoreFixture store(QStringLiteral("/work/project/"));
        LocalizedDirectory *directory
            = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QStringLiteral("Sub/../App"), store.main());
        File *file = File::addFileWithPath(QStringLiteral("Localizable.strings"), directory, store.main());
        file->setVirtualFile(virtualFile);
        Language *language = Language::addLanguageWithName(QStringLiteral("de"), store.main());
        language->setNotLocalized(notLocalized);
        QCOMPARE(file->absolutePathForLanguage(language), path);
    }

    void localizedDirectoriesAreRelativeToTheProject()
    {
        StoreFixture store(QStringLiteral("/work/project"));
        LocalizedDirectory *directory = LocalizedDirectory::addLocalizedDirectoryWithPath(
            QStringLiteral("/work/project/App/Resources"), store.main());
        QCOMPARE(directory->relativePath(), QStringLiteral("App/Resources"));
        QCOMPARE(directory->path(), QStringLiteral("/work/project/App/Resources"));
        QCOMPARE(LocalizedDirectory::findLocalizedDirectoryWithPath(
                     QStringLiteral("/work/project/App/Resources"), store.main()),
            directory);
        // A path outside the root climbs with "..": /work/other, seen from /work/project, gives
        // ../other.
        QCOMPARE(LocalizedDirectory::relativePathComponentForPath(QStringLiteral("/work/other"), &store),
            QStringLiteral("../other"));
    }
};

QTEST_GUILESS_MAIN(TestProjectModel)
#include "tst_projectmodel.moc"

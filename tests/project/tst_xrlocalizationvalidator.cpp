/*
 * Checks XRLocalizationValidator against small projects built in a StoreFixture's context. Each
 * test first sets user defaults through TestDefaults, then builds languages, files, tokens and
 * texts with ValidatedProject, and only then creates the validator. It runs validateTranslations
 * and inspects two things: the finding lists the validator returns, and the flags it writes back
 * onto tokens and their contexts (message, warning image, missing state). A validator can be run
 * again on the same store to pick up later edits. Findings are QVariantMaps keyed by the
 * validator's key constants, so findingLanguages reduces them to language names for comparison.
 */
#include "model/Context.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/UndoStack.h"
#include "project/XRLocalizationValidator.h"

#include "StoreFixture.h"
#include "TestDefaults.h"

#include <QtTest>

namespace {
// A folder with the languages en, de and fr and files in all three.
struct ValidatedProject
{
    // Makes the App directory and the three languages. The map is keyed by name, so iterating it
    // yields de, en, fr rather than the order they were made in.
    explicit ValidatedProject(ManagedObjectContext *context) : context(context)
    {
        directory = LocalizedDirectory::addLocalizedDirectoryWithRelativePath(QStringLiteral("App"), context);
        for (const QString &name : { QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr") })
            languages.insert(name, Language::addLanguageWithName(name, context));
    }

    // Registers the path under App and attaches every language in the map to it. A file made here
    // therefore expects texts in en, de and fr, unless a test builds its file by hand.
    File *addFile(const QString &path)
    {
        File *file = File::addFileWithPath(path, directory, context);
        for (Language *language : std::as_const(languages))
            file->addLanguage(language);
        return file;
    }

    // Texts as "language=text" pairs; a language may appear twice.
    Token *addToken(File *file, const QString &name, const QStringList &texts, Context *group = nullptr)
    {
        // A null group leaves the token without a context, which is how tokens outside any group
        // are made.
        Token *token = Token::addTokenWithName(name, file, context);
        token->setContext(group);
        for (const QString &pair : texts) {
            // section(u'=', 1) keeps everything after the first '=', so "de=" gives an empty text
            // for de. section(u'=', 0, 0) takes the name before it, and a name not in the map
            // gives a null language.
            auto *text = LocalizedString::addLocalizedStringWithLocalizedString(pair.section(u'=', 1), context);
            text->setToken(token);
            text->setLanguage(languages.value(pair.section(u'=', 0, 0)));
        }
        return token;
    }

    // Every object the helper creates goes into this context, the same one the validator is later
    // built on.
    ManagedObjectContext *context;
    LocalizedDirectory *directory = nullptr;
    QMap<QString, Language *> languages;
};

// Keeps the findings in order and expects each one to carry a Language pointer under LanguageKey.
QStringList findingLanguages(const QVariantList &findings)
{
    QStringList names;
    for (const QVariant &finding : findings)
        names.append(finding.toMap().value(XRLocalizationValidator::LanguageKey).value<Language *>()->name());
    return names;
}
} // namespace

class TestLocalizationValidator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives one token's texts, the two warning defaults, the languages expected to be
    // reported missing and, when one is expected, the token's message. With en as primary
    // language, 'primary language exempt' and 'primary language checked' differ only in
    // warnInPrimary. An empty en text is reported only when that default is on.
    void missingTranslations_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("warnMissing");
        QTest::addColumn<bool>("warnInPrimary");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("message");

        const QStringList enDe { QStringLiteral("en=A"), QStringLiteral("de=B") };
        const QStringList all { QStringLiteral("en=A"), QStringLiteral("de=B"), QStringLiteral("fr=C") };
        QTest::newRow("one language missing") << enDe << true << false << QStringList { QStringLiteral("fr") }
                                              << QStringLiteral("Missing localization in 'French (fr)' translation");
        // With warnMissingTranslations off nothing is reported, even though fr has no text and
        // warnInPrimary is on.
        QTest::newRow("warnings off") << enDe << false << true << QStringList() << QString();
        QTest::newRow("empty text is missing")
            << QStringList { QStringLiteral("en=A"), QStringLiteral("de="), QStringLiteral("fr=C") } << true << false
            << QStringList { QStringLiteral("de") }
            << QStringLiteral("Missing localization in 'German (de)' translation");
        QTest::newRow("primary language exempt")
            << QStringList { QStringLiteral("en="), QStringLiteral("de=B"), QStringLiteral("fr=C") } << true << false
            << QStringList() << QString();
        QTest::newRow("primary language checked")
            << QStringList { QStringLiteral("en="), QStringLiteral("de=B"), QStringLiteral("fr=C") } << true << true
            << QStringList { QStringLiteral("en") }
            << QStringLiteral("Missing localization in 'English (en)' translation");
        QTest::newRow("complete") << all << true << true << QStringList() << QString();
    }

    void missingTranslations()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, warnMissing);
        QFETCH(bool, warnInPrimary);
        QFETCH(QStringList, missing);
        QFETCH(QString, message);

        // defaultImportLanguage makes en the primary language, which the primaryLanguage
        // comparison below confirms.
        TestDefaults defaults({ { QStringLiteral("defaultImportLanguage"), QStringLiteral("en") },
            { QStringLiteral("warnMissingTranslations"), warnMissing },
            { QStringLiteral("warnMissingTranslationsInPrimaryLanguage"), warnInPrimary } });
        StoreFixture store;
        ValidatedProject project(store.main());
        File *file = project.addFile(QStringLiteral("Localizable.strings"));
        Context *group = Context::addContextWithName(QStringLiteral("Group"), file, store.main());
        Token *token = project.addToken(file, QStringLiteral("key"), texts, group);

        auto validator = XRLocalizationValidator::localizationValidatorWithContext(store.main());
        // validateTranslations returns true exactly when no finding is expected. No row has two
        // texts in one language, so the multiple-translation list must stay empty.
        QCOMPARE(validator->validateTranslations(), missing.isEmpty());
        QCOMPARE(validator->primaryLanguage(), project.languages.value(QStringLiteral("en")));
        QCOMPARE(findingLanguages(validator->tokenWithMissingTranslations()), missing);
        QVERIFY(validator->tokenWithMultipleTranslations().isEmpty());
        // Besides the finding list, the validator marks the token itself. It sets the warning
        // image on both the token and its group; a complete token and its group keep an empty
        // image.
        QCOMPARE(token->hasMissingTranslations(), !missing.isEmpty());
        const QString image = missing.isEmpty() ? QString() : XRLocalizationValidator::WarningImageName;
        QCOMPARE(token->warningImage(), image);
        QCOMPARE(group->warningImage(), image);
        if (!message.isEmpty())
            QCOMPARE(token->message(), message);
    }

    // No primary language is set here, and every en text is present, so only de and fr can be
    // reported missing.
    void keyStandingTwiceInAFile()
    {
        TestDefaults defaults({ { QStringLiteral("warnMissingTranslations"), true } });
        StoreFixture store;
        ValidatedProject project(store.main());
        File *file = project.addFile(QStringLiteral("Localizable.strings"));
        Context *group = Context::addContextWithName(QStringLiteral("Group"), file, store.main());
        const QStringList complete { QStringLiteral("en=A"), QStringLiteral("de=B"), QStringLiteral("fr=C") };
        Token *first = project.addToken(file, QStringLiteral("twice"), complete);
        project.addToken(file, QStringLiteral("once"), complete);
        // Missing in fr as well: the duplicate's message wins.
        Token *second = project.addToken(file, QStringLiteral("twice"), { QStringLiteral("en=A") }, group);
        // The same key in another file is no duplicate.
        project.addToken(project.addFile(QStringLiteral("Other.strings")), QStringLiteral("twice"), complete);

        XRLocalizationValidator validator(store.main());
        QVERIFY(!validator.validateTranslations());
        // One finding for the duplicated key, not one per token. Its AffectedTokensKey list holds
        // both tokens in the order they were added, and the 'twice' in Other.strings is not among
        // them.
        QCOMPARE(validator.tokenWithMultipleTranslations().size(), 1);
        const QVariantList affected = validator.tokenWithMultipleTranslations()
                                          .first()
                                          .toMap()
                                          .value(XRLocalizationValidator::AffectedTokensKey)
                                          .toList();
        QCOMPARE(affected.size(), 2);
        QCOMPARE(affected.at(0).value<Token *>(), first);
        QCOMPARE(affected.at(1).value<Token *>(), second);
        for (const Token *token : { first, second }) {
            // The duplicate message names no language and is set on both tokens alike, including
            // the second one, whose de and fr gaps are still listed below.
            QCOMPARE(token->message(), QStringLiteral("Multiple localizations in translation"));
            QCOMPARE(token->warningImage(), XRLocalizationValidator::WarningImageName);
        }
        // The group holds only the second token, so its warning image comes from that token.
        QCOMPARE(group->warningImage(), XRLocalizationValidator::WarningImageName);
        QCOMPARE(findingLanguages(validator.tokenWithMissingTranslations()),
            (QStringList { QStringLiteral("de"), QStringLiteral("fr") }));
    }

    void twoTextsInOneLanguage()
    {
        TestDefaults defaults;
        StoreFixture store;
        ValidatedProject project(store.main());
        File *file = project.addFile(QStringLiteral("Localizable.strings"));
        // en has two non-empty texts; fr has D plus an empty one. Only en is reported, so an empty
        // text does not count as a second translation, and D alone keeps fr from being missing.
        Token *token = project.addToken(file, QStringLiteral("key"),
            { QStringLiteral("en=A"), QStringLiteral("en=B"), QStringLiteral("de=C"), QStringLiteral("fr=D"),
                QStringLiteral("fr=") });

        XRLocalizationValidator validator(store.main());
        QVERIFY(!validator.validateTranslations());
        QCOMPARE(findingLanguages(validator.tokenWithMultipleTranslations()), QStringList { QStringLiteral("en") });
        QCOMPARE(validator.tokenWithMultipleTranslations()
                     .first()
                     .toMap()
                     .value(XRLocalizationValidator::TokenKey)
                     .value<Token *>(),
            token);
        // For two texts in one language the message names that language, unlike the message for a
        // key that stands twice.
        QCOMPARE(token->message(), QStringLiteral("Multiple localizations in 'English (en)' translation"));
        QVERIFY(!token->hasMissingTranslations());
    }

    // Keys tell most of the check from a bit per language; in a project of more languages
    // than bits, a text in a language outside the file that shares a missing language's
    // bit must not count for it.
    void moreLanguagesThanBits()
    {
        TestDefaults defaults({ { QStringLiteral("warnMissingTranslations"), true } });
        StoreFixture store;
        ValidatedProject project(store.main());
        QList<Language *> languages;
        // These 130 languages join en, de and fr. That makes the project's languages outnumber
        // 128, so one of them is numbered exactly 128 above l1; the dereferenced search below
        // relies on that.
        for (int number = 0; number < 130; ++number)
            languages.append(Language::addLanguageWithName(QStringLiteral("l%1").arg(number), store.main()));
        // Built by hand so the file lists only l0 and l1 instead of every project language.
        File *file = File::addFileWithPath(QStringLiteral("Localizable.strings"), project.directory, store.main());
        Language *missing = languages[1];
        file->addLanguage(languages[0]);
        file->addLanguage(missing);
        Token *token = Token::addTokenWithName(QStringLiteral("key"), file, store.main());
        Language *sharingTheBit = *std::find_if(languages.begin(), languages.end(),
            [&](const Language *language) { return language->number() == missing->number() + 128; });
        // l0 gets a text and l1 does not. The second text goes to a language outside the file
        // whose number differs from l1's by 128, so l1 must still be the one reported.
        for (Language *language : { languages[0], sharingTheBit })
            LocalizedString::addLocalizedString(QStringLiteral("text"), token, language, store.main());

        XRLocalizationValidator validator(store.main());
        QVERIFY(!validator.validateTranslations());
        QCOMPARE(findingLanguages(validator.tokenWithMissingTranslations()), QStringList { missing->name() });
        QVERIFY(token->hasMissingTranslations());
    }

    void interfaceFilesAreNotValidated()
    {
        TestDefaults defaults({ { QStringLiteral("warnMissingTranslations"), true } });
        StoreFixture store;
        ValidatedProject project(store.main());
        // Each interface file gets a token with only an en text. A strings file like that would be
        // reported missing in de and fr, yet validation passes with no findings.
        for (const QString &path : { QStringLiteral("Main.xib"), QStringLiteral("Main.storyboard") })
            project.addToken(project.addFile(path), QStringLiteral("key"), { QStringLiteral("en=A") });

        XRLocalizationValidator validator(store.main());
        QVERIFY(validator.validateTranslations());
        QVERIFY(validator.tokenWithMissingTranslations().isEmpty());
    }

    void fixingTheLastTextClearsTheWarnings()
    {
        TestDefaults defaults({ { QStringLiteral("warnMissingTranslations"), true } });
        StoreFixture store;
        ValidatedProject project(store.main());
        File *file = project.addFile(QStringLiteral("Localizable.strings"));
        Context *group = Context::addContextWithName(QStringLiteral("Group"), file, store.main());
        Token *token
            = project.addToken(file, QStringLiteral("key"), { QStringLiteral("en=A"), QStringLiteral("de=B") }, group);
        // This validator is run again after the edit below, so a later run must clear the warnings
        // an earlier run set.
        XRLocalizationValidator validator(store.main());
        QVERIFY(!validator.validateTranslations());
        QCOMPARE(group->warningImage(), XRLocalizationValidator::WarningImageName);

        // Giving the token its fr text completes it in all three languages of the file.
        auto *text = LocalizedString::addLocalizedStringWithLocalizedString(QStringLiteral("C"), store.main());
        text->setToken(token);
        text->setLanguage(project.languages.value(QStringLiteral("fr")));
        QVERIFY(validator.validateTranslations());
        QVERIFY(validator.tokenWithMissingTranslations().isEmpty());
        QVERIFY(token->warningImage().isEmpty());
        QVERIFY(!token->hasMissingTranslations());
        QVERIFY(group->warningImage().isEmpty());
    }

    // An empty text counts as missing however it became or stopped being empty: edited,
    // undone, redone, deleted, or moved to another key.
    void emptyTextsAreMissing_data()
    {
        QTest::addColumn<QString>("german");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("missing");
        // 'german' is de's text at creation, the steps run in order on that text, and 'missing'
        // lists what is still reported for the token. For example, in 'filled, undone' de starts
        // empty, is filled with B, and undo empties it again, so de is missing.
        QTest::newRow("read empty") << "" << QStringList() << QStringList({ "de" });
        QTest::newRow("emptied") << "B" << QStringList({ "empty" }) << QStringList({ "de" });
        QTest::newRow("emptied, undone") << "B" << QStringList({ "empty", "undo" }) << QStringList();
        QTest::newRow("emptied, undone, redone")
            << "B" << QStringList({ "empty", "undo", "redo" }) << QStringList({ "de" });
        QTest::newRow("filled") << "" << QStringList({ "fill" }) << QStringList();
        QTest::newRow("filled, undone") << "" << QStringList({ "fill", "undo" }) << QStringList({ "de" });
        QTest::newRow("empty one deleted") << "" << QStringList({ "delete" }) << QStringList({ "de" });
        // After 'delete' or 'move' the token has no de text at all, so de stays missing until
        // 'add' gives it a new non-empty one.
        QTest::newRow("empty one deleted, then filled anew") << "" << QStringList({ "delete", "add" }) << QStringList();
        QTest::newRow("empty one moved away, then filled anew")
            << "" << QStringList({ "move", "add" }) << QStringList();
    }

    void emptyTextsAreMissing()
    {
        QFETCH(QString, german);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, missing);
        TestDefaults defaults({ { QStringLiteral("warnMissingTranslations"), true } });
        StoreFixture store;
        ValidatedProject project(store.main());
        File *file = project.addFile(QStringLiteral("Localizable.strings"));
        Token *token = project.addToken(
            file, QStringLiteral("key"), { QStringLiteral("en=A"), "de=" + german, QStringLiteral("fr=C") });
        // A second key with no texts, used as the target of 'move'.
        Token *other = project.addToken(file, QStringLiteral("other"), {});
        // Pending changes are processed after setup and after every step, so each step is settled
        // before the next. 'emptied, undone' expects undo to reverse only the emptying.
        store.main()->processPendingChanges();
        Language *de = project.languages.value(QStringLiteral("de"));
        // Fetched once before the steps. 'add' creates a new de text rather than reusing this one.
        LocalizedString *text = token->localizedStringForLanguage(de);
        for (const QString &step : std::as_const(steps)) {
            if (step == u"empty")
                text->setLocalizedString(QString());
            else if (step == u"fill")
                text->setLocalizedString(QStringLiteral("B"));
            else if (step == u"delete")
                store.main()->deleteObject(text);
            else if (step == u"move")
                text->setToken(other);
            else if (step == u"add")
                LocalizedString::addLocalizedString(QStringLiteral("B"), token, de, store.main());
            else if (step == u"undo")
                store.main()->undoStack()->undo();
            else if (step == u"redo")
                store.main()->undoStack()->redo();
            store.main()->processPendingChanges();
        }

        XRLocalizationValidator validator(store.main());
        validator.validateTranslations();
        QVariantList findings = validator.tokenWithMissingTranslations();
        // The 'other' key has no texts at all and is reported missing too, so findings for any
        // token but the checked one are dropped before comparing.
        findings.removeIf([token](const QVariant &finding) {
            return finding.toMap().value(XRLocalizationValidator::TokenKey).value<Token *>() != token;
        });
        QCOMPARE(findingLanguages(findings), missing);
    }
};

QTEST_GUILESS_MAIN(TestLocalizationValidator)
#include "tst_xrlocalizationvalidator.moc"

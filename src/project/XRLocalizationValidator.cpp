#include "project/XRLocalizationValidator.h"

#include "model/Context.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LanguageBits.h"
#include "model/LocalizedString.h"
#include "model/TextLanguagePositions.h"
#include "model/Token.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

const QString XRLocalizationValidator::ClassName = QStringLiteral("XRLocalizationValidator");
const QString XRLocalizationValidator::MissingTranslationsKey
    = QStringLiteral("XRLocalizationValidatorMissingTranslationsKey");
const QString XRLocalizationValidator::MultipleTranslationsKey
    = QStringLiteral("XRLocalizationValidatorMultipleTranslationsKey");
const QString XRLocalizationValidator::AffectedTokensKey = QStringLiteral("XRLocalizationValidatorAffectedTokensKey");
const QString XRLocalizationValidator::LanguageKey = QStringLiteral("XRLocalizationValidatorLanguageKey");
const QString XRLocalizationValidator::TokenKey = QStringLiteral("XRLocalizationValidatorTokenKey");
const QString XRLocalizationValidator::WarningImageName = QStringLiteral("warning.png");

namespace {
// Keys asked for ahead of the one checked: enough to cover a wait for memory.
constexpr qsizetype PrefetchDistance = 8;
const QString WarnMissingTranslationsKey = QStringLiteral("warnMissingTranslations");
const QString WarnMissingInPrimaryKey = QStringLiteral("warnMissingTranslationsInPrimaryLanguage");

QString translated(const char *text)
{
    return QCoreApplication::translate("XRLocalizationValidator", text);
}
} // namespace

std::unique_ptr<XRLocalizationValidator> XRLocalizationValidator::localizationValidatorWithContext(
    ManagedObjectContext *context)
{
    return std::make_unique<XRLocalizationValidator>(context);
}

XRLocalizationValidator::XRLocalizationValidator(ManagedObjectContext *context) : m_context(context)
{ }

bool XRLocalizationValidator::validateTranslations()
{
    QList<Context *> contexts;
    for (ManagedObject *object : XRManagedObject::findAllObjectsWithEntityName(Context::EntityName, m_context))
        contexts.append(static_cast<Context *>(object));
    return validateFiles(File::findAllFilesInContext(m_context), contexts);
}

bool XRLocalizationValidator::validateTranslationsOfFile(File *file)
{
    return validateFiles({ file }, file->contexts());
}

bool XRLocalizationValidator::validateFiles(const QList<File *> &files, const QList<Context *> &contexts)
{
    m_tokenWithMultipleTranslations.clear();
    m_tokenWithMissingTranslations.clear();
    m_primaryLanguage = Language::primaryTranslationLanguageInContext(m_context);

    for (Context *context : contexts)
        context->setWarningImage(QString());
    // Read once per run rather than once per token: a run does not yield to the user.
    const UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const bool warnMissing = defaults.boolForKey(WarnMissingTranslationsKey);
    const bool warnMissingInPrimary = defaults.boolForKey(WarnMissingInPrimaryKey);
    // Texts of .xib and .storyboard files come from ibtool and are not checked.
    for (File *file : files) {
        if (file->fileType() == XRFileTypeStrings)
            validateFile(file, warnMissing, warnMissingInPrimary);
    }
    return m_tokenWithMultipleTranslations.isEmpty() && m_tokenWithMissingTranslations.isEmpty();
}

void XRLocalizationValidator::validateFile(File *file, bool warnMissing, bool warnMissingInPrimary)
{
    const LanguageBits languageBits(file->languages());
    const qsizetype languageCount = file->languages().size();
    TextLanguagePositions textLanguages(file->languages());
    const QList<Token *> &tokens = file->tokens();
    for (qsizetype position = 0; position < tokens.size(); ++position) {
        Token *token = tokens[position];
        // Asked for ahead: the keys of a big project lie beyond the caches, and waiting for
        // each in turn would make the check slower per key the more keys there are.
        if (position + PrefetchDistance < tokens.size())
            Token::prefetchForCheck(tokens[position + PrefetchDistance]);
        // A key with one non-empty text in each language has nothing to report; most keys
        // tell so from their own fields.
        if (token->certainlyHasOneFilledTextIn(languageBits, languageCount)) {
            clearMarks(token);
            continue;
        }
        textLanguages.positionsOf(token);
        if (token->emptyLocalizedStringCount() == 0 && textLanguages.lastCoversEachLanguageOnce())
            clearMarks(token);
        else
            validateToken(token, warnMissing, warnMissingInPrimary);
    }
    // The file knows whether two of its keys share a name; most files have none.
    if (file->hasRepeatedNames())
        markRepeatedNames(file);
}

void XRLocalizationValidator::markRepeatedNames(File *file)
{
    QStringList names;
    QHash<QString, QVariantList> tokensByName;
    for (Token *token : file->tokens()) {
        QVariantList &tokens = tokensByName[token->name()];
        if (tokens.isEmpty())
            names.append(token->name());
        tokens.append(QVariant::fromValue(token));
    }
    // After the per-language checks, so that this message is the one that stands.
    for (const QString &name : std::as_const(names)) {
        const QVariantList &tokens = tokensByName.value(name);
        if (tokens.size() < 2)
            continue;
        for (const QVariant &value : tokens) {
            auto *token = value.value<Token *>();
            token->setMessage(translated("Multiple localizations in translation"));
            token->setWarningImage(WarningImageName);
            if (token->context())
                token->context()->setWarningImage(token->warningImage());
        }
        m_tokenWithMultipleTranslations.append(QVariantMap { { AffectedTokensKey, tokens } });
    }
}

void XRLocalizationValidator::clearMarks(Token *token)
{
    token->setHasMissingTranslations(false);
    // The message stays; it is shown only beside the image. Asked first: most keys have
    // none, and comparing texts costs more.
    if (!token->warningImage().isEmpty())
        token->setWarningImage(QString());
}

bool XRLocalizationValidator::validateToken(Token *token)
{
    const UserDefaults &defaults = UserDefaults::standardUserDefaults();
    return validateToken(
        token, defaults.boolForKey(WarnMissingTranslationsKey), defaults.boolForKey(WarnMissingInPrimaryKey));
}

bool XRLocalizationValidator::validateToken(Token *token, bool warnMissing, bool warnMissingInPrimary)
{
    // Counted by object: a project has one Language per name (every reader and scanner
    // looks a language up by name before it adds one), and pointers hash much faster.
    QHash<const Language *, int> textCounts;
    const QList<const Language *> &languages = token->localizedStringLanguages();
    textCounts.reserve(languages.size());
    // The texts themselves are visited only when some are empty.
    const bool someEmpty = token->emptyLocalizedStringCount() > 0;
    for (qsizetype position = 0; position < languages.size(); ++position) {
        if (languages[position] && (!someEmpty || !token->localizedStrings()[position]->localizedString().isEmpty()))
            ++textCounts[languages[position]];
    }

    token->setHasMissingTranslations(false);
    bool found = false;
    for (Language *language : token->file()->languages()) {
        const int count = textCounts.value(language);
        const auto finding = [&] {
            return QVariantMap { { TokenKey, QVariant::fromValue(token) },
                { LanguageKey, QVariant::fromValue(language) } };
        };
        if (count >= 2) {
            m_tokenWithMultipleTranslations.append(finding());
            token->setMessage(translated("Multiple localizations in '%1' translation").arg(language->longName()));
            found = true;
        } else if (count == 0 && warnMissing && (language != m_primaryLanguage || warnMissingInPrimary)) {
            m_tokenWithMissingTranslations.append(finding());
            token->setHasMissingTranslations(true);
            token->setMessage(translated("Missing localization in '%1' translation").arg(language->longName()));
            found = true;
        }
    }

    if (!found) {
        clearMarks(token);
        return false;
    }
    token->setWarningImage(WarningImageName);
    if (token->context() && token->context()->warningImage().isEmpty())
        token->context()->setWarningImage(token->warningImage());
    return true;
}

#include "project/XRLocalizationValidator.h"

#include "model/Context.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QHash>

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
    m_tokenWithMultipleTranslations.clear();
    m_tokenWithMissingTranslations.clear();
    m_primaryLanguage = Language::primaryTranslationLanguageInContext(m_context);

    for (ManagedObject *object : XRManagedObject::findAllObjectsWithEntityName(Context::EntityName, m_context))
        static_cast<Context *>(object)->setWarningImage(QString());
    // Texts of .xib and .storyboard files come from ibtool and are not checked.
    for (File *file : File::findAllFilesInContext(m_context)) {
        if (file->fileType() == XRFileTypeStrings)
            validateFile(file);
    }
    return m_tokenWithMultipleTranslations.isEmpty() && m_tokenWithMissingTranslations.isEmpty();
}

void XRLocalizationValidator::validateFile(File *file)
{
    QStringList names;
    QHash<QString, QVariantList> tokensByName;
    for (Token *token : file->tokens()) {
        QVariantList &tokens = tokensByName[token->name()];
        if (tokens.isEmpty())
            names.append(token->name());
        tokens.append(QVariant::fromValue(token));
        validateToken(token);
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

bool XRLocalizationValidator::validateToken(Token *token)
{
    QHash<QString, int> textCounts;
    for (const LocalizedString *text : token->localizedStrings()) {
        if (!text->localizedString().isEmpty() && text->language())
            ++textCounts[text->language()->name()];
    }

    token->setHasMissingTranslations(false);
    const UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const bool warnMissing = defaults.boolForKey(QStringLiteral("warnMissingTranslations"));
    const bool warnMissingInPrimary = defaults.boolForKey(QStringLiteral("warnMissingTranslationsInPrimaryLanguage"));

    bool found = false;
    for (Language *language : token->file()->languages()) {
        const int count = textCounts.value(language->name());
        const QVariantMap finding { { TokenKey, QVariant::fromValue(token) },
            { LanguageKey, QVariant::fromValue(language) } };
        if (count >= 2) {
            m_tokenWithMultipleTranslations.append(finding);
            token->setMessage(translated("Multiple localizations in '%1' translation").arg(language->longName()));
            found = true;
        } else if (count == 0 && warnMissing && (language != m_primaryLanguage || warnMissingInPrimary)) {
            m_tokenWithMissingTranslations.append(finding);
            token->setHasMissingTranslations(true);
            token->setMessage(translated("Missing localization in '%1' translation").arg(language->longName()));
            found = true;
        }
    }

    if (!found) {
        // The message stays; it is shown only beside the image.
        token->setWarningImage(QString());
        return false;
    }
    token->setWarningImage(WarningImageName);
    if (token->context() && token->context()->warningImage().isEmpty())
        token->context()->setWarningImage(token->warningImage());
    return true;
}

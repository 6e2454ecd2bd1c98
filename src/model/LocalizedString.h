/*
 * A store entity that holds one unescaped text and points to the Token and Language it belongs to.
 * Its three values go to and from the store through exchangeValue, selected by the Property
 * numbers, and attach/detach are overridden alongside the setters.
 */
#pragma once

#include "platform/ManagedObject.h"

#include <QString>

class Language;
class ManagedObjectContext;
class Token;

// The text of one key in one language (unescaped).
class LocalizedString : public ManagedObject
{
public:
    static const QString EntityName;

    QString entityName() const override { return EntityName; }

    // Sets only the text; the caller sets token and language.
    static LocalizedString *addLocalizedStringWithLocalizedString(
        const QString &localizedString, ManagedObjectContext *context);
    // Takes the token and language as parameters, where the function above takes only the text.
    static LocalizedString *addLocalizedString(
        QString localizedString, Token *token, Language *language, ManagedObjectContext *context);

    const QString &localizedString() const { return m_localizedString; }
    void setLocalizedString(const QString &localizedString);
    Token *token() const { return m_token; }
    void setToken(Token *token);
    Language *language() const { return m_language; }
    void setLanguage(Language *language);

    std::optional<QList<const ManagedObject *>> toOnePartners() const override;

protected:
    void exchangeValue(int property, StoreValue &value) override;
    void attach() override;
    void detach() override;

private:
    // Numbers passed to exchangeValue as `property`; enum class order gives LocalizedString 0,
    // Token 1 and Language 2.
    enum class Property { LocalizedString, Token, Language };

    QString m_localizedString;
    Token *m_token = nullptr;
    Language *m_language = nullptr;
};

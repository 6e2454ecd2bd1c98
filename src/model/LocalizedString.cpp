/*
 * Represents one text of one token in one language. addLocalizedString fills the fields before
 * insertion, and the setters route through the change calls into exchangeValue. exchangeValue
 * swaps the value and tells the owning Token when the text turns empty or non-empty or the
 * language changes. attach and detach add this text to, or remove it from, its token's list.
 */
#include "model/LocalizedString.h"

#include "model/Language.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"

#include <utility>

const QString LocalizedString::EntityName = QStringLiteral("LocalizedString");

LocalizedString *LocalizedString::addLocalizedStringWithLocalizedString(
    const QString &localizedString, ManagedObjectContext *context)
{
    auto *string = context->insertNewObject<LocalizedString>();
    string->setLocalizedString(localizedString);
    return string;
}

LocalizedString *LocalizedString::addLocalizedString(
    QString localizedString, Token *token, Language *language, ManagedObjectContext *context)
{
    // Set directly: before it joins the graph there is nothing to journal or keep in step.
    return context->insertNewObject<LocalizedString>([&](LocalizedString *string) {
        string->m_localizedString = std::move(localizedString);
        string->m_token = token;
        string->m_language = language;
    });
}

void LocalizedString::setLocalizedString(const QString &localizedString)
{
    changeText(int(Property::LocalizedString), m_localizedString, localizedString);
}

void LocalizedString::setToken(Token *token)
{
    changeObject(int(Property::Token), m_token, token);
}

void LocalizedString::setLanguage(Language *language)
{
    changeObject(int(Property::Language), m_language, language);
}

void LocalizedString::exchangeValue(int property, StoreValue &value)
{
    switch (Property(property)) {
    case Property::LocalizedString: {
        // Only a change of emptiness is reported: "a" to "b" reports nothing, while "" to "a"
        // reports false. This lets the token's empty-text count, which FileTranslationCounts
        // reads, follow the change.
        const bool wasEmpty = m_localizedString.isEmpty();
        std::swap(m_localizedString, value.text);
        if (m_token && isAttached() && wasEmpty != m_localizedString.isEmpty())
            m_token->changeEmptinessOfLocalizedString(m_localizedString.isEmpty());
        break;
    }
    case Property::Token: {
        auto *token = static_cast<Token *>(value.object);
        const bool attached = isAttached();
        // Detaching before the switch and attaching after moves this text from the old token's
        // list to the new one's; the old token goes back in value.object.
        if (attached)
            detach();
        value.object = m_token;
        m_token = token;
        if (attached)
            attach();
        break;
    }
    case Property::Language: {
        auto *language = static_cast<Language *>(value.object);
        value.object = m_language;
        m_language = language;
        // The owning token is told only while attached; the old language goes back in
        // value.object.
        if (m_token && isAttached())
            m_token->changeLanguageOfLocalizedString(this, language);
        break;
    }
    }
}

std::optional<QList<const ManagedObject *>> LocalizedString::toOnePartners() const
{
    // The owning token and the language are the two to-one partners; either may be null.
    return QList<const ManagedObject *> { m_token, m_language };
}

void LocalizedString::attach()
{
    if (m_token)
        m_token->appendLocalizedString(this);
}

void LocalizedString::detach()
{
    if (m_token)
        m_token->removeLocalizedString(this);
}

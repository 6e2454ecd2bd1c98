/*
 * Finds, creates and orders the project's languages, and gives English display names for locale
 * identifiers. The primary translation language is chosen from the project's default import
 * setting, with fallbacks to English and then to the first language. Name and flag changes go
 * through changeText/changeNumber into exchangeValue, which swaps the new value in and hands the
 * old one back in value. exchangeValue, attach and detach keep ProjectIndex's name map and the
 * language lists of files and folders in step with this object.
 */
#include "model/Language.h"

#include "model/File.h"
#include "model/LocalizedDirectory.h"
#include "model/LocalizedString.h"
#include "model/ProjectDocumentInterface.h"
#include "model/ProjectIndex.h"
#include "model/ProjectModel.h"
#include "platform/ManagedObjectContext.h"
#include "platform/PersistentStoreCoordinator.h"

#include <QStringList>

#include <algorithm>

const QString Language::EntityName = QStringLiteral("Language");

QList<Language *> Language::findLanguagesInContext(ManagedObjectContext *context)
{
    return fetch<Language>(context, ProjectModel::FindAllLanguages, {});
}

Language *Language::findLanguageWithName(const QString &name, ManagedObjectContext *context)
{
    const QList<Language *> languages
        = fetch<Language>(context, ProjectModel::FindLanguageWithName, { { QStringLiteral("NAME"), name } }, 1);
    // The fetch is limited to one result, so this is that match, or nullptr when nothing has the
    // name.
    return languages.isEmpty() ? nullptr : languages.last();
}

Language *Language::findLanguageWithCodeOrName(const QString &codeOrName, ManagedObjectContext *context)
{
    if (Language *language = findLanguageWithName(codeOrName, context))
        return language;
    // QLocale names languages in English only; that stands in for the user's locale.
    const QString displayName = displayNameForLocaleIdentifier(codeOrName);
    return displayName.isEmpty() ? nullptr : findLanguageWithName(displayName, context);
}

Language *Language::addLanguageWithName(const QString &name, ManagedObjectContext *context)
{
    auto *language = context->insertNewObject<Language>();
    language->setName(name);
    // New languages start with a visible column.
    language->setLanguageVisible(true);
    return language;
}

Language *Language::findOrAddLanguageWithName(const QString &name, ManagedObjectContext *context)
{
    Language *language = findLanguageWithName(name, context);
    return language ? language : addLanguageWithName(name, context);
}

Language *Language::primaryTranslationLanguageInContext(ManagedObjectContext *context)
{
    const QString setting
        = ProjectDocumentInterface::projectOptionsOf(context->persistentStoreCoordinator()).defaultImportLanguage;
    // With no setting there is no primary language, even when languages exist; the fallbacks below
    // are skipped.
    if (setting.isEmpty())
        return nullptr;
    if (Language *language = findLanguageWithCodeOrName(setting, context))
        return language;
    // Next the setting's display name is tried, as a name or a code in turn.
    const QString displayName = displayNameForLocaleIdentifier(setting);
    if (!displayName.isEmpty()) {
        if (Language *language = findLanguageWithCodeOrName(displayName, context))
            return language;
    }
    // Then the plain English names, and finally the first language findLanguagesInContext returns.
    for (const QString &name : { QStringLiteral("English"), QStringLiteral("en") }) {
        if (Language *language = findLanguageWithName(name, context))
            return language;
    }
    const QList<Language *> languages = findLanguagesInContext(context);
    return languages.isEmpty() ? nullptr : languages.first();
}

QList<Language *> Language::sortedPrimaryFirst(QList<Language *> languages, ManagedObjectContext *context)
{
    // The sort is stable, so languages with equal names keep their input order. removeOne fails
    // when there is no primary or it is not in the list, and the list then stays sorted by name.
    std::stable_sort(
        languages.begin(), languages.end(), [](const Language *a, const Language *b) { return a->name() < b->name(); });
    if (Language *primary = primaryTranslationLanguageInContext(context); languages.removeOne(primary))
        languages.prepend(primary);
    return languages;
}

void Language::reorderLanguagesInContext(
    ManagedObjectContext *context, const QString &developmentLanguageName, const QStringList &projectOrder)
{
    Language *development
        = developmentLanguageName.isEmpty() ? nullptr : findLanguageWithCodeOrName(developmentLanguageName, context);
    if (!development)
        development = primaryTranslationLanguageInContext(context);
    // The development language ranks first even when it is Base. For example, with projectOrder
    // {"fr","de"} and development "en", the ranks are en -2, Base -1, fr 0, de 1, and an unlisted
    // "ja" gets 2. Equal ranks fall back to name order.
    const auto rank = [&](const Language *language) {
        if (language == development)
            return qsizetype(-2);
        if (language->isBase())
            return qsizetype(-1);
        const qsizetype listed = projectOrder.indexOf(language->name());
        return listed >= 0 ? listed : projectOrder.size();
    };
    QList<Language *> languages = castList<Language>(findAllObjectsWithEntityName(EntityName, context));
    std::sort(languages.begin(), languages.end(), [&](const Language *a, const Language *b) {
        const qsizetype rankA = rank(a);
        const qsizetype rankB = rank(b);
        return rankA != rankB ? rankA < rankB : a->name() < b->name();
    });
    // The indices are dense, from 0 to count-1, over every language including hidden ones.
    for (qsizetype position = 0; position < languages.size(); ++position)
        languages[position]->setLanguageSortIndex(position);
}

QList<Language *> Language::findLanguagesInColumnOrder(ManagedObjectContext *context)
{
    QList<Language *> languages = findLanguagesInContext(context);
    // The sort is stable, so languages with equal sort indices keep the order
    // findLanguagesInContext gives.
    std::stable_sort(languages.begin(), languages.end(), [](const Language *left, const Language *right) {
        return left->languageSortIndex() < right->languageSortIndex();
    });
    return languages;
}

QString Language::displayNameForLocaleIdentifier(const QString &identifier)
{
    // Turning '-' into '_' lets "pt-BR" and "pt_BR" both split into "pt" and "BR".
    const QStringList parts = QString(identifier).replace(QLatin1Char('-'), QLatin1Char('_')).split(QLatin1Char('_'));
    const QLocale::Language language = QLocale::codeToLanguage(parts.first());
    // A first part that is not a language code, such as "German", gives an empty name.
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return {};
    QStringList qualifiers;
    for (qsizetype position = 1; position < parts.size(); ++position) {
        const QString &part = parts[position];
        // A four-letter part is read as a script and any other as a territory. One unknown part
        // empties the whole result rather than dropping that part.
        const QLocale::Script script = part.size() == 4 ? QLocale::codeToScript(part) : QLocale::AnyScript;
        const QLocale::Territory territory = part.size() != 4 ? QLocale::codeToTerritory(part) : QLocale::AnyTerritory;
        if (script != QLocale::AnyScript)
            qualifiers.append(QLocale::scriptToString(script));
        else if (territory != QLocale::AnyTerritory)
            qualifiers.append(QLocale::territoryToString(territory));
        else
            return {};
    }
    const QString name = QLocale::languageToString(language);
    return qualifiers.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, qualifiers.join(QStringLiteral(", ")));
}

void Language::setName(const QString &name)
{
    changeText(int(Property::Name), m_name, name);
}

void Language::setNotLocalized(bool notLocalized)
{
    changeNumber(int(Property::NotLocalized), m_notLocalized, notLocalized);
}

QString Language::longName() const
{
    const QString displayName = displayNameForLocaleIdentifier(m_name);
    // For example, "de" gives "German" (6 > 2 characters), so the result is "German (de)".
    // "German" has no display name, so it is returned as it is.
    if (displayName.size() > m_name.size())
        return QStringLiteral("%1 (%2)").arg(displayName, m_name);
    return m_name;
}

QString Language::languageCode() const
{
    static const QHash<QString, QString> codes = {
        { QStringLiteral("German"), QStringLiteral("de") },
        { QStringLiteral("English"), QStringLiteral("en") },
        { QStringLiteral("French"), QStringLiteral("fr") },
    };
    // A name that is not in the table is returned unchanged.
    return codes.value(m_name, m_name);
}

void Language::exchangeValue(int property, StoreValue &value)
{
    switch (Property(property)) {
    case Property::Name: {
        // Only an attached object is in the index. It is removed under the old name and inserted
        // under the new one, and the old name goes back to the caller in value.text.
        ProjectIndex *index = isAttached() ? ProjectIndex::of(persistentStoreCoordinator()) : nullptr;
        if (index)
            index->languagesByName.remove(m_name, this);
        std::swap(m_name, value.text);
        if (index)
            index->languagesByName.insert(m_name, this);
        break;
    }
    case Property::NotLocalized: {
        const bool old = m_notLocalized;
        m_notLocalized = value.number != 0;
        // The previous flag goes back in value.number, so applying the same exchange again
        // restores it.
        value.number = old;
        break;
    }
    }
}

void Language::attach()
{
    if (ProjectIndex *index = ProjectIndex::of(persistentStoreCoordinator())) {
        index->languagesByName.insert(m_name, this);
        // The number is taken from the index's counter only once. Re-attaching keeps it, so
        // per-language tables indexed by it stay valid.
        if (m_number < 0)
            m_number = index->languageCount++;
    }
    for (File *file : std::as_const(m_files)) {
        // The contains check keeps the inverse lists free of duplicates when the file already
        // lists this language.
        if (!file->m_languages.contains(this))
            file->m_languages.append(this);
    }
    for (LocalizedDirectory *directory : std::as_const(m_localizedDirectories)) {
        if (!directory->m_languages.contains(this))
            directory->m_languages.append(this);
    }
}

void Language::detach()
{
    if (ProjectIndex *index = ProjectIndex::of(persistentStoreCoordinator()))
        index->languagesByName.remove(m_name, this);
    // Only the other sides are cleared; m_files and m_localizedDirectories stay, so attach() can
    // restore them.
    for (File *file : std::as_const(m_files))
        removeFromToMany(file->m_languages, this);
    for (LocalizedDirectory *directory : std::as_const(m_localizedDirectories))
        removeFromToMany(directory->m_languages, this);
}

void Language::prepareForDeletion(ManagedObjectContext *context)
{
    // No inverse list on the language (it would cost a pointer per text); deleting a
    // language is rare enough to look its texts up.
    const QList<ManagedObject *> strings
        = persistentStoreCoordinator()->attachedObjectsOfEntity(LocalizedString::EntityName);
    // Deletes every attached text whose language is this one. The list is a local copy taken
    // before any deletion, so deleting does not disturb the loop.
    for (auto object = strings.rbegin(); object != strings.rend(); ++object) {
        if (static_cast<LocalizedString *>(*object)->language() == this)
            context->deleteObject(*object);
    }
}

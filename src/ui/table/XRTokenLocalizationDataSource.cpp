/*
 * Maps language names to Language objects, filled in one pass when the columns are built and
 * topped up from the store on a miss.
 */
#include "ui/table/XRTokenLocalizationDataSource.h"

#include "model/Language.h"

#include <QDebug>

void XRTokenLocalizationDataSource::rebuildLanguageCacheWithLanguages(const QList<Language *> &languages)
{
    // Cleared first, so only the given languages are cached until misses add more.
    m_languageCache.clear();
    for (Language *language : languages)
        m_languageCache.insert(language->name(), language);
}

Language *XRTokenLocalizationDataSource::cachedLanguageWithName(const QString &name) const
{
    if (Language *language = m_languageCache.value(name))
        return language;
    qInfo().noquote() << QStringLiteral("cache miss: %1").arg(name);
    Language *language = Language::findLanguageWithName(name, context());
    if (language)
        m_languageCache.insert(name, language);
    return language;
}

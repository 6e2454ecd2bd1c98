#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>

class Language;
class ManagedObjectContext;

// Base of the table models that show tokens with one column per language: finds a
// column's Language by name through a cache filled when the columns are built.
class XRTokenLocalizationDataSource : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void rebuildLanguageCacheWithLanguages(const QList<Language *> &languages);
    // From the cache, else from the store (and then cached); nullptr for a name the
    // store does not know.
    Language *cachedLanguageWithName(const QString &name) const;

    virtual ManagedObjectContext *context() const = 0;

private:
    mutable QHash<QString, Language *> m_languageCache;
};

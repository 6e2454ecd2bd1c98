#pragma once

#include "model/XRManagedObject.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <atomic>

class File;
class LocalizedDirectory;
class ManagedObjectContext;

// One language of the project: a language folder's name without ".lproj".
class Language : public XRManagedObject
{
public:
    static const QString EntityName;

    QString entityName() const override { return EntityName; }

    // Every language, in creation order.
    static QList<Language *> findLanguagesInContext(ManagedObjectContext *context);
    static Language *findLanguageWithName(const QString &name, ManagedObjectContext *context);
    // By name, else by the name's display name in the user's locale.
    static Language *findLanguageWithCodeOrName(const QString &codeOrName, ManagedObjectContext *context);
    static Language *addLanguageWithName(const QString &name, ManagedObjectContext *context);
    static Language *findOrAddLanguageWithName(const QString &name, ManagedObjectContext *context);
    // The source of translations: the "defaultImportLanguage" setting with fallbacks.
    static Language *primaryTranslationLanguageInContext(ManagedObjectContext *context);
    // The languages by name, the primary translation language first.
    static QList<Language *> sortedPrimaryFirst(QList<Language *> languages, ManagedObjectContext *context);
    // Sets languageSortIndex in the columns' first order: the development language (the
    // one named, else the primary translation language), Base, the languages the project
    // lists in its order, then the others by name.
    static void reorderLanguagesInContext(ManagedObjectContext *context, const QString &developmentLanguageName = {},
        const QStringList &projectOrder = {});
    // Every language in the order of the table's columns (languageSortIndex, then creation).
    static QList<Language *> findLanguagesInColumnOrder(ManagedObjectContext *context);

    // The display name of a locale identifier such as "de" or "pt_BR" in English
    // ("German", "Portuguese (Brazil)"); empty for identifiers QLocale does not know
    // (such as "German").
    static QString displayNameForLocaleIdentifier(const QString &identifier);

    const QString &name() const { return m_name; }
    void setName(const QString &name);
    bool notLocalized() const { return m_notLocalized; }
    // The folder of an interface file's base texts (Base.lproj), which no one translates into.
    bool isBase() const { return m_name == QLatin1StringView("Base"); }
    void setNotLocalized(bool notLocalized);

    // Maintained from the other side (File::addLanguage, LocalizedDirectory::addLanguage).
    const QList<File *> &files() const { return m_files; }
    const QList<LocalizedDirectory *> &localizedDirectories() const { return m_localizedDirectories; }

    // The language's column: display state, announced with the context's next
    // objectsDidChange() (displayChanged), never undone or saved.
    bool languageVisible() const { return m_languageVisible; }
    void setLanguageVisible(bool visible) { setDisplayField(m_languageVisible, visible); }
    qint64 languageSortIndex() const { return m_languageSortIndex; }
    void setLanguageSortIndex(qint64 index) { setDisplayField(m_languageSortIndex, index); }

    // The language's number in its store: 0, 1, 2 ... in the order the languages joined
    // it, kept for good; other objects index their per-language tables by it. -1 until
    // the language is first inserted.
    qsizetype number() const { return m_number; }

    // "German (de)" for "de"; the name itself when the display name is not longer.
    QString longName() const;
    // "de" for the old-style "German" (also English, French); else the name.
    QString languageCode() const;

protected:
    void exchangeValue(int property, StoreValue &value) override;
    void attach() override;
    void detach() override;
    void prepareForDeletion(ManagedObjectContext *context) override;

private:
    friend class File;
    friend class LocalizedDirectory;
    friend class Token;
    enum class Property { Name, NotLocalized };

    // Where this language's text stood among the texts of the last key that had one:
    // keys mostly hold their texts in one order, so Token's look-up tries there first.
    mutable std::atomic<qsizetype> m_textPositionHint { 0 };

    qsizetype m_number = -1;
    QString m_name;
    bool m_notLocalized = false;
    bool m_languageVisible = true;
    qint64 m_languageSortIndex = 0;
    QList<File *> m_files;
    QList<LocalizedDirectory *> m_localizedDirectories;
};

#pragma once

#include "app/DerevireduvuZurevaDocument.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"

// Finds and edits the texts of an open document by file path, key and language name.
class DocumentTexts
{
public:
    explicit DocumentTexts(const DerevireduvuZurevaDocument &document) : m_context(document.managedObjectContext()) { }

    File *file(const QString &path) const { return File::findFileWithPath(path, m_context); }
    Language *language(const QString &name) const { return Language::findLanguageWithName(name, m_context); }
    LocalizedString *text(const QString &filePath, const QString &key, const QString &languageName) const
    {
        Token *token = Token::findTokenWithName(key, file(filePath), m_context);
        return token ? token->localizedStringForLanguage(language(languageName)) : nullptr;
    }
    // The text's value; "<none>" when there is no such text.
    QString value(const QString &filePath, const QString &key, const QString &languageName) const
    {
        const LocalizedString *found = text(filePath, key, languageName);
        return found ? found->localizedString() : QStringLiteral("<none>");
    }
    // Each entry the store holds for the file in the language, "key\tvalue\tcomment", sorted.
    QStringList entries(const QString &filePath, const QString &languageName) const
    {
        return entries(file(filePath), language(languageName));
    }
    // The same for every File and language, under "path in path on disk (language)".
    QMap<QString, QStringList> allEntries() const
    {
        QMap<QString, QStringList> all;
        for (const File *each : File::findAllFilesInContext(m_context)) {
            for (const Language *language : each->languages())
                all.insert(QStringLiteral("%1 in %2 (%3)")
                               .arg(each->path(), each->relativePathForLanguage(language), language->name()),
                    entries(each, language));
        }
        return all;
    }
    // One edit of the user's: one change of the main context.
    void edit(const QString &filePath, const QString &key, const QString &languageName, const QString &value) const
    {
        text(filePath, key, languageName)->setLocalizedString(value);
        m_context->processPendingChanges();
    }
    QStringList markedFiles() const
    {
        QStringList marked;
        for (const File *each : File::findAllFilesInContext(m_context)) {
            if (each->hasUnsavedChanges())
                marked.append(each->path());
        }
        return marked;
    }

private:
    static QStringList entries(const File *file, const Language *language)
    {
        QStringList entries;
        for (const Token *token : file->tokens()) {
            if (const LocalizedString *text = token->localizedStringForLanguage(language))
                entries.append(
                    token->name() + u'\t' + text->localizedString() + u'\t' + token->commentForLanguage(language));
        }
        entries.sort();
        return entries;
    }

    ManagedObjectContext *m_context;
};

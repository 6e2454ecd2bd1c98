#pragma once

#include "model/LanguageBits.h"
#include "model/TokenSortDescriptor.h"
#include "model/XRManagedObject.h"
#include "platform/MemoryHint.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class CaseInsensitiveMatcher;
class Context;
class File;
class Language;
class LocalizedString;
class ManagedObjectContext;

// One key of one file, with its texts in the project's languages.
class Token : public XRManagedObject
{
public:
    static const QString EntityName;

    QString entityName() const override { return EntityName; }

    static Token *addTokenWithName(const QString &name, File *file, ManagedObjectContext *context);
    static QList<Token *> findTokensWithName(const QString &name, File *file, ManagedObjectContext *context);
    static Token *findTokenWithName(const QString &name, File *file, ManagedObjectContext *context);

    // 2: groupedByCommentSortIndex, 1: manualSortIndex, else alphabeticalSortIndex.
    static QList<TokenSortDescriptor> sortIndexWithType(qint64 type);
    static QList<TokenSortDescriptor> groupedByCommentSortIndex();
    static QList<TokenSortDescriptor> groupedByContextSortIndex();
    static QList<TokenSortDescriptor> alphabeticalSortIndex();
    static QList<TokenSortDescriptor> manualSortIndex();

    const QString &name() const { return m_name; }
    void setName(const QString &name);
    const QString &comments() const { return m_comments; }
    void setComments(const QString &comments);
    qint32 index() const { return m_index; }
    void setIndex(qint32 index);
    File *file() const { return m_file; }
    void setFile(File *file);
    Context *context() const { return m_context; }
    void setContext(Context *context);
    // Maintained from the LocalizedString side (LocalizedString::setToken); in order of
    // arrival.
    const QList<LocalizedString *> &localizedStrings() const { return m_localizedStrings; }
    // The language of each of localizedStrings(), index for index.
    const QList<const Language *> &localizedStringLanguages() const { return m_stringLanguages; }
    // How many of localizedStrings() are empty: with none, a check of every language's
    // texts needs only the languages, not the texts themselves.
    qsizetype emptyLocalizedStringCount() const { return m_emptyStringCount; }
    // Whether the key has exactly one text, not empty, in each of the languages (a file's,
    // `languageCount` of them) and none in another, as far as the key's own fields tell:
    // a check of a whole project that touches neither texts nor lists. False where only
    // the texts can tell.
    bool certainlyHasOneFilledTextIn(const LanguageBits &languages, qsizetype languageCount) const
    {
        return m_emptyStringCount == 0 && m_localizedStrings.size() == languageCount
            && m_textLanguages.certainlyEquals(languages);
    }
    // Asks the memory for the fields that check reads and clearing its marks writes.
    static void prefetchForCheck(const Token *token)
    {
        MemoryHint::prefetch(&token->m_textLanguages);
        MemoryHint::prefetch(&token->m_hasMissingTranslations);
    }

    // Asks the memory for what a reader adding the key's text and comment in the
    // language writes and compares: the ends of its lists, its name and comment.
    void prefetchForReading(const Language *language) const;
    // The first text whose language is that very object, or nullptr.
    LocalizedString *localizedStringForLanguage(const Language *language) const;
    // All of them (empty when none).
    QList<LocalizedString *> localizedStringsForLanguage(const Language *language) const;
    // Keeps the first text of the language and deletes the others, or makes an empty
    // one when there is none; writers of edited values use it.
    LocalizedString *singleLocalizedStringForLanguage(Language *language);
    // Visible when the term is empty or occurs, ignoring case, in the name, the
    // comments or any text; assigns `visible` only when it changes.
    void updateVisibleStateWithSearchTerm(const QString &term);
    // The same with a prepared term, for searching many tokens.
    void updateVisibleStateWithMatcher(const CaseInsensitiveMatcher &matcher);

    // The name as the XLIFF document on disk holds it: remembered after reading and
    // saving, so that its writer finds a renamed key. A key added since has none.
    bool hasSavedState() const { return m_hasSavedState; }
    const QString &savedName() const { return m_seldom && m_seldom->savedName ? *m_seldom->savedName : m_name; }
    void rememberSavedState();

    // The comment of the key in one language's file: comments() unless that file's own
    // comment differs (kept as read). A user's comments edit sets it for every language,
    // and undoing the edit gives each language its own comment back.
    const QString &commentForLanguage(const Language *language) const;
    // For readers: the comment the language's file holds for the key.
    void setCommentForLanguage(const Language *language, QString comment);

    // Display state set by validation and search: a change is announced with the
    // context's next objectsDidChange() (displayChanged), never undone or saved.
    const QString &warningImage() const { return m_seldom ? m_seldom->warningImage : noText(); }
    void setWarningImage(const QString &imageName);
    const QString &message() const { return m_seldom ? m_seldom->message : noText(); }
    void setMessage(const QString &message);
    bool hasMissingTranslations() const { return m_hasMissingTranslations; }
    void setHasMissingTranslations(bool missing) { setDisplayField(m_hasMissingTranslations, missing); }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { setDisplayField(m_visible, visible); }

    std::optional<QList<const ManagedObject *>> toOnePartners() const override;

protected:
    void exchangeValue(int property, StoreValue &value) override;
    void attach() override;
    void detach() override;
    void prepareForDeletion(ManagedObjectContext *context) override;

private:
    friend class LocalizedString;
    enum class Property { Name, Comments, Index, File, Context, LanguageComment };

    void joinFile();
    void leaveFile();
    // Kept in step by LocalizedString while it is attached.
    void appendLocalizedString(LocalizedString *string);
    void removeLocalizedString(const LocalizedString *string);
    void changeLanguageOfLocalizedString(const LocalizedString *string, const Language *language);
    void exchangeLanguageComment(StoreValue &value);
    void changeEmptinessOfLocalizedString(bool empty) { m_emptyStringCount += empty ? 1 : -1; }
    // Whether a language has two of the texts; worked out when asked after a change.
    bool hasRepeatedLanguages() const;
    void recountTextLanguages();

    enum class LanguageRepeats : quint8 { Unknown, None, Some };

    // What a check of every key (validation) reads, together at the front.
    // The languages of the texts: a reader asks of each key in each language whether it
    // has the language's text before it adds one, and most keys have none yet.
    LanguageBits m_textLanguages;
    qsizetype m_emptyStringCount = 0;
    QList<LocalizedString *> m_localizedStrings;
    // The small fields side by side, leaving no holes: a large file has a million keys.
    bool m_hasMissingTranslations = false;
    bool m_visible = true;
    bool m_hasSavedState = false;
    mutable LanguageRepeats m_languageRepeats = LanguageRepeats::None;
    qint32 m_index = 0;

    QString m_name;
    QString m_comments;
    File *m_file = nullptr;
    Context *m_context = nullptr;
    struct LanguageComment
    {
        const Language *language = nullptr;
        QString comment;
    };
    // What most keys never have, out of line so that it costs them one pointer: a large
    // file has a million keys. Made when first set.
    struct Seldom
    {
        QString warningImage;
        QString message;
        // The comments of the languages whose file holds another one than m_comments, at
        // the language's number(): a project whose languages each comment a key in their
        // own words has one for each language, found without a search. No language marks
        // a place without a comment.
        QList<LanguageComment> languageComments;
        // The saved name once the name changed since it was saved; until then it is the name.
        std::optional<QString> savedName;
    };
    std::unique_ptr<Seldom> m_seldom;
    Seldom &seldom();
    static const QString &noText();
    // The language's own comment, or nullptr.
    const LanguageComment *ownComment(const Language *language) const;
    // The languages of the store, each of which may give the key a comment of its own.
    qsizetype languageCount() const;
    // The language of each text, index for index: the per-key look-ups of the readers
    // and writers scan this compact array instead of visiting every text.
    QList<const Language *> m_stringLanguages;
};

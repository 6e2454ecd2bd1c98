/*
 * Holds one key's store-backed fields and keeps the objects around it in step with them. Setters
 * hand the new value to changeText, changeNumber, changeObject or changeValue, and the store calls
 * back exchangeValue, which swaps the value in and returns the old one in the same StoreValue.
 * While the key is attached, exchangeValue, attach and detach also update the file's and context's
 * token lists and the file's name index. LocalizedString drives the text list through append,
 * remove and changeLanguage, which keep the parallel language list, the language bits, the empty
 * count and the repeat cache consistent. Rarely set data lives in Seldom, made on first need.
 */
#include "model/Token.h"

#include "model/Context.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/ProjectIndex.h"
#include "model/ProjectModel.h"
#include "platform/CaseInsensitiveMatcher.h"
#include "platform/ManagedObjectContext.h"
#include "platform/MemoryHint.h"

#include <QVarLengthArray>

#include <algorithm>
#include <utility>

const QString Token::EntityName = QStringLiteral("Token");

Token *Token::addTokenWithName(const QString &name, File *file, ManagedObjectContext *context)
{
    return context->insertNewObject<Token>([&](Token *token) {
        token->setName(name);
        // Counted with the token itself, which is the file's last one from here on.
        token->setIndex(file ? qint32(file->tokens().size()) + 1 : 0);
        token->setFile(file);
    });
}

QList<Token *> Token::findTokensWithName(const QString &name, File *file, ManagedObjectContext *context)
{
    return fetch<Token>(context, ProjectModel::FindTokenWithNameAndFile,
        { { QStringLiteral("NAME"), name }, { QStringLiteral("FILE"), QVariant::fromValue(file) } });
}

Token *Token::findTokenWithName(const QString &name, File *file, ManagedObjectContext *context)
{
    const QList<Token *> tokens = findTokensWithName(name, file, context);
    // With several keys of that name in the file, the last one fetched is returned; with none,
    // nullptr.
    return tokens.isEmpty() ? nullptr : tokens.last();
}

QList<TokenSortDescriptor> Token::sortIndexWithType(qint64 type)
{
    if (type == 2)
        return groupedByCommentSortIndex();
    if (type == 1)
        return manualSortIndex();
    return alphabeticalSortIndex();
}

QList<TokenSortDescriptor> Token::groupedByCommentSortIndex()
{
    // Keys with equal comments are ordered by name; in the alphabetical order, equal names fall
    // back to the key's index in its file.
    return { TokenSortDescriptor(TokenSortDescriptor::Key::Comments),
        TokenSortDescriptor(TokenSortDescriptor::Key::Name) };
}

QList<TokenSortDescriptor> Token::groupedByContextSortIndex()
{
    return { TokenSortDescriptor(TokenSortDescriptor::Key::ContextName),
        TokenSortDescriptor(TokenSortDescriptor::Key::Name) };
}

QList<TokenSortDescriptor> Token::alphabeticalSortIndex()
{
    return { TokenSortDescriptor(TokenSortDescriptor::Key::Name),
        TokenSortDescriptor(TokenSortDescriptor::Key::Index) };
}

QList<TokenSortDescriptor> Token::manualSortIndex()
{
    return { TokenSortDescriptor(TokenSortDescriptor::Key::Index) };
}

void Token::setName(const QString &name)
{
    // The store calls exchangeValue, which moves the key in the file's name index from the old
    // name to the new one.
    changeText(int(Property::Name), m_name, name);
}

void Token::setComments(const QString &comments)
{
    // QString() and QString("") compare equal, so nullness is compared too: replacing a null
    // comment with an empty one still counts as a change.
    if (comments == m_comments && comments.isNull() == m_comments.isNull())
        return;
    // The new comment is every language's; the journal keeps the old ones for undo.
    // Taking the last one out drops the places behind the last comment left.
    while (m_seldom && !m_seldom->languageComments.isEmpty()) {
        StoreValue value;
        value.object = const_cast<Language *>(m_seldom->languageComments.last().language);
        changeValue(int(Property::LanguageComment), value);
    }
    changeText(int(Property::Comments), m_comments, comments);
}

void Token::rememberSavedState()
{
    // Dropping savedName makes savedName() fall back to the current name. m_hasSavedState lets the
    // next rename keep the old name first.
    if (m_seldom)
        m_seldom->savedName.reset();
    m_hasSavedState = true;
}

Token::Seldom &Token::seldom()
{
    // Created on first use, so keys that never set a rare field keep a null pointer.
    if (!m_seldom)
        m_seldom = std::make_unique<Seldom>();
    return *m_seldom;
}

const QString &Token::noText()
{
    // A static empty string lets the getters return a reference even when there is no Seldom.
    static const QString none;
    return none;
}

void Token::setWarningImage(const QString &imageName)
{
    // Setting an empty value on a key without Seldom would only allocate one to store nothing.
    // Once Seldom exists, clearing the value goes through so the old text is removed.
    if (m_seldom || !imageName.isEmpty())
        setDisplayField(seldom().warningImage, imageName);
}

void Token::setMessage(const QString &message)
{
    if (m_seldom || !message.isEmpty())
        setDisplayField(seldom().message, message);
}

const Token::LanguageComment *Token::ownComment(const Language *language) const
{
    // A language's number is its place in languageComments; a null language gives -1. An entry
    // whose language is null is a hole, not a comment.
    const qsizetype place = language ? language->number() : -1;
    if (!m_seldom || place < 0 || place >= m_seldom->languageComments.size()
        || !m_seldom->languageComments[place].language)
        return nullptr;
    return &m_seldom->languageComments[place];
}

const QString &Token::commentForLanguage(const Language *language) const
{
    const LanguageComment *own = ownComment(language);
    return own ? own->comment : m_comments;
}

void Token::setCommentForLanguage(const Language *language, QString comment)
{
    // A language outside any store has no place for a comment of its own.
    if (!language || language->number() < 0)
        return;
    // Without an own comment, a text equal to the key's comment needs nothing. With one, only an
    // unchanged text needs nothing. value.number says whether to store an own comment (true) or
    // remove it (false). Example: comments "A", own "B" for de; the reader sets "A", so the own
    // entry is removed and de falls back to "A".
    const LanguageComment *own = ownComment(language);
    // Compared once where the language has no comment of its own: readers set one for
    // each language of a file whose keys each language comments in its own words.
    const bool differsFromKey = comment != m_comments;
    if (own ? own->comment == comment : !differsFromKey)
        return;
    StoreValue value;
    value.object = const_cast<Language *>(language);
    value.number = differsFromKey;
    value.text = std::move(comment);
    changeValue(int(Property::LanguageComment), value);
}

void Token::exchangeLanguageComment(StoreValue &value)
{
    // value carries the language, a flag saying whether to keep an own comment, and its text. The
    // previous flag and text are returned in it, so exchanging the returned value again restores
    // the earlier state.
    const auto *language = static_cast<const Language *>(value.object);
    const qsizetype place = language->number();
    const bool had = ownComment(language) != nullptr;
    // The list is reached, and Seldom made, only when there is an entry to clear or one to store.
    QList<LanguageComment> *comments = had || value.number ? &seldom().languageComments : nullptr;
    QString old = had ? std::exchange((*comments)[place].comment, QString()) : QString();
    if (value.number) {
        // A key with a comment of its own in one language mostly has one in each.
        if (comments->isEmpty())
            comments->reserve(std::max(place + 1, languageCount()));
        if (place >= comments->size())
            comments->resize(place + 1);
        (*comments)[place] = { language, std::move(value.text) };
    } else if (had) {
        (*comments)[place].language = nullptr;
        while (!comments->isEmpty() && !comments->last().language)
            comments->removeLast();
    }
    // The old text and whether it existed go back to the caller, ready for the reverse exchange.
    value.text = std::move(old);
    value.number = had;
}

qsizetype Token::languageCount() const
{
    // When the store has no ProjectIndex, the count is 0 and the reserve uses place + 1 alone.
    const ProjectIndex *index = ProjectIndex::of(persistentStoreCoordinator());
    return index ? index->languageCount : 0;
}

void Token::setIndex(qint32 index)
{
    changeNumber(int(Property::Index), m_index, index);
}

void Token::setFile(File *file)
{
    changeObject(int(Property::File), m_file, file);
}

void Token::setContext(Context *context)
{
    changeObject(int(Property::Context), m_context, context);
}

LocalizedString *Token::localizedStringForLanguage(const Language *language) const
{
    // The language bits are checked first, so a key with no text in the language skips the list
    // scan.
    if (!m_textLanguages.mayContain(language))
        return nullptr;
    // The hint answers only where no language has two texts: then the text there is the
    // first (and only) one of its language.
    if (language) {
        // The hint is shared by all keys through the Language object and is only a guess. It is
        // used only after its position is bounds-checked and found to hold this very language.
        const qsizetype hint = language->m_textPositionHint.load(std::memory_order_relaxed);
        // Example: texts [en, de, en] with a hint of 2 left by another key would return the second
        // en. With repeats, indexOf finds position 0 instead.
        if (hint < m_stringLanguages.size() && m_stringLanguages[hint] == language && !hasRepeatedLanguages())
            return m_localizedStrings[hint];
    }
    const qsizetype position = m_stringLanguages.indexOf(language);
    if (position < 0)
        return nullptr;
    // The next key, read in the same language order, will usually find its text at this same
    // position.
    if (language)
        language->m_textPositionHint.store(position, std::memory_order_relaxed);
    return m_localizedStrings[position];
}

void Token::prefetchForReading(const Language *language) const
{
    // These are the slots just past the ends of the lists, where appending the next text writes.
    MemoryHint::prefetchForWriting(m_localizedStrings.constData() + m_localizedStrings.size());
    MemoryHint::prefetchForWriting(m_stringLanguages.constData() + m_stringLanguages.size());
    MemoryHint::prefetch(m_name.constData());
    MemoryHint::prefetch(m_comments.constData());
    // The language's place among the comments, within the room the list has.
    const qsizetype place = language ? language->number() : -1;
    // The bound is the capacity, so the prefetched address stays inside the list's allocated
    // storage.
    if (m_seldom && place >= 0 && place < m_seldom->languageComments.capacity())
        MemoryHint::prefetchForWriting(m_seldom->languageComments.constData() + place);
}

bool Token::hasRepeatedLanguages() const
{
    if (m_languageRepeats == LanguageRepeats::Unknown) {
        // A copy is sorted, so equal pointers sit side by side for adjacent_find. Up to 128
        // languages stay off the heap. The answer stays cached in the mutable field until a text
        // change resets it.
        QVarLengthArray<const Language *, 128> languages(m_stringLanguages.begin(), m_stringLanguages.end());
        std::sort(languages.begin(), languages.end());
        const bool repeated = std::adjacent_find(languages.begin(), languages.end()) != languages.end();
        m_languageRepeats = repeated ? LanguageRepeats::Some : LanguageRepeats::None;
    }
    return m_languageRepeats == LanguageRepeats::Some;
}

void Token::recountTextLanguages()
{
    // Rebuilt from all texts because clearing one language's bit would be wrong while another text
    // of that language remains.
    m_textLanguages = LanguageBits();
    for (const Language *language : std::as_const(m_stringLanguages))
        m_textLanguages.add(language);
}

QList<LocalizedString *> Token::localizedStringsForLanguage(const Language *language) const
{
    QList<LocalizedString *> result;
    if (!m_textLanguages.mayContain(language))
        return result;
    for (qsizetype position = 0; position < m_stringLanguages.size(); ++position) {
        if (m_stringLanguages[position] == language)
            result.append(m_localizedStrings[position]);
    }
    return result;
}

LocalizedString *Token::singleLocalizedStringForLanguage(Language *language)
{
    const QList<LocalizedString *> strings = localizedStringsForLanguage(language);
    if (strings.isEmpty()) {
        // The new text is empty but not null.
        return LocalizedString::addLocalizedString(QString(""), this, language, managedObjectContext());
    }
    // strings is a copy, so detaching and deleting the extras does not disturb the loop.
    // setToken(nullptr) comes first, so this key's lists drop each extra before it is deleted.
    for (qsizetype position = 1; position < strings.size(); ++position) {
        LocalizedString *extra = strings[position];
        ManagedObjectContext *context = extra->managedObjectContext();
        extra->setToken(nullptr);
        context->deleteObject(extra);
    }
    return strings.first();
}

void Token::updateVisibleStateWithSearchTerm(const QString &term)
{
    updateVisibleStateWithMatcher(CaseInsensitiveMatcher(term));
}

void Token::updateVisibleStateWithMatcher(const CaseInsensitiveMatcher &matcher)
{
    // The name and comments are tried first; a match there skips the texts entirely.
    bool visible = matcher.isContainedIn(m_name) || matcher.isContainedIn(m_comments);
    const qsizetype count = m_localizedStrings.size();
    // The texts lie all over the heap: ask for the next ones while this one is searched.
    for (qsizetype position = 0; position < count && position < 2; ++position)
        MemoryHint::prefetch(m_localizedStrings[position]);
    for (qsizetype position = 0; !visible && position < count; ++position) {
        if (position + 2 < count)
            MemoryHint::prefetch(m_localizedStrings[position + 2]);
        if (position + 1 < count)
            MemoryHint::prefetch(m_localizedStrings[position + 1]->localizedString().constData());
        visible = matcher.isContainedIn(m_localizedStrings[position]->localizedString());
    }
    setVisible(visible);
}

void Token::exchangeValue(int property, StoreValue &value)
{
    // Read once, so the leave and join steps of one exchange agree on whether the key is attached.
    const bool attached = isAttached();
    switch (Property(property)) {
    case Property::Name:
        // Only the first rename after saving stores the name. Example: saved as "a", renamed "b",
        // then "c": savedName() stays "a".
        if (m_hasSavedState && !(m_seldom && m_seldom->savedName))
            seldom().savedName = m_name;
        // The key is unindexed under the old name before the swap and indexed under the new one
        // after it.
        if (attached && m_file)
            m_file->unindexTokenName(m_name, this);
        std::swap(m_name, value.text);
        if (attached && m_file)
            m_file->indexTokenName(m_name, this);
        break;
    case Property::Comments:
        std::swap(m_comments, value.text);
        break;
    case Property::LanguageComment:
        exchangeLanguageComment(value);
        break;
    case Property::Index: {
        const qint32 old = m_index;
        // value.number brings the new index in and carries the old one out.
        m_index = qint32(value.number);
        value.number = old;
        break;
    }
    case Property::File: {
        auto *file = static_cast<File *>(value.object);
        // Leaving removes the key from the old file's list and name index; joining adds it to the
        // new file's.
        if (attached)
            leaveFile();
        value.object = m_file;
        m_file = file;
        if (attached)
            joinFile();
        break;
    }
    case Property::Context: {
        auto *context = static_cast<Context *>(value.object);
        // The key moves from the old context's token list to the new one's; a null context on
        // either side is skipped.
        if (attached && m_context)
            removeFromToMany(m_context->m_tokens, this);
        value.object = m_context;
        m_context = context;
        if (attached && m_context)
            m_context->m_tokens.append(this);
        break;
    }
    }
}

std::optional<QList<const ManagedObject *>> Token::toOnePartners() const
{
    // Both to-one partners are listed, even when null.
    return QList<const ManagedObject *> { m_file, m_context };
}

void Token::attach()
{
    // attach and detach do the same list and index work that exchangeValue does while attached.
    joinFile();
    if (m_context)
        m_context->m_tokens.append(this);
}

void Token::detach()
{
    leaveFile();
    if (m_context)
        removeFromToMany(m_context->m_tokens, this);
}

void Token::joinFile()
{
    if (!m_file)
        return;
    // The key is indexed under its current name, which leaveFile must still hold when it
    // unindexes.
    m_file->m_tokens.append(this);
    m_file->indexTokenName(m_name, this);
}

void Token::leaveFile()
{
    if (!m_file)
        return;
    removeFromToMany(m_file->m_tokens, this);
    m_file->unindexTokenName(m_name, this);
}

void Token::appendLocalizedString(LocalizedString *string)
{
    // A key has about one text per language of its file: room for them at once spares
    // the copies and the slack of growing one by one.
    if (m_localizedStrings.isEmpty() && m_file) {
        const qsizetype expected = std::max<qsizetype>(m_file->languages().size(), 1);
        m_localizedStrings.reserve(expected);
        m_stringLanguages.reserve(expected);
    }
    m_localizedStrings.append(string);
    m_stringLanguages.append(string->language());
    m_textLanguages.add(string->language());
    // An appended text may repeat a language, so the repeat answer is worked out again when next
    // asked.
    m_languageRepeats = LanguageRepeats::Unknown;
    if (string->localizedString().isEmpty())
        ++m_emptyStringCount;
}

void Token::removeLocalizedString(const LocalizedString *string)
{
    // From the end: the delete rules and rollbacks, which run newest first, find it at once.
    const qsizetype position = m_localizedStrings.lastIndexOf(const_cast<LocalizedString *>(string));
    if (position < 0)
        return;
    // The empty count follows the text's current content, the same test appendLocalizedString
    // made.
    if (string->localizedString().isEmpty())
        --m_emptyStringCount;
    m_localizedStrings.remove(position);
    m_stringLanguages.remove(position);
    recountTextLanguages();
    // Removing a text cannot create a repeat, so None stays None. Some may no longer hold, so it
    // is marked Unknown.
    if (m_languageRepeats == LanguageRepeats::Some)
        m_languageRepeats = LanguageRepeats::Unknown;
}

void Token::changeLanguageOfLocalizedString(const LocalizedString *string, const Language *language)
{
    const qsizetype position = m_localizedStrings.lastIndexOf(const_cast<LocalizedString *>(string));
    if (position >= 0) {
        // The bits are rebuilt because the old language may still belong to another text.
        m_stringLanguages[position] = language;
        recountTextLanguages();
        m_languageRepeats = LanguageRepeats::Unknown;
    }
}

void Token::prepareForDeletion(ManagedObjectContext *context)
{
    // The copy keeps the loop valid if deleting changes m_localizedStrings. Deleting newest first
    // matches removeLocalizedString's search from the end.
    const QList<LocalizedString *> strings = m_localizedStrings;
    for (auto string = strings.rbegin(); string != strings.rend(); ++string)
        context->deleteObject(*string);
}

#include "formats/FileEditTracker.h"

#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/PersistentStoreCoordinator.h"

#include <algorithm>

FileEditTracker::FileEditTracker(PersistentStoreCoordinator *coordinator) : m_coordinator(coordinator)
{
    m_coordinator->setChangeObserver(this);
}

FileEditTracker::~FileEditTracker()
{
    m_coordinator->setChangeObserver(nullptr);
}

void FileEditTracker::fileWasRead(const File *file, const Language *language, std::optional<size_t> hash)
{
    m_states[{ file->objectID(), language->objectID() }] = FileLanguageState { hash, {} };
}

void FileEditTracker::fileWasWritten(const File *file, const Language *language, size_t hash)
{
    fileWasRead(file, language, hash);
}

void FileEditTracker::forgetFile(const File *file)
{
    for (const Language *language : file->languages())
        m_states.remove({ file->objectID(), language->objectID() });
}

std::optional<size_t> FileEditTracker::savedHash(const File *file, const Language *language) const
{
    const auto state = m_states.constFind({ file->objectID(), language->objectID() });
    return state == m_states.cend() ? std::nullopt : state->hash;
}

std::optional<StringsEntry> FileEditTracker::entryOf(const Token *token, const Language *language)
{
    if (!token->isAttached())
        return std::nullopt;
    const LocalizedString *text = token->localizedStringForLanguage(language);
    if (!text)
        return std::nullopt;
    return StringsEntry { token->name(), text->localizedString(), token->commentForLanguage(language) };
}

void FileEditTracker::objectWillChange(ManagedObject *object)
{
    if (m_paused)
        return;
    if (const auto *text = dynamic_cast<const LocalizedString *>(object)) {
        if (text->token() && text->language())
            capture(text->token(), text->language());
    } else if (const auto *token = dynamic_cast<const Token *>(object)) {
        // A key's name and comment stand in every language's file.
        if (token->file()) {
            for (const Language *language : token->file()->languages())
                capture(token, language);
        }
    }
}

void FileEditTracker::capture(const Token *token, const Language *language)
{
    if (!token->file())
        return;
    FileLanguageState &state = m_states[{ token->file()->objectID(), language->objectID() }];
    // Only the first change since the file was read or written sees what the file holds.
    const ObjectID id = token->objectID();
    if (state.changed.contains(id))
        return;
    if (state.changed.isEmpty() && m_firstEdit)
        m_firstEdit(token->file(), language);
    state.changed.insert(id, ChangedKey { id, token->index(), entryOf(token, language) });
}

const Token *FileEditTracker::tokenWithID(const ObjectID &id) const
{
    return static_cast<const Token *>(m_coordinator->objectForID(id));
}

StringsEntryEdits FileEditTracker::edits(const File *file, const Language *language) const
{
    const auto state = m_states.constFind({ file->objectID(), language->objectID() });
    if (state == m_states.cend())
        return {};
    StringsEntryEdits edits;
    for (const ChangedKey &key : state->changed) {
        const Token *token = tokenWithID(key.token);
        std::optional<StringsEntry> after
            = token && token->file() == file ? entryOf(token, language) : std::optional<StringsEntry>();
        if (after == key.before)
            continue;
        const qsizetype occurrence = key.before ? this->occurrence(file, language, *state, key) : 0;
        edits.append({ key.before, occurrence, std::move(after), key.order, key.token });
    }
    std::sort(edits.begin(), edits.end(),
        [](const StringsEntryEdit &a, const StringsEntryEdit &b) { return a.order < b.order; });
    return edits;
}

qsizetype FileEditTracker::occurrence(
    const File *file, const Language *language, const FileLanguageState &state, const ChangedKey &key) const
{
    // The file holds the key's entries in the order of the keys: the unchanged keys of
    // that name as they are, the changed ones as they were.
    qsizetype before = 0;
    for (const Token *other : file->tokensWithName(key.before->key)) {
        if (other->index() < key.order && !state.changed.contains(other->objectID())
            && other->localizedStringForLanguage(language))
            ++before;
    }
    for (const ChangedKey &other : state.changed) {
        if (other.order < key.order && other.before && other.before->key == key.before->key)
            ++before;
    }
    return before;
}

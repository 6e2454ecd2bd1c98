/*
 * As the store's change observer, records each key's entry for each (File, language) just before
 * its first change since the last read or write. It keeps two records. m_states starts anew at
 * every read and write and yields the edits a save must apply. m_reads starts anew only at a read,
 * so textAsRead can return the text as read once every edit since is undone. Reads and writes must
 * be reported through fileWasRead and fileWasWritten so the records restart. The forms outlive
 * both.
 */
#include "formats/FileEditTracker.h"

#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "model/Token.h"
#include "platform/PersistentStoreCoordinator.h"

#include <QSet>

#include <algorithm>

FileEditTracker::FileEditTracker(PersistentStoreCoordinator *coordinator) : m_coordinator(coordinator)
{
    // Listening starts with construction and ends in the destructor, which sets the coordinator's
    // observer to nullptr.
    listen(true);
}

FileEditTracker::~FileEditTracker()
{
    listen(false);
}

void FileEditTracker::listen(bool listening)
{
    m_coordinator->setChangeObserver(listening ? this : nullptr);
}

void FileEditTracker::fileWasRead(const File *file, const Language *language, std::optional<size_t> hash)
{
    const FileLanguage pair { file->objectID(), language->objectID() };
    // A read starts both records afresh. Without a hash (no file on disk), the read record is
    // marked lost, since there is no text to give back.
    m_states[pair] = FileLanguageState { hash, {} };
    m_reads[pair] = ReadState { {}, std::nullopt, !hash };
}

void FileEditTracker::fileWasWritten(
    const File *file, const Language *language, size_t hash, const QString &before, bool changedOnDisk)
{
    const FileLanguage pair { file->objectID(), language->objectID() };
    // operator[] creates an empty read record when the pair was never read, so a first write still
    // keeps its before text.
    ReadState &read = m_reads[pair];
    // Undoing every edit gives back the text read only while nobody else wrote the file.
    if (changedOnDisk)
        read.lost = true;
    else if (!read.text && !read.lost)
        read.text = before;
    // The hash becomes the written one and the write's changes restart, while m_reads keeps its
    // changed keys.
    m_states[pair] = FileLanguageState { hash, {} };
}

void FileEditTracker::forgetFile(const File *file)
{
    for (const Language *language : file->languages()) {
        // m_forms is left alone: what saves replaced is kept across reloads.
        m_states.remove({ file->objectID(), language->objectID() });
        m_reads.remove({ file->objectID(), language->objectID() });
    }
}

std::optional<QString> FileEditTracker::textAsRead(const File *file, const Language *language) const
{
    const auto read = m_reads.constFind({ file->objectID(), language->objectID() });
    if (read == m_reads.cend() || read->lost || !read->text)
        return std::nullopt;
    // Every key changed since the read must be back at its captured entry. With no changed keys at
    // all, the text as read is returned.
    const bool asRead = std::all_of(read->changed.cbegin(), read->changed.cend(),
        [&](const ChangedKey &key) { return entryNow(key, file, language) == key.before; });
    return asRead ? read->text : std::nullopt;
}

std::optional<size_t> FileEditTracker::savedHash(const File *file, const Language *language) const
{
    const auto state = m_states.constFind({ file->objectID(), language->objectID() });
    // A pair never read or written has no hash, and so does one read when no file existed.
    return state == m_states.cend() ? std::nullopt : state->hash;
}

StringsFileEdits FileEditTracker::fileEdits(const File *file, const Language *language)
{
    // The empty member is the conflict question, which fileEdits never sets.
    return { edits(file, language), savedHash(file, language), {}, forms(file, language), textAsRead(file, language) };
}

StringsEntryForms *FileEditTracker::forms(const File *file, const Language *language)
{
    // Created on the first request. The shared_ptr keeps the object at a fixed address even when
    // the hash grows, so the raw pointer stays usable.
    std::shared_ptr<StringsEntryForms> &forms = m_forms[{ file->objectID(), language->objectID() }];
    if (!forms)
        forms = std::make_shared<StringsEntryForms>();
    return forms.get();
}

std::optional<StringsEntry> FileEditTracker::entryOf(const Token *token, const Language *language)
{
    // A detached token has no entry, and neither does one without text in the language.
    if (!token->isAttached())
        return std::nullopt;
    const LocalizedString *text = token->localizedStringForLanguage(language);
    if (!text)
        return std::nullopt;
    return StringsEntry { token->name(), text->localizedString(), token->commentForLanguage(language) };
}

void FileEditTracker::objectWillChange(ManagedObject *object)
{
    // A LocalizedString change touches only its own language's file; a Token change may touch its
    // name or comment, which stand in every language.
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
    const FileLanguage pair { token->file()->objectID(), language->objectID() };
    FileLanguageState &state = m_states[pair];
    // The handler fires only while the pair has no changed key, that is, for the first edit since
    // the last read or write.
    if (state.changed.isEmpty() && m_firstEdit)
        m_firstEdit(token->file(), language);
    capture(state.changed, token, language);
    // The read record captures too, so that textAsRead can compare entries across saves.
    capture(m_reads[pair].changed, token, language);
}

void FileEditTracker::capture(QHash<ObjectID, ChangedKey> &changed, const Token *token, const Language *language)
{
    // Only the first change since the file was read or written sees what the file holds.
    const ObjectID id = token->objectID();
    // The first capture wins. Renaming "a" to "b" and then to "c" keeps "a" as the before entry.
    if (!changed.contains(id))
        changed.insert(id,
            ChangedKey { id, token->index(), entryOf(token, language),
                token->hasSavedState() ? std::optional(token->savedName()) : std::nullopt });
}

const Token *FileEditTracker::tokenWithID(const ObjectID &id) const
{
    // The cast relies on only Token IDs being captured.
    return static_cast<const Token *>(m_coordinator->objectForID(id));
}

StringsEntryEdits FileEditTracker::edits(const File *file, const Language *language) const
{
    const auto state = m_states.constFind({ file->objectID(), language->objectID() });
    if (state == m_states.cend())
        return {};
    StringsEntryEdits edits;
    for (const ChangedKey &key : state->changed) {
        std::optional<StringsEntry> after = entryNow(key, file, language);
        // A key changed and then changed back yields no edit; this is how an undo cancels an edit.
        if (after == key.before)
            continue;
        // A key without an earlier entry is an insertion, so its occurrence is 0.
        const qsizetype occurrence = key.before ? this->occurrence(file, language, *state, key) : 0;
        edits.append({ key.before, occurrence, std::move(after), key.order, key.token });
    }
    // Sorted by the index each key had when captured, since QHash iteration order is arbitrary.
    std::sort(edits.begin(), edits.end(),
        [](const StringsEntryEdit &a, const StringsEntryEdit &b) { return a.order < b.order; });
    return edits;
}

std::optional<StringsEntry> FileEditTracker::entryNow(
    const ChangedKey &key, const File *file, const Language *language) const
{
    const Token *token = tokenWithID(key.token);
    // A key that is gone from the store or has moved to another File has no entry in this file
    // now.
    return token && token->file() == file ? entryOf(token, language) : std::nullopt;
}

const std::optional<StringsEntry> *FileEditTracker::entryBefore(
    const File *file, const Language *language, const Token *token) const
{
    const auto state = m_states.constFind({ file->objectID(), language->objectID() });
    if (state == m_states.cend())
        return nullptr;
    const auto key = state->changed.constFind(token->objectID());
    // The pointer refers into m_states and stays valid only until that state changes.
    return key == state->changed.cend() ? nullptr : &key->before;
}

QList<FileEditTracker::RemovedKey> FileEditTracker::removedKeys(const File *file) const
{
    // A removed key was noted in every language of its file: one of them tells.
    QSet<ObjectID> seen;
    QList<RemovedKey> removed;
    for (const Language *language : file->languages()) {
        const auto state = m_states.constFind({ file->objectID(), language->objectID() });
        if (state == m_states.cend())
            continue;
        for (const ChangedKey &key : state->changed) {
            // A key without a saved name never stood in the file. seen keeps a key noted in
            // several languages from being listed more than once.
            if (!key.savedName || seen.contains(key.token))
                continue;
            seen.insert(key.token);
            const Token *token = tokenWithID(key.token);
            // Removed here means the token was deleted or now belongs to another File.
            if (!token || token->file() != file)
                removed.append({ *key.savedName, key.order });
        }
    }
    return removed;
}

qsizetype FileEditTracker::occurrence(
    const File *file, const Language *language, const FileLanguageState &state, const ChangedKey &key) const
{
    // The file holds the key's entries in the order of the keys: the unchanged keys of
    // that name as they are, the changed ones as they were.
    qsizetype before = 0;
    // Counts unchanged keys with that name that stand before the changed key and have text in the
    // language. Example: an unchanged "ok" at index 2 and a changed "ok" at index 5 give
    // occurrence 1.
    for (const Token *other : file->tokensWithName(key.before->key)) {
        if (other->index() < key.order && !state.changed.contains(other->objectID())
            && other->localizedStringForLanguage(language))
            ++before;
    }
    // Changed keys count by the name they had when captured, whatever their name is now.
    for (const ChangedKey &other : state.changed) {
        if (other.order < key.order && other.before && other.before->key == key.before->key)
            ++before;
    }
    return before;
}

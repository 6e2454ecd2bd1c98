#pragma once

#include "formats/StringsEntryEdit.h"
#include "formats/StringsEntryForms.h"
#include "formats/StringsFileEdits.h"
#include "platform/ObjectID.h"
#include "platform/StoreChangeObserver.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class File;
class Language;
class PersistentStoreCoordinator;
class Token;

// Remembers, for each (File, language), the content hash of the file as last read or
// written and, for each key changed since, what the file held for it then. Told before
// every change of the store (edits, undo, redo, imports, scans alike), so that a save
// can apply exactly the user's edits: an undone edit leaves the key as it was and so
// no edit at all, a redone one comes back.
class FileEditTracker : public StoreChangeObserver
{
public:
    explicit FileEditTracker(PersistentStoreCoordinator *coordinator);
    ~FileEditTracker() override;
    FileEditTracker(const FileEditTracker &) = delete;
    FileEditTracker &operator=(const FileEditTracker &) = delete;

    // Changes while a pause lasts are no edits: reading puts what is on disk into the
    // store. Tracking resumes when the pause goes, however its scope is left (an
    // exception included); a pause inside another leaves the outer one in force.
    class Pause
    {
    public:
        explicit Pause(FileEditTracker &tracker)
            : m_tracker(tracker), m_wasPaused(std::exchange(tracker.m_paused, true))
        {
            m_tracker.listen(false);
        }
        ~Pause()
        {
            m_tracker.m_paused = m_wasPaused;
            m_tracker.listen(!m_wasPaused);
        }
        Pause(const Pause &) = delete;
        Pause &operator=(const Pause &) = delete;

    private:
        FileEditTracker &m_tracker;
        bool m_wasPaused;
    };
    // Told when a (File, language) gets its first edit since it was read or written.
    void setFirstEditHandler(std::function<void(const File *file, const Language *language)> handler)
    {
        m_firstEdit = std::move(handler);
    }

    // The file now holds what the store holds for the language; hash: of its text, none
    // when there was no file.
    void fileWasRead(const File *file, const Language *language, std::optional<size_t> hash);
    // The same after a save; before: the text the file held until then, which another
    // program had changed when changedOnDisk.
    void fileWasWritten(
        const File *file, const Language *language, size_t hash, const QString &before, bool changedOnDisk);
    // Forgets every language of the file (it is read again).
    void forgetFile(const File *file);

    std::optional<size_t> savedHash(const File *file, const Language *language) const;
    // What a save of the language's file applies (no conflict question set).
    StringsFileEdits fileEdits(const File *file, const Language *language);

    // The keys whose entry in the language's file differs from the store now, in the
    // order of the keys in the File.
    StringsEntryEdits edits(const File *file, const Language *language) const;
    // The entry the key had in the language's file when the file was last read or
    // written (none inside for none), where the key changed since (changed back or not);
    // nullptr where it did not.
    const std::optional<StringsEntry> *entryBefore(
        const File *file, const Language *language, const Token *token) const;
    // Keys that the file held under a name of their own when it was last read or written
    // (Token::savedName) and that left it since: that name and their index.
    struct RemovedKey
    {
        QString savedName;
        qint32 order = 0;
    };
    QList<RemovedKey> removedKeys(const File *file) const;

    void objectWillChange(ManagedObject *object) override;

    // The entry a key has in a language's file according to the store; none when the
    // key has no text in that language.
    static std::optional<StringsEntry> entryOf(const Token *token, const Language *language);

private:
    struct ChangedKey
    {
        ObjectID token;
        qint32 order = 0;
        std::optional<StringsEntry> before;
        // Token::savedName then; none for a key without one (an empty name is one).
        std::optional<QString> savedName;
    };
    struct FileLanguageState
    {
        std::optional<size_t> hash;
        QHash<ObjectID, ChangedKey> changed;
    };
    // Since the file was read, across saves.
    struct ReadState
    {
        QHash<ObjectID, ChangedKey> changed;
        // Kept at the first save: the text the file held when read.
        std::optional<QString> text;
        // No file was read, or another program wrote it since.
        bool lost = false;
    };
    using FileLanguage = std::pair<ObjectID, ObjectID>;

    void capture(const Token *token, const Language *language);
    static void capture(QHash<ObjectID, ChangedKey> &changed, const Token *token, const Language *language);
    // What saves of the language's file replaced, kept for the document's life: an
    // entry that comes back (an undo) is written as it was, where it stood.
    StringsEntryForms *forms(const File *file, const Language *language);
    // The text the file held when it was read, once the store holds again what was read
    // then (every edit since undone); none otherwise, or when another program wrote the
    // file since.
    std::optional<QString> textAsRead(const File *file, const Language *language) const;
    // The entry the changed key has in the store now.
    std::optional<StringsEntry> entryNow(const ChangedKey &key, const File *file, const Language *language) const;
    // How many entries of the key stand before the changed one in the file as it was.
    qsizetype occurrence(
        const File *file, const Language *language, const FileLanguageState &state, const ChangedKey &key) const;
    const Token *tokenWithID(const ObjectID &id) const;
    // Paused, the tracker is no observer of the store at all: a load changes the store a
    // million times.
    void listen(bool listening);

    PersistentStoreCoordinator *m_coordinator;
    QHash<FileLanguage, FileLanguageState> m_states;
    QHash<FileLanguage, ReadState> m_reads;
    // Apart from the states, which each read or write starts anew.
    QHash<FileLanguage, std::shared_ptr<StringsEntryForms>> m_forms;
    bool m_paused = false;
    std::function<void(const File *file, const Language *language)> m_firstEdit;
};

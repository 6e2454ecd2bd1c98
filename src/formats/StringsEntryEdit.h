#pragma once

#include "platform/ObjectID.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

class File;
class Language;

// One entry of a .strings file as the reader takes it: key, value and its own comment.
struct StringsEntry
{
    QString key;
    QString value;
    QString comment;

    friend bool operator==(const StringsEntry &, const StringsEntry &) = default;
    friend size_t qHash(const StringsEntry &entry, size_t seed = 0)
    {
        return qHashMulti(seed, entry.key, entry.value, entry.comment);
    }
};

// What the user changed of one key in one language's file since the file was last read
// or written: the entry before (none for a key new to the file) and after (none for a
// key that leaves it). A save applies these to the file as it is on disk now.
struct StringsEntryEdit
{
    std::optional<StringsEntry> before;
    // Before's entry is the n-th entry of its key in the file (keys may repeat).
    qsizetype occurrence = 0;
    std::optional<StringsEntry> after;
    // Where a new entry goes among the others added: the key's place in its File.
    qint32 order = 0;
    // The key's token in the store.
    ObjectID token = {};
};

using StringsEntryEdits = QList<StringsEntryEdit>;

// A key's entry as the file on disk holds it where that differs from the store (another
// program's change of it was kept): none when the file no longer holds the key; a null
// token for an entry whose key the store does not have.
struct StringsEntryOnDisk
{
    ObjectID token;
    std::optional<StringsEntry> entry;
    // Without token: which of the keys of its name that the store lacks the entry is, so
    // that the entries of one such key in several languages land on one new key.
    qsizetype newKey = 0;
};

// The entries of a File in one language that differ from the store.
struct LanguageEntriesOnDisk
{
    File *file = nullptr;
    Language *language = nullptr;
    QList<StringsEntryOnDisk> entries;
};

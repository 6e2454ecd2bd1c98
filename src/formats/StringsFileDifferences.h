#pragma once

#include "formats/StringsEntryEdit.h"

#include <QList>

class File;
class Language;

// What a language's .strings file holds otherwise than the store, entry by entry, as a
// reader taking the file into the store would pair them: the n-th entry of a key lands
// on the n-th key of that name (those with a text in the language first, each in the
// keys' order). Each difference is the file's entry of a key of the store, none where the
// file no longer holds the key, or an entry for which the store has no key (a null
// token), in the file's order.
class StringsFileDifferences
{
public:
    // onDisk: the file's entries in its order.
    static QList<StringsEntryOnDisk> between(
        const File *file, const Language *language, const QList<StringsEntry> &onDisk);
};

#pragma once

#include "formats/StringsEntryEdit.h"

#include <QList>

class ManagedObjectContext;

// After a save kept what another program wrote, the store takes those entries as the file
// now holds them, as part of the saved state: no undo step, no file marked for saving,
// and no step of the history brings the user's text back over them. An entry without
// token becomes a new key, which the entries of other languages naming the same new key
// join; a key whose last text goes leaves the project, as when the file is read again.
class DiskEntryAdoption
{
public:
    // Whose an entry's comment is: its language's (a .strings file), or the key's in
    // every language (an XLIFF note).
    enum class Comments { OfLanguage, OfKey };

    static void adopt(ManagedObjectContext *context, const QList<LanguageEntriesOnDisk> &changed,
        Comments comments = Comments::OfLanguage);
};

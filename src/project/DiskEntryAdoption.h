#pragma once

#include "formats/StringsEntryEdit.h"

#include <QList>

class File;
class Language;
class ManagedObjectContext;

// After a save kept what another program wrote, the store takes those entries as the file
// now holds them, as part of the saved state: no undo step, no file marked for saving,
// and no step of the history brings the user's text back over them. An entry without
// token becomes a new key; a key whose last text goes leaves the project, as when the
// file is read again.
class DiskEntryAdoption
{
public:
    static void adopt(
        ManagedObjectContext *context, File *file, Language *language, const QList<StringsEntryOnDisk> &entries);
};

#pragma once

#include "formats/StringsEntryEdit.h"

#include <QList>

class File;
class Language;
class ManagedObjectContext;

// After a save kept another program's change of entries that the user edited too, the
// store takes those entries as the file now holds them, as part of the saved state: no
// undo step, no file marked for saving, and no step of the history brings the user's
// text back over them.
class DiskEntryAdoption
{
public:
    static void adopt(
        ManagedObjectContext *context, File *file, Language *language, const QList<StringsEntryOnDisk> &entries);
};

#pragma once

#include "formats/StringsEntryEdit.h"

#include <QList>

class File;
class FileEditTracker;
class Language;
class ManagedObjectContext;
class XRLocalizationValidator;

// After a save kept what another program wrote, the store takes those entries as the file
// now holds them, as part of the saved state: no undo step, no edit for the tracker, no
// file marked for saving, and no step of the history brings the user's text back over
// them. An entry without token becomes a new key, which the entries of other languages
// naming the same new key join; a key whose last text goes leaves the project, as when
// the file is read again. The warning marks of the files follow.
class DiskEntryAdoption
{
public:
    // Whose an entry's comment is: its language's (a .strings file), or the key's in
    // every language (an XLIFF note).
    enum class Comments { OfLanguage, OfKey };

    DiskEntryAdoption(ManagedObjectContext *context, FileEditTracker &tracker, XRLocalizationValidator &validator);

    void adopt(const QList<LanguageEntriesOnDisk> &changed, Comments comments = Comments::OfLanguage);
    // Every entry of the language that the text written to its .strings file holds
    // otherwise than the store.
    void adoptText(File *file, Language *language, const QString &text);

private:
    void takeIntoStore(const QList<LanguageEntriesOnDisk> &changed, Comments comments);

    ManagedObjectContext *m_context;
    FileEditTracker &m_tracker;
    XRLocalizationValidator &m_validator;
};

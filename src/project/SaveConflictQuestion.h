#pragma once

#include "formats/StringsFileEdits.h"
#include "project/Alert.h"

#include <QCoreApplication>

#include <functional>

class AlertPresenter;
class File;
class Language;
class LocalizationDocument;

// The question a Save asks where the user and another program changed the same part of
// an entry (its text, its comment, or whether it is there at all): keep the user's
// part, take the one on disk, or cancel the file's save.
class SaveConflictQuestion
{
    Q_DECLARE_TR_FUNCTIONS(SaveConflictQuestion)

public:
    using Resolver = std::function<StringsFileEdits::Choice(
        File *file, Language *language, const StringsEntryEdit &edit, StringsEntryMerge::Parts clashes)>;

    static Alert alert(
        const File *file, const Language *language, const StringsEntryEdit &edit, StringsEntryMerge::Parts clashes);
    // Cancel without a presenter: nobody answers on the user's behalf.
    static StringsFileEdits::Choice ask(AlertPresenter *presenter, const File *file, const Language *language,
        const StringsEntryEdit &edit, StringsEntryMerge::Parts clashes);
    // What the saves of the document ask: through its alert presenter as it is when asking.
    static Resolver resolver(LocalizationDocument &document);
};

/*
 * Asks the user how to settle one entry that a save finds changed both by the user and by another
 * program. alert words the question from the parts that clash. ask shows it through the document's
 * alert presenter and maps the pressed button to a choice. resolver wraps ask in a function that
 * can be called for each clashing entry.
 */
#include "project/SaveConflictQuestion.h"

#include "model/File.h"
#include "model/Language.h"
#include "project/AlertPresenter.h"
#include "project/LocalizationDocument.h"

Alert SaveConflictQuestion::alert(
    const File *file, const Language *language, const StringsEntryEdit &edit, StringsEntryMerge::Parts clashes)
{
    using Part = StringsEntryMerge::Part;
    // The key comes from the entry as it was before the edit, else from after it, else it is
    // empty.
    const QString key = edit.before ? edit.before->key : edit.after ? edit.after->key : QString();
    QString message;
    // A presence clash with no entry after the edit means the user deleted it. With an entry after
    // the edit, the other program removed it.
    if (clashes.testFlag(Part::Presence) && !edit.after)
        message = tr("Another program changed \u201c%1\u201d in %2 (%3), which you deleted.");
    else if (clashes.testFlag(Part::Presence))
        message = tr("Another program removed \u201c%1\u201d from %2 (%3), which you changed.");
    else if (clashes == (Part::Value | Part::Comment))
        message = tr("Another program changed the text and the comment of \u201c%1\u201d in %2 (%3).");
    else if (clashes == Part::Comment)
        message = tr("Another program changed the comment of \u201c%1\u201d in %2 (%3).");
    else
        message = tr("Another program changed the text of \u201c%1\u201d in %2 (%3).");
    // file and language must not be null. Example: a text clash on the key title in Main.strings
    // for de reads "Another program changed the text of “title” in Main.strings (de)." Value
    // alone, or any mix not tested above, gets this text message.
    return { message.arg(key, file->path(), language->name()),
        tr("You changed it too. Keep your change, or use the file's as it is on disk?"),
        { tr("Keep Mine"), tr("Use Theirs"), tr("Cancel") }, {} };
}

StringsFileEdits::Choice SaveConflictQuestion::ask(AlertPresenter *presenter, const File *file,
    const Language *language, const StringsEntryEdit &edit, StringsEntryMerge::Parts clashes)
{
    // With no presenter nobody can answer, so the entry is cancelled.
    if (!presenter)
        return StringsFileEdits::Choice::Cancel;
    // The button order is fixed in alert: 0 is Keep Mine, 1 is Use Theirs, and anything else is
    // Cancel.
    switch (presenter->runModal(alert(file, language, edit, clashes)).buttonIndex) {
    case 0:
        return StringsFileEdits::Choice::KeepMine;
    case 1:
        return StringsFileEdits::Choice::UseTheirs;
    default:
        return StringsFileEdits::Choice::Cancel;
    }
}

SaveConflictQuestion::Resolver SaveConflictQuestion::resolver(LocalizationDocument &document)
{
    // The document is captured by reference and must outlive the resolver. The presenter is
    // fetched on every call, so one set after the resolver was made is still used.
    return [&document](File *file, Language *language, const StringsEntryEdit &edit, StringsEntryMerge::Parts clashes) {
        return ask(document.alertPresenter(), file, language, edit, clashes);
    };
}

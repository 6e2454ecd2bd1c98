/*
 * Merges the store's changes into the XLIFF text on disk and keeps what another program changed
 * there. patched() scans the disk text and the last saved text, matches their units, and pairs
 * each saved unit with a key. For each unit it then writes the user's changed parts, removes a
 * deleted key's unit, or leaves the unit alone. Afterwards addUnits() gives units to keys that
 * still lack one, and textWithoutElement() can still fail the whole save. The placement sets
 * filled while merging decide which keys addUnits() must serve, so merging has to run first. Every
 * conflict goes through choose(), which asks the resolver and throws on cancel.
 */
#include "formats/XliffDocumentPatcher.h"

#include "formats/BareAmpersandRepair.h"
#include "formats/FileEditTracker.h"
#include "formats/XRStringsFileWriter.h"
#include "formats/XliffUnitMatch.h"
#include "formats/XliffUnitPairing.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/Token.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <numeric>

namespace {
// The name a unit of the file on disk gives a key: the one it was read or last saved
// with; a key added since goes by its own.
QString nameOnDisk(const Token *token)
{
    return token->hasSavedState() ? token->savedName() : token->name();
}

bool sameElement(const XliffDocumentScanner::Element &a, const XliffDocumentScanner::Element &b)
{
    // Presence is compared as well as text, so a removed element counts as changed even where the
    // texts compare equal.
    return a.isPresent() == b.isPresent() && a.text == b.text;
}
} // namespace

const QString XliffDocumentPatcher::ErrorDomain = QStringLiteral("XliffDocumentPatcher");

XliffDocumentPatcher::XliffDocumentPatcher(
    ManagedObjectContext *context, const FileEditTracker &tracker, ConflictResolver resolveConflict)
    : m_context(context),
      m_tracker(tracker),
      m_keyEdits(tracker),
      m_resolveConflict(std::move(resolveConflict)),
      m_scanner(context),
      m_savedScanner(context)
{ }

std::optional<QString> XliffDocumentPatcher::scanned(XliffDocumentScanner &scanner, const QString &text, Error *error)
{
    Error scanError;
    // The error reported is the first scan's, not the repaired text's.
    if (scanner.scan(text, &scanError))
        return text;
    // The reader read such files with their bare ampersands escaped; so is the save.
    QString repaired = BareAmpersandRepair::repaired(text);
    // A retry happens only where the repair changed something, and the retry's own error is
    // dropped.
    if (repaired != text && scanner.scan(repaired, nullptr))
        return repaired;
    Error::set(error, scanError);
    return std::nullopt;
}

std::optional<QString> XliffDocumentPatcher::patched(const QString &text, const QString &saved, Error *error)
{
    // The call fails before anything is changed when the disk text cannot be scanned, even after
    // repair.
    std::optional<QString> onDisk = scanned(m_scanner, text, error);
    if (!onDisk)
        return std::nullopt;
    m_text = std::move(*onDisk);
    // Identical texts mean no other program wrote since the save. The disk scan then stands for
    // the saved units too, each unit matches itself, and no second scan is made.
    m_metChangesOnDisk = saved != text;
    // The scanner points into the text it scanned: the saved text is kept while it is used.
    std::optional<QString> savedText;
    if (m_metChangesOnDisk && !(savedText = scanned(m_savedScanner, saved, error)))
        return std::nullopt;
    const XliffDocumentScanner &savedUnits = m_metChangesOnDisk ? m_savedScanner : m_scanner;
    // matched maps each saved unit to its index on disk, or to a negative value where the unit is
    // gone. For example, no changes on disk and three units give 0, 1, 2.
    QList<qsizetype> matched(m_scanner.units().size());
    if (m_metChangesOnDisk)
        matched = XliffUnitMatch::matched(m_savedScanner, m_scanner);
    else
        std::iota(matched.begin(), matched.end(), 0);
    // This must run before the loop, since addOneUnit() takes from the units it notes.
    noteUnitsAddedOnDisk(matched);

    m_editor.emplace(m_text, m_scanner);
    // The sets are per call: the loop below fills them and addUnits() reads them.
    m_placed.clear();
    m_placedTokens.clear();
    m_restored.clear();
    m_placedLanguages.clear();
    m_added.clear();
    const QList<Pairing> paired = pairings(savedUnits);
    for (qsizetype i = 0; i < paired.size(); ++i) {
        const Unit &unit = savedUnits.units()[i];
        const Unit *onDisk = matched[i] >= 0 ? &m_scanner.units()[matched[i]] : nullptr;
        // A unit paired with neither a key nor a removed key, or one in a file element with no
        // File, is left as it is on disk.
        if (paired[i].token)
            mergeUnit(unit, onDisk, paired[i].token);
        else if (paired[i].removed)
            removeUnit(unit, onDisk);
    }
    addUnits();
    // This is checked after all edits, and on failure the text built so far is discarded.
    if (const std::optional<Error> unsaved = textWithoutElement()) {
        Error::set(error, *unsaved);
        return std::nullopt;
    }
    m_warnings = m_editor->warnings();
    return m_editor->appliedText();
}

QList<XliffDocumentPatcher::Pairing> XliffDocumentPatcher::pairings(const XliffDocumentScanner &saved) const
{
    // The keys that a File's units stand for, by name and index: those of the store and
    // those the user removed since.
    QHash<const File *, QHash<QString, QList<Pairing>>> byNameOnDisk;
    // The map is built on first use for each File and cached. Each name lists its keys and removed
    // keys by order; on ties, keys stay before removed keys because stable_sort keeps insertion
    // order.
    const auto keysOf = [&](const File *file) -> const QHash<QString, QList<Pairing>> & {
        auto keys = byNameOnDisk.find(file);
        if (keys != byNameOnDisk.end())
            return *keys;
        QHash<QString, QList<Pairing>> &added = byNameOnDisk[file];
        for (const Token *token : file->tokens())
            added[nameOnDisk(token)].append({ token, false, token->index() });
        for (const FileEditTracker::RemovedKey &removed : m_tracker.removedKeys(file))
            added[removed.savedName].append({ nullptr, true, removed.order });
        for (QList<Pairing> &candidates : added)
            std::stable_sort(candidates.begin(), candidates.end(),
                [](const Pairing &a, const Pairing &b) { return a.order < b.order; });
        return added;
    };

    const QList<Unit> &units = saved.units();
    QList<Pairing> paired(units.size());
    XliffUnitPairing pairing;
    for (qsizetype i = 0; i < units.size(); ++i) {
        const XliffDocumentScanner::FileElement *fileElement = units[i].body->fileElement;
        if (!fileElement->file)
            continue;
        // The n-th unit with an id in a group stands for the n-th candidate of that name. For
        // example, keys named OK at index 3 and 7 and a removed OK of order 5 give the first unit
        // key 3, the second the removed key and the third key 7. A fourth unit gets a default
        // Pairing and is paired with nothing.
        const qsizetype occurrence = pairing.next(fileElement->group(), units[i].id);
        paired[i] = keysOf(fileElement->file).value(units[i].id).value(occurrence);
    }
    return paired;
}

void XliffDocumentPatcher::noteUnitsAddedOnDisk(const QList<qsizetype> &matched)
{
    // The map is cleared first so that an earlier call leaves nothing behind. Without changes on
    // disk every unit is matched and none is new.
    m_addedOnDisk.clear();
    if (!m_metChangesOnDisk)
        return;
    const QList<Unit> &units = m_scanner.units();
    QList<bool> added(units.size(), true);
    for (const qsizetype index : matched) {
        if (index >= 0)
            added[index] = false;
    }
    for (qsizetype i = 0; i < units.size(); ++i) {
        if (added[i])
            m_addedOnDisk[{ units[i].body->fileElement->group(), units[i].id }].append(&units[i]);
    }
}

void XliffDocumentPatcher::mergeUnit(const Unit &saved, const Unit *onDisk, const Token *token)
{
    // Of the parts the user changed, those the store holds otherwise than the saved unit.
    Parts edited = trackedEdits(saved, token);
    // differences() is only computed when something was tracked as edited.
    const Parts savedDifferences = edited ? XliffUnitEditor::differences(saved, token) : Parts();
    // For example, a user who edited the target and then typed the old text back has Target
    // tracked but no difference, so nothing is written for it.
    edited &= savedDifferences;
    const Placement placement { token, saved.body->fileElement->group() };
    if (!onDisk) {
        // Another program removed the unit: it comes back with the user's edit, as a new
        // key's; else the key has no text in the element's target language any more.
        if (edited
            && choose(saved, token, edited, StringsEntryMerge::Part::Presence) == StringsFileEdits::Choice::KeepMine)
            place(placement, m_restored);
        else
            place(placement, m_placed);
        return;
    }
    place(placement, m_placed);
    if (!edited)
        return;
    // A unit that another program left as saved differs from the key as the saved one does.
    const Parts theirs = onDisk == &saved ? Parts() : changedParts(saved, *onDisk);
    // Where the disk changed the unit, what to write is measured against the disk; otherwise it is
    // measured against the saved unit.
    const Parts differences = theirs ? XliffUnitEditor::differences(*onDisk, token) : savedDifferences;
    // A clash is a part both sides changed that still differs from the key, for example a target
    // both sides set to different texts. A part the other program set to the user's own text is
    // neither a clash nor written.
    const Parts clashing = edited & theirs & differences;
    Parts written = edited & differences;
    // Choosing theirs drops only the clashing parts. The user's other edits, and any rename, are
    // still written, since Id is never among changedParts().
    if (clashing && choose(*onDisk, token, clashing, clashesOf(clashing)) == StringsFileEdits::Choice::UseTheirs)
        written &= ~clashing;
    m_editor->write(*onDisk, token, written);
}

void XliffDocumentPatcher::place(const Placement &placement, QSet<Placement> &into)
{
    into.insert(placement);
    const auto &[token, group] = placement;
    // m_placedTokens tells addUnits() that the key already has a unit somewhere. m_placedLanguages
    // tells needsUnit() which languages a unit of the key already carries.
    m_placedTokens.insert(token);
    for (const Language *language : { group.source, group.target }) {
        if (language)
            m_placedLanguages.insert({ token, language });
    }
}

void XliffDocumentPatcher::removeUnit(const Unit &saved, const Unit *onDisk)
{
    // A unit already gone on disk needs nothing.
    if (!onDisk)
        return;
    // A key the user deleted stays deleted in the store, whatever the file keeps.
    const Parts theirs = changedParts(saved, *onDisk);
    // Only a unit the other program changed is asked about. Choosing theirs keeps that unit in the
    // file although the key stays deleted.
    if (theirs
        && choose(*onDisk, nullptr, theirs, StringsEntryMerge::Part::Presence) == StringsFileEdits::Choice::UseTheirs)
        return;
    m_editor->remove(*onDisk);
}

void XliffDocumentPatcher::addUnits()
{
    QHash<const FileElement *, QList<XliffUnitEditor::NewUnit>> added;
    // Keys are visited per File in store order, and for each key per element taking new keys.
    for (const QList<const FileElement *> &elements : elementsTakingNewKeys()) {
        for (const Token *token : elements.constFirst()->file->tokens()) {
            bool taken = false;
            for (const FileElement *fileElement : elements) {
                if (needsUnit(token, fileElement->group())) {
                    addUnit(*fileElement, token, added);
                    taken = true;
                }
            }
            // A new key without a text in any of the elements' languages still gets a unit.
            if (!taken && !token->hasSavedState() && !m_placedTokens.contains(token))
                addUnit(*elements.constLast(), token, added);
        }
    }
    // Units are handed to the editor per element, in the disk scan's document order.
    for (const FileElement &fileElement : m_scanner.fileElements()) {
        if (const auto units = added.constFind(&fileElement); units != added.cend())
            m_editor->addUnits(fileElement, *units);
    }
}

void XliffDocumentPatcher::addUnit(const FileElement &fileElement, const Token *token,
    QHash<const FileElement *, QList<XliffUnitEditor::NewUnit>> &added)
{
    const XliffUnitPairing::Group group = fileElement.group();
    QList<Token *> named = token->file()->tokensWithName(token->name());
    // For example, if keys A1, A2 and A3 share a name, A3 is new and A2 has no unit in this group,
    // then A2 gets one first. A3's unit then lands as the third of that id there, not the second.
    if (named.size() > 1) {
        XliffUnitPairing::sortByIndex(named);
        for (const Token *before : named.first(named.indexOf(token))) {
            const Placement placement { before, group };
            // A key counts as present in the group if it kept, got back or was already given a
            // unit there.
            if (!m_placed.contains(placement) && !m_restored.contains(placement) && !m_added.contains(placement))
                addOneUnit(fileElement, before, added);
        }
    }
    addOneUnit(fileElement, token, added);
}

void XliffDocumentPatcher::addOneUnit(const FileElement &fileElement, const Token *token,
    QHash<const FileElement *, QList<XliffUnitEditor::NewUnit>> &added)
{
    // The key is marked first so that needsUnit() and later addUnit() calls skip it in this group.
    m_added.insert({ token, fileElement.group() });
    // A unit another program added under the key's name in the same group takes the key instead of
    // a second unit being created.
    const Unit *theirs = unitAddedOnDisk(fileElement.group(), token->name());
    if (!theirs) {
        added[&fileElement].append({ token, newUnitParts(token, fileElement.group()) });
        return;
    }
    const Parts held = heldParts(*theirs, token);
    // The question covers every part the key holds. Keep mine writes those of them that differ
    // from the other program's unit; use theirs leaves that unit as found.
    if (choose(*theirs, token, held, clashesOf(held)) == StringsFileEdits::Choice::KeepMine)
        m_editor->write(*theirs, token, held & XliffUnitEditor::differences(*theirs, token));
}

QList<QList<const XliffDocumentPatcher::FileElement *>> XliffDocumentPatcher::elementsTakingNewKeys() const
{
    // Of several elements of a File in the same languages, the last takes the new keys.
    QList<const File *> files;
    QHash<const File *, QList<const FileElement *>> taking;
    for (const FileElement &fileElement : m_scanner.fileElements()) {
        if (!fileElement.file)
            continue;
        if (!taking.contains(fileElement.file))
            files.append(fileElement.file);
        QList<const FileElement *> &elements = taking[fileElement.file];
        // For example, elements A (en to de), B (en to fr) and C (en to de) of one File give [C,
        // B], with C taking A's slot. Elements with no File are skipped.
        const auto sameLanguages = std::find_if(elements.begin(), elements.end(),
            [&](const FileElement *other) { return other->group() == fileElement.group(); });
        if (sameLanguages != elements.end())
            *sameLanguages = &fileElement;
        else
            elements.append(&fileElement);
    }
    QList<QList<const FileElement *>> byFile;
    // Files keep the order of their first element.
    for (const File *file : std::as_const(files))
        byFile.append(taking.value(file));
    return byFile;
}

XliffDocumentPatcher::Parts XliffDocumentPatcher::newUnitParts(
    const Token *token, const XliffUnitPairing::Group &group) const
{
    // A key the file never held, or one the user wants back, is the user's in every part;
    // another's target only where the user changed it since the last save.
    if (!token->hasSavedState() || m_restored.contains({ token, group }) || m_keyEdits.textChanged(token, group.target))
        return XliffUnitEditor::AllParts;
    // Otherwise the new unit gets no target: a key saved before whose target text is unchanged
    // gets a unit here only for a changed source.
    return Part::Id | Part::Source | Part::Note;
}

bool XliffDocumentPatcher::needsUnit(const Token *token, const XliffUnitPairing::Group &group) const
{
    const Placement placement { token, group };
    if (m_placed.contains(placement) || m_added.contains(placement))
        return false;
    if (m_restored.contains(placement))
        return true;
    // A key the user translated into the element's language; one whose source text no
    // unit of it carries (new, back by an undo, or in elements of other languages only)
    // also where it has a source text.
    return changedWithText(token, group.target)
        || (!m_placedLanguages.contains({ token, group.source }) && changedWithText(token, group.source));
}

bool XliffDocumentPatcher::changedWithText(const Token *token, const Language *language) const
{
    // A text counts only where the key has one in that language, so a text cleared by the user
    // asks for no unit.
    return m_keyEdits.textChanged(token, language) && XliffUnitEditor::textOf(token, language);
}

std::optional<Error> XliffDocumentPatcher::textWithoutElement() const
{
    // Languages are gathered from the disk scan, so one counts as named only if a file element on
    // disk names it as source or target.
    QHash<const File *, QSet<const Language *>> named;
    for (const FileElement &fileElement : m_scanner.fileElements()) {
        QSet<const Language *> &languages = named[fileElement.file];
        languages.insert(fileElement.sourceLanguage);
        languages.insert(fileElement.targetLanguage);
    }
    // Every File of the store is checked, including one with no file element, whose languages are
    // then all unnamed.
    for (File *file : File::findAllFilesInContext(m_context)) {
        const QSet<const Language *> &languages = named[file];
        for (Language *language : file->languages()) {
            if (languages.contains(language))
                continue;
            for (Token *token : file->tokens()) {
                if (!changedWithText(token, language))
                    continue;
                // Only the first such key is reported, and the save fails as a whole.
                const QString message = QCoreApplication::translate("XliffDocumentPatcher",
                    "%1, key \"%2\": the text in %3 has no place in the XLIFF file, as no <file> element for %1 "
                    "names that language. Nothing was saved; undo the edit to save the others.")
                                            .arg(file->path(), token->name(), language->name());
                return Error(ErrorDomain, TextWithoutElementCode, { { Error::LocalizedDescriptionKey, message } })
                    .setSubject({ file, language, token });
            }
        }
    }
    return std::nullopt;
}

const XliffDocumentPatcher::Unit *XliffDocumentPatcher::unitAddedOnDisk(
    const XliffUnitPairing::Group &group, const QString &id)
{
    const auto units = m_addedOnDisk.find({ group, id });
    // Each such unit takes one key.
    return units == m_addedOnDisk.end() || units->isEmpty() ? nullptr : units->takeFirst();
}

XliffDocumentPatcher::Parts XliffDocumentPatcher::trackedEdits(const Unit &saved, const Token *token) const
{
    const XliffDocumentScanner::FileElement &fileElement = *saved.body->fileElement;
    Parts edited;
    // These are tracked parts only; mergeUnit() narrows them to the ones that still differ from
    // the unit.
    edited.setFlag(Part::Id, m_keyEdits.renamed(token));
    edited.setFlag(Part::Source, m_keyEdits.textChanged(token, fileElement.sourceLanguage));
    edited.setFlag(Part::Target, m_keyEdits.textChanged(token, fileElement.targetLanguage));
    edited.setFlag(Part::Note, m_keyEdits.commentChanged(token));
    return edited;
}

XliffDocumentPatcher::Parts XliffDocumentPatcher::heldParts(const Unit &unit, const Token *token)
{
    const XliffDocumentScanner::FileElement &fileElement = *unit.body->fileElement;
    Parts parts;
    // Id is never set, since the unit already carries the key's name.
    parts.setFlag(Part::Source, XliffUnitEditor::textOf(token, fileElement.sourceLanguage).has_value());
    parts.setFlag(Part::Target, XliffUnitEditor::textOf(token, fileElement.targetLanguage).has_value());
    parts.setFlag(Part::Note, !token->comments().isEmpty());
    return parts;
}

XliffDocumentPatcher::Parts XliffDocumentPatcher::changedParts(const Unit &saved, const Unit &onDisk)
{
    Parts parts;
    // Id is not among the parts compared, so a rename on disk is not seen as a change here.
    parts.setFlag(Part::Source, !sameElement(saved.source, onDisk.source));
    parts.setFlag(Part::Target, !sameElement(saved.target, onDisk.target));
    parts.setFlag(Part::Note, !sameElement(saved.note, onDisk.note));
    return parts;
}

StringsFileEdits::Choice XliffDocumentPatcher::choose(
    const Unit &theirs, const Token *mine, Parts parts, StringsEntryMerge::Parts clashes) const
{
    const XliffDocumentScanner::FileElement &fileElement = *theirs.body->fileElement;
    // Only a question about the target alone names the target language. Any other set, including
    // source with target, names the source language, falling back to the other one where the
    // element lacks it.
    const bool aboutTarget = parts == Part::Target;
    Language *language = aboutTarget ? fileElement.targetLanguage : fileElement.sourceLanguage;
    if (!language)
        language = aboutTarget ? fileElement.sourceLanguage : fileElement.targetLanguage;
    // Without a language nothing of the unit was read: the edit is a name or a note.
    if (!m_resolveConflict || !language)
        return StringsFileEdits::Choice::KeepMine;
    const XliffDocumentScanner::Element &text = aboutTarget ? theirs.target : theirs.source;
    // Their side is the disk unit's id, its text in the chosen language and its note. With no key
    // of mine, as for a removed key, the other fields keep their initial values.
    StringsEntryEdit edit { StringsEntry { theirs.id, text.text, theirs.note.text }, 0, std::nullopt, 0, {} };
    if (mine) {
        edit.after = StringsEntry { mine->name(), XliffUnitEditor::textOf(mine, language).value_or(QString()),
            mine->comments() };
        edit.order = mine->index();
        edit.token = mine->objectID();
    }
    const StringsFileEdits::Choice choice = m_resolveConflict(fileElement.file, language, edit, clashes);
    // Cancel escapes as an exception, so patched() returns nothing.
    if (choice == StringsFileEdits::Choice::Cancel)
        throw XRStringsFileWriter::cancelledException();
    return choice;
}

StringsEntryMerge::Parts XliffDocumentPatcher::clashesOf(Parts parts)
{
    StringsEntryMerge::Parts clashes;
    // Source and target both map to Value and Note maps to Comment. Id has no counterpart, so a
    // rename alone clashes with nothing.
    clashes.setFlag(StringsEntryMerge::Part::Value, bool(parts & (Part::Source | Part::Target)));
    clashes.setFlag(StringsEntryMerge::Part::Comment, parts.testFlag(Part::Note));
    return clashes;
}

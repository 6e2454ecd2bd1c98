#pragma once

#include "formats/StringsFileEdits.h"
#include "formats/XliffDocumentScanner.h"
#include "formats/XliffKeyEdits.h"
#include "formats/XliffUnitEditor.h"
#include "platform/Error.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class File;
class FileEditTracker;
class Language;
class ManagedObjectContext;
class Token;

// Saves the user's edits into an XLIFF text as it is on disk now. The edits are what the
// store changed, in the keys and languages the edit tracker says were changed, since the
// document held `saved`, its text as last read or written: each unit of that text is
// paired with the key it stands for (XliffUnitPairing, by the names the file holds),
// found again in the text on disk (XliffUnitMatch), and only the parts of it the user
// changed are written there (XliffUnitEditor). A deleted key's unit goes, a new key gets a
// unit in each `file` element of its File that names a target language. What another
// program changed stays, its units too; where it changed a part of a unit that the user
// changed too, removed a unit that the user changed, changed one the user deleted, or
// added one the user added too, the user is asked.
class XliffDocumentPatcher
{
public:
    using ConflictResolver = std::function<StringsFileEdits::Choice(
        File *file, Language *language, const StringsEntryEdit &edit, StringsEntryMerge::Parts clashes)>;
    // Without a resolver the user's edit wins.
    XliffDocumentPatcher(
        ManagedObjectContext *context, const FileEditTracker &tracker, ConflictResolver resolveConflict);

    // The text on disk with the edits; nothing and an error when it is not XLIFF. Throws
    // Exception when the user cancels a question (XRStringsFileWriter::CancelledError).
    std::optional<QString> patched(const QString &text, const QString &saved, Error *error);
    // After patched(): the text on disk was no longer the one last read or written.
    bool metChangesOnDisk() const { return m_metChangesOnDisk; }
    // One warning for each key with characters XML cannot carry, which were left out.
    const QList<Error> &warnings() const { return m_warnings; }

private:
    using Unit = XliffDocumentScanner::Unit;
    using FileElement = XliffDocumentScanner::FileElement;
    using Parts = XliffUnitEditor::Parts;
    using Part = XliffUnitEditor::Part;

    // What a unit of the saved text stands for: a key of the store, a key the user
    // removed since, or neither (a unit another program wrote).
    struct Pairing
    {
        const Token *token = nullptr;
        bool removed = false;
        qint32 order = 0;
    };

    // The text as scanned (bare ampersands escaped where that made it well-formed).
    static std::optional<QString> scanned(XliffDocumentScanner &scanner, const QString &text, Error *error);
    QList<Pairing> pairings(const XliffDocumentScanner &saved) const;
    void mergeUnit(const Unit &saved, const Unit *onDisk, const Token *token);
    void removeUnit(const Unit &saved, const Unit *onDisk);
    // Adds units for keys that have none in the elements of their texts' languages.
    void addUnits();
    void addUnit(const FileElement &fileElement, const Token *token,
        QHash<const FileElement *, QList<XliffUnitEditor::NewUnit>> &added);
    // The parts of the key a unit added for it holds.
    Parts newUnitParts(const Token *token, const XliffUnitPairing::Group &group) const;
    // For each File, the last element of each pair of languages, in document order.
    QList<QList<const FileElement *>> elementsTakingNewKeys() const;
    // Whether a key without a unit among the group's elements on disk gets one: one the
    // user gave a text in the group's language, or one whose unit another program
    // removed while the user kept their edit of it.
    bool needsUnit(const Token *token, const XliffUnitPairing::Group &group) const;
    // Where another program wrote a unit with the key's name that the user added too.
    const Unit *unitAddedOnDisk(const XliffUnitPairing::Group &group, const QString &id);
    // The parts of the unit that the user changed since it was saved.
    Parts editedParts(const Unit &saved, const Token *token) const;
    // What a key new to the file holds for a unit: its texts and note, where it has them.
    static Parts heldParts(const Unit &unit, const Token *token);
    static Parts changedParts(const Unit &saved, const Unit &onDisk);
    // Asks about the parts of a unit (the first one names the language) that clash.
    StringsFileEdits::Choice choose(
        const Unit &theirs, const Token *mine, Parts parts, StringsEntryMerge::Parts clashes) const;
    static StringsEntryMerge::Parts clashesOf(Parts parts);

    const FileEditTracker &m_tracker;
    XliffKeyEdits m_keyEdits;
    ConflictResolver m_resolveConflict;
    XliffDocumentScanner m_scanner;
    XliffDocumentScanner m_savedScanner;
    QString m_text;
    std::optional<XliffUnitEditor> m_editor;
    // Keys whose units stay in the text, with the languages of their elements; keys whose
    // removed unit the user wants back.
    using Placement = std::pair<const Token *, XliffUnitPairing::Group>;
    QSet<Placement> m_placed;
    QSet<const Token *> m_placedTokens;
    QSet<Placement> m_restored;
    // For each unit on disk, whether the saved text does not hold it.
    QList<bool> m_addedOnDisk;
    bool m_metChangesOnDisk = false;
    QList<Error> m_warnings;
};

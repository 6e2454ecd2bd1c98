#pragma once

#include "formats/StringsFileEdits.h"
#include "formats/XliffDocumentScanner.h"
#include "formats/XliffKeyEdits.h"
#include "formats/XliffUnitEditor.h"
#include "platform/Error.h"

#include <QHash>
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
// unit in each `file` element of its File that names a target language, and a key gets
// one where its text in a language has no unit of it in an element of that language
// yet. A text that no element of its File can carry fails the save. What another
// program changed stays, its units too; where it changed a part of a unit that the user
// changed too, removed a unit that the user changed, changed one the user deleted, or
// added one the user added too, the user is asked.
class XliffDocumentPatcher
{
public:
    static const QString ErrorDomain;
    // A key has a text in a language that no `file` element of its File names.
    static constexpr int TextWithoutElementCode = 1;

    using ConflictResolver = std::function<StringsFileEdits::Choice(
        File *file, Language *language, const StringsEntryEdit &edit, StringsEntryMerge::Parts clashes)>;
    // Without a resolver the user's edit wins.
    XliffDocumentPatcher(
        ManagedObjectContext *context, const FileEditTracker &tracker, ConflictResolver resolveConflict);

    // The text on disk with the edits; nothing and an error when it is not XLIFF or
    // cannot carry an edited text (TextWithoutElementCode). Throws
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
    using Placement = std::pair<const Token *, XliffUnitPairing::Group>;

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
    // The units on disk that the saved text does not hold, by group and id.
    void noteUnitsAddedOnDisk(const QList<qsizetype> &matched);
    void mergeUnit(const Unit &saved, const Unit *onDisk, const Token *token);
    // The key keeps its unit (or the lack of one) among the elements of the placement.
    void place(const Placement &placement, QSet<Placement> &into);
    void removeUnit(const Unit &saved, const Unit *onDisk);
    // Adds units for keys that have none in the elements of their texts' languages.
    void addUnits();
    // A unit for the key, after units for the keys of its name before it that have none
    // among the element's group: the n-th unit of an id there reads as the n-th key of
    // that name.
    void addUnit(const FileElement &fileElement, const Token *token,
        QHash<const FileElement *, QList<XliffUnitEditor::NewUnit>> &added);
    void addOneUnit(const FileElement &fileElement, const Token *token,
        QHash<const FileElement *, QList<XliffUnitEditor::NewUnit>> &added);
    // The parts of the key a unit added for it holds.
    Parts newUnitParts(const Token *token, const XliffUnitPairing::Group &group) const;
    // For each File, the last element of each pair of languages, in document order.
    QList<QList<const FileElement *>> elementsTakingNewKeys() const;
    // Whether a key without a unit among the group's elements on disk gets one: one the
    // user gave a text in the group's target language, or in its source language where no
    // unit of the key stands in an element of that language, or one whose unit another
    // program removed while the user kept their edit of it.
    bool needsUnit(const Token *token, const XliffUnitPairing::Group &group) const;
    bool changedWithText(const Token *token, const Language *language) const;
    // The error for the first key the user gave a text in a language that no element of
    // its File names, so that the text has nowhere to go; none when there is no such key.
    std::optional<Error> textWithoutElement() const;
    // Where another program wrote a unit with the key's name that the user added too.
    const Unit *unitAddedOnDisk(const XliffUnitPairing::Group &group, const QString &id);
    // The parts of the unit whose part of the key the user changed since it was saved,
    // whether the store holds them otherwise than the unit or not.
    Parts trackedEdits(const Unit &saved, const Token *token) const;
    // What a key new to the file holds for a unit: its texts and note, where it has them.
    static Parts heldParts(const Unit &unit, const Token *token);
    static Parts changedParts(const Unit &saved, const Unit &onDisk);
    // Asks about the parts of a unit (the first one names the language) that clash.
    StringsFileEdits::Choice choose(
        const Unit &theirs, const Token *mine, Parts parts, StringsEntryMerge::Parts clashes) const;
    static StringsEntryMerge::Parts clashesOf(Parts parts);

    ManagedObjectContext *m_context;
    const FileEditTracker &m_tracker;
    XliffKeyEdits m_keyEdits;
    ConflictResolver m_resolveConflict;
    XliffDocumentScanner m_scanner;
    XliffDocumentScanner m_savedScanner;
    QString m_text;
    std::optional<XliffUnitEditor> m_editor;
    // Keys whose units stay in the text, with the languages of their elements; keys whose
    // removed unit the user wants back; the languages of the elements of either; keys
    // given a unit.
    QSet<Placement> m_placed;
    QSet<const Token *> m_placedTokens;
    QSet<Placement> m_restored;
    QSet<Placement> m_added;
    QSet<std::pair<const Token *, const Language *>> m_placedLanguages;
    // The units on disk that the saved text does not hold, in document order, by the
    // group and id a new key takes one by.
    QHash<std::pair<XliffUnitPairing::Group, QString>, QList<const Unit *>> m_addedOnDisk;
    bool m_metChangesOnDisk = false;
    QList<Error> m_warnings;
};

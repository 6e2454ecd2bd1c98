#pragma once

#include "formats/StringsEntryEdit.h"

#include <QHash>
#include <QString>

#include <optional>

// The bytes that entries of one language's file had before a save replaced or removed
// them, by what they read as: an edit that brings an entry back (an undo) writes it as
// it was written, and where it stood, so that undoing every edit gives the file back
// byte for byte.
class StringsEntryForms
{
public:
    // An entry of the file, by key and how many entries of that key stand before it.
    struct Place
    {
        QString key;
        qsizetype occurrence = 0;

        friend bool operator==(const Place &, const Place &) = default;
    };

    struct Removed
    {
        // From its first own comment to its semicolon.
        QString text;
        // The white space between it and the entry before (or the file's own comments).
        QString spaceBefore;
        // The white space between it and the entry after (or what ends the file).
        QString spaceAfter;
        // Its neighbours; none where it stood first or last.
        std::optional<Place> before;
        std::optional<Place> after;
    };

    // The first text remembered for an entry stays: it is the oldest, the file's own.
    void rememberText(const StringsEntry &entry, const QString &text);
    // The text an entry had, or nullptr.
    const QString *text(const StringsEntry &entry) const;

    // The latest removal of an entry is where it stood last.
    void rememberRemoved(const StringsEntry &entry, Removed removed) { m_removed.insert(entry, std::move(removed)); }
    const Removed *removed(const StringsEntry &entry) const;

private:
    QHash<StringsEntry, QString> m_texts;
    QHash<StringsEntry, Removed> m_removed;
};

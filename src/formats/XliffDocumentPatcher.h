#pragma once

#include "formats/TextPatch.h"
#include "formats/XliffDocumentScanner.h"
#include "platform/Error.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class ManagedObjectContext;
class Token;

// Saves the store into the XLIFF text it was read from: rewrites the source, target and
// last note of the units whose texts the store changed (and a target's `state` that the
// change makes untrue), drops the units of deleted keys and adds units for new keys.
// Every other character stays as it was: elements and attributes we do not interpret,
// attribute order, quoting, indentation and line ends.
class XliffDocumentPatcher
{
public:
    explicit XliffDocumentPatcher(ManagedObjectContext *context) : m_context(context), m_scanner(context) { }

    // The text with the store's changes; nothing and an error when it is not XLIFF.
    std::optional<QString> patched(const QString &text, Error *error);
    // One warning for each key with characters XML cannot carry, which were left out.
    const QList<Error> &warnings() const { return m_warnings; }

private:
    using Element = XliffDocumentScanner::Element;
    using Unit = XliffDocumentScanner::Unit;
    using Body = XliffDocumentScanner::Body;

    void patchUnit(const Unit &unit, const Token *token);
    void patchTarget(const Unit &unit, const QString &text);
    void patchNote(const Unit &unit, const QString &comment);
    void removeUnit(const Unit &unit);
    void addUnits(const Body &body, const QList<const Token *> &tokens);
    QString unitText(const Body &body, const Token *token, const QString &indentation, const QString &childIndentation);
    // Replaces an element's content, turning an empty-element tag into a pair.
    void replaceContent(const Element &element, const QString &content);
    QString escaped(const QString &text, const Body &body, const QString &key);

    ManagedObjectContext *m_context;
    XliffDocumentScanner m_scanner;
    QStringView m_text;
    QString m_lineBreak;
    TextPatch m_patch;
    QList<Error> m_warnings;
};

#pragma once

#include "formats/TextPatch.h"
#include "formats/XliffDocumentScanner.h"
#include "formats/XmlTextWriter.h"
#include "platform/Error.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ManagedObjectContext;
class Token;

// Saves the store into the XLIFF text it was read from, unit by unit: each unit is paired
// with the key it was read into (XliffUnitPairing, by the names the file holds), and only
// what the store changed is rewritten: a renamed key's `id` (and a `resname` equal to
// it), the source, target and last note (and a target's `state` that the change makes
// untrue); a cleared translation's target goes, a deleted key's unit goes, a new key gets
// a unit in each `file` element of its File that names a target language. Every other
// character stays as it was: elements and attributes we do not interpret, attribute
// order, quoting, indentation and line ends.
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
    using FileElement = XliffDocumentScanner::FileElement;

    // The key of each unit, index for index; nullptr for a unit whose key is gone.
    QList<const Token *> pairedTokens() const;
    void patchUnit(const Unit &unit, const Token *token);
    void renameUnit(const Unit &unit, const QString &name);
    void patchSource(const Unit &unit, const Token *token, QStringList &leadingChildren);
    void patchTarget(const Unit &unit, const Token *token, QStringList &leadingChildren);
    // New children of a unit: those that go before its others, and those that go last.
    void addChildren(const Unit &unit, const QStringList &leading, const QStringList &trailing);
    void addUnits(const QList<const Token *> &paired);
    void addUnits(const FileElement &fileElement, const QList<const Token *> &tokens);
    QString unitText(const FileElement &fileElement, const Token *token, const QString &indentation,
        const QString &childIndentation);
    QString childElement(const Unit &unit, const QString &name, const QString &text);
    // Removes an element, with its line when nothing else stands on it.
    void removeElement(const Element &element);
    // Replaces an element's content, turning an empty-element tag into a pair.
    void replaceContent(const Element &element, const QString &content);
    QString escaped(const QString &text, const FileElement &fileElement, const QString &key,
        XmlTextWriter::Escape escape = XmlTextWriter::Escape::Text);

    ManagedObjectContext *m_context;
    XliffDocumentScanner m_scanner;
    QStringView m_text;
    QString m_lineBreak;
    TextPatch m_patch;
    QList<Error> m_warnings;
};

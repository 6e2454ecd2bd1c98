#pragma once

#include "formats/TextPatch.h"
#include "formats/XliffDocumentScanner.h"
#include "formats/XmlTextWriter.h"
#include "platform/Error.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

class Language;
class Token;

// Writes keys of the store over the units of one scanned XLIFF text, part by part, and
// keeps every other character as it was: elements and attributes it does not interpret,
// attribute order, quoting, indentation and line ends. What to write where is the
// caller's choice (XliffDocumentPatcher).
class XliffUnitEditor
{
public:
    using Element = XliffDocumentScanner::Element;
    using Unit = XliffDocumentScanner::Unit;
    using Body = XliffDocumentScanner::Body;
    using FileElement = XliffDocumentScanner::FileElement;

    // The parts of a unit a key's edit may change.
    enum class Part { Id = 1, Source = 2, Target = 4, Note = 8 };
    Q_DECLARE_FLAGS(Parts, Part)
    static constexpr Parts AllParts { 0xf };

    // The text must be the one the scanner scanned, and outlive the editor.
    XliffUnitEditor(QStringView text, const XliffDocumentScanner &scanner);

    // The parts of the unit that writing the key over it would change. Where the target's
    // language is the source's, one text stands for both: the target's where the unit
    // has one, else the source's, which a deleted text empties.
    static Parts differences(const Unit &unit, const Token *token);
    // The key's text in the language; none without a language or a text in it.
    static std::optional<QString> textOf(const Token *token, const Language *language);

    // Writes those parts of the key over the unit's, each one of its differences(): a
    // renamed key's `id` (and a `resname` equal to it), the source, the target (with a
    // `state` that the change makes untrue) and the last note. A cleared translation's
    // target goes.
    void write(const Unit &unit, const Token *token, Parts parts);
    // Removes the unit with its lines.
    void remove(const Unit &unit);
    // A key to add a unit for, and the parts of it to write (an empty source otherwise).
    struct NewUnit
    {
        const Token *token = nullptr;
        Parts parts = AllParts;
    };
    // Adds a unit for each key at the end of the element's last body (a body is made
    // where it has none), in the document's indentation and line ends.
    void addUnits(const FileElement &fileElement, const QList<NewUnit> &units);

    QString appliedText() const { return m_patch.appliedTo(m_text); }
    // One warning for each key with characters XML cannot carry, which were left out.
    const QList<Error> &warnings() const { return m_warnings; }

private:
    void rename(const Unit &unit, const QString &name);
    void writeSource(const Unit &unit, const Token *token, QStringList &leadingChildren);
    void writeTarget(const Unit &unit, const Token *token, QStringList &leadingChildren);
    // New children of a unit: those that go before its others, and those that go last.
    void addChildren(const Unit &unit, const QStringList &leading, const QStringList &trailing);
    QString unitText(const FileElement &fileElement, const NewUnit &newUnit, const QString &indentation,
        const QString &childIndentation);
    QString childElement(const Unit &unit, const QString &name, const QString &text);
    // Removes an element, with its line when nothing else stands on it.
    void removeElement(const Element &element);
    // Replaces an element's content, turning an empty-element tag into a pair.
    void replaceContent(const Element &element, const QString &content);
    QString escaped(const QString &text, const FileElement &fileElement, const QString &key,
        XmlTextWriter::Escape escape = XmlTextWriter::Escape::Text);

    QStringView m_text;
    QString m_lineBreak;
    QString m_indentationStep;
    TextPatch m_patch;
    QList<Error> m_warnings;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(XliffUnitEditor::Parts)

/*
 * Edits an XLIFF text in place: each change is recorded in m_patch as a replacement or insertion
 * at positions of the original text, and everything else is kept byte for byte. differences
 * compares a unit with its key and returns the changed Parts, and write applies them. rename
 * rewrites the id; writeSource and writeTarget replace contents or queue new children. addChildren
 * puts queued sources and targets after the start tag and notes before the end tag, in the
 * document's own line breaks and indentation. addUnits appends new units to a file element's last
 * body, and escaped collects characters that XML cannot carry into m_warnings.
 */
#include "formats/XliffUnitEditor.h"

#include "formats/XliffFileWriter.h"
#include "formats/XmlStartTag.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

namespace {
// The state a target's new text makes true, when the old one no longer is.
std::optional<QString> stateAfterEdit(QStringView state, bool emptied)
{
    // For example "new" with a non-empty text becomes "translated", and "translated" emptied
    // becomes "needs-translation"; "new" emptied or "final" edited stays as it is.
    const bool untranslated = state == u"new" || state == u"needs-translation";
    if (!emptied && untranslated)
        return QStringLiteral("translated");
    if (emptied && !untranslated)
        return QStringLiteral("needs-translation");
    return std::nullopt;
}

// "xliff:" for elements written with a prefix, so that new ones match their siblings.
QString prefixOf(const QString &qualifiedName)
{
    // "xliff:trans-unit" gives "xliff:"; a name without a colon makes indexOf return -1 and gives
    // an empty prefix.
    return qualifiedName.left(qualifiedName.indexOf(u':') + 1);
}

// The position where a line holding only indentation and the element at `position`
// starts, so that removing from there takes the element's whole line.
qsizetype lineStartBefore(QStringView text, qsizetype position)
{
    // Without indentation alone before the element, the element is not on its own line and only
    // the element itself is removed.
    const std::optional<QStringView> indentation = XmlStartTag::indentationBefore(text, position);
    if (!indentation)
        return position;
    // Steps back over "\n" and then "\r", so that in "\r\n    <target>" the removal starts at the
    // carriage return and the line break after the element stays for the next line.
    qsizetype start = position - indentation->size();
    if (start > 0 && text[start - 1] == u'\n')
        --start;
    if (start > 0 && text[start - 1] == u'\r')
        --start;
    return start;
}
} // namespace

XliffUnitEditor::XliffUnitEditor(QStringView text, const XliffDocumentScanner &scanner)
    : m_text(text),
      m_lineBreak(text.contains(u"\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n")),
      m_indentationStep(scanner.indentationStep())
{ }

// std::nullopt (no text) is kept apart from an empty text: a missing target text removes the
// target, while an empty one keeps it.
std::optional<QString> XliffUnitEditor::textOf(const Token *token, const Language *language)
{
    const LocalizedString *text = language ? token->localizedStringForLanguage(language) : nullptr;
    return text ? std::optional<QString>(text->localizedString()) : std::nullopt;
}

XliffUnitEditor::Parts XliffUnitEditor::differences(const Unit &unit, const Token *token)
{
    const FileElement &fileElement = *unit.body->fileElement;
    const Language *source = fileElement.sourceLanguage;
    const Language *target = fileElement.targetLanguage;
    Parts parts;
    if (token->name() != unit.id)
        parts |= Part::Id;
    // The source stands for the text also where the target goes with a deleted text.
    if (source && (source != target || !unit.target.isPresent() || !textOf(token, target))) {
        const std::optional<QString> text = textOf(token, source);
        // A source is never removed: a unit needs one.
        if (unit.source.isPresent() ? text.value_or(QString()) != unit.source.text : text && !text->isEmpty())
            parts |= Part::Source;
    }
    // A target is compared when the file names a target language other than the source, or when
    // the unit already has one.
    if (target && (target != source || unit.target.isPresent())) {
        const std::optional<QString> text = textOf(token, target);
        // A present target changes when the key has no text (it will be removed) or another text;
        // a missing one changes only for a non-empty text.
        if (unit.target.isPresent() ? !text || *text != unit.target.text : text && !text->isEmpty())
            parts |= Part::Target;
    }
    if (token->comments() != unit.note.text)
        parts |= Part::Note;
    return parts;
}

void XliffUnitEditor::write(const Unit &unit, const Token *token, Parts parts)
{
    // Source and target are collected in `leading` in that order, so that a new source stands
    // before a new target, as XLIFF orders them.
    if (parts & Part::Id)
        rename(unit, token->name());
    QStringList leading;
    if (parts & Part::Source)
        writeSource(unit, token, leading);
    if (parts & Part::Target)
        writeTarget(unit, token, leading);
    QStringList trailing;
    if (parts & Part::Note) {
        // A cleared comment empties the note rather than removing it: the note before it
        // would otherwise become the comment on the next read.
        if (unit.note.isPresent())
            replaceContent(unit.note, escaped(token->comments(), *unit.body->fileElement, unit.id));
        else
            trailing.append(childElement(unit, QStringLiteral("note"), token->comments()));
    }
    // Called once, so that all new children of the unit go in with one insertion per place.
    addChildren(unit, leading, trailing);
}

void XliffUnitEditor::rename(const Unit &unit, const QString &name)
{
    // The tag is read from the original text, so its attribute positions match the other patches
    // of this write.
    const XmlStartTag tag(m_text, unit.element.tagEnd);
    const auto rename = [&](const std::optional<XmlStartTag::AttributeValue> &value) {
        if (!value)
            return;
        // The value keeps its quote character, and the name is escaped for that quote.
        const auto escape
            = value->quote == u'\'' ? XmlTextWriter::Escape::SingleQuotedAttribute : XmlTextWriter::Escape::Attribute;
        m_patch.replace(value->start, value->end, escaped(name, *unit.body->fileElement, name, escape));
    };
    if (const auto id = tag.attributeValue(u"id")) {
        rename(id);
    } else {
        // A unit without an id reads as a key without a name: a name needs the attribute.
        m_patch.insert(unit.element.tagStart + 1 + unit.element.qualifiedName.size(),
            QStringLiteral(" id=\"") + escaped(name, *unit.body->fileElement, name, XmlTextWriter::Escape::Attribute)
                + u'"');
    }
    // A resname is renamed only when it equalled the old id; a resname of its own stays.
    if (unit.resname == unit.id)
        rename(tag.attributeValue(u"resname"));
}

void XliffUnitEditor::writeSource(const Unit &unit, const Token *token, QStringList &leadingChildren)
{
    const FileElement &fileElement = *unit.body->fileElement;
    // A key without a source text writes an empty source, since a unit needs one.
    const QString text = textOf(token, fileElement.sourceLanguage).value_or(QString());
    if (unit.source.isPresent())
        replaceContent(unit.source, escaped(text, fileElement, unit.id));
    else
        leadingChildren.append(childElement(unit, QStringLiteral("source"), text));
}

void XliffUnitEditor::writeTarget(const Unit &unit, const Token *token, QStringList &leadingChildren)
{
    const FileElement &fileElement = *unit.body->fileElement;
    const std::optional<QString> text = textOf(token, fileElement.targetLanguage);
    const Element &target = unit.target;
    if (target.isPresent()) {
        // The editor deletes the translations it clears; an empty target would read back
        // as an empty translation.
        if (!text) {
            // The whole line of the target goes, through removeElement.
            removeElement(target);
            return;
        }
        replaceContent(target, escaped(*text, fileElement, unit.id));
        const XmlStartTag tag(m_text, target.tagEnd);
        if (const auto state = tag.attributeValue(u"state")) {
            // Read from the original text at the attribute value's positions.
            const QStringView old = m_text.sliced(state->start, state->end - state->start);
            if (const std::optional<QString> updated = stateAfterEdit(old, text->isEmpty()))
                m_patch.replace(state->start, state->end, *updated);
        }
        return;
    }
    // differences sets Target for a unit without a target only when the key has a non-empty text.
    const QString element = childElement(unit, QStringLiteral("target"), *text);
    // Without a source position the target is queued after the source that writeSource may have
    // queued.
    if (unit.afterSource < 0) {
        leadingChildren.append(element);
        return;
    }
    const std::optional<QStringView> indentation = XmlStartTag::indentationBefore(m_text, unit.source.tagStart);
    // On the source's indentation and a new line when the source starts its own line; otherwise
    // directly after it.
    m_patch.insert(unit.afterSource, (indentation ? m_lineBreak + indentation->toString() : QString()) + element);
}

void XliffUnitEditor::addChildren(const Unit &unit, const QStringList &leading, const QStringList &trailing)
{
    if (leading.isEmpty() && trailing.isEmpty())
        return;
    const Element &element = unit.element;
    const std::optional<QStringView> unitIndentation = XmlStartTag::indentationBefore(m_text, element.tagStart);
    // The unit's measured child indentation comes first, then the unit's own indentation plus one
    // step; with neither, children are written without line breaks.
    const std::optional<QString> childIndentation = unit.childIndentation ? unit.childIndentation
        : unitIndentation ? std::optional<QString>(unitIndentation->toString() + m_indentationStep)
                          : std::nullopt;
    const auto onLines = [&](const QStringList &children) {
        QString text;
        for (const QString &child : children)
            text += (childIndentation ? m_lineBreak + *childIndentation : QString()) + child;
        return text;
    };
    if (element.empty) {
        const QString end = childIndentation && unitIndentation ? m_lineBreak + unitIndentation->toString() : QString();
        // "/>" becomes ">", then the children, then a line break with the unit's indentation and
        // the end tag; e.g. `<trans-unit id="a"/>` gets a body.
        m_patch.replace(element.tagEnd - 2, element.tagEnd,
            u'>' + onLines(leading + trailing) + end + QStringLiteral("</") + element.qualifiedName + u'>');
        return;
    }
    if (!leading.isEmpty())
        m_patch.insert(element.tagEnd, onLines(leading));
    if (trailing.isEmpty())
        return;
    const std::optional<QStringView> endIndentation = XmlStartTag::indentationBefore(m_text, element.contentEnd);
    if (endIndentation && childIndentation)
        m_patch.insert(
            element.contentEnd - endIndentation->size(), onLines(trailing).sliced(m_lineBreak.size()) + m_lineBreak);
    else
        m_patch.insert(element.contentEnd, onLines(trailing));
}

void XliffUnitEditor::remove(const Unit &unit)
{
    // Removes the unit's whole line when it stands alone on it.
    removeElement(unit.element);
}

void XliffUnitEditor::addUnits(const FileElement &fileElement, const QList<NewUnit> &newUnits)
{
    const Body *body = fileElement.lastBody;
    // Measured indentations come first, each missing one adds a step: file "  " and step "  " with
    // no body give body "    ", units "      ", children "        ".
    const QString bodyIndentation = body ? body->indentation : fileElement.indentation + m_indentationStep;
    const QString indentation
        = body && body->unitIndentation ? *body->unitIndentation : bodyIndentation + m_indentationStep;
    const QString childIndentation
        = body && body->childIndentation ? *body->childIndentation : indentation + m_indentationStep;
    QString units;
    for (const NewUnit &newUnit : newUnits)
        units += indentation + unitText(fileElement, newUnit, indentation, childIndentation) + m_lineBreak;

    // A file element without a body gets one.
    const Element &element = body ? body->element : fileElement.element;
    if (!body) {
        // The new body takes the file element's prefix, so that it matches its siblings.
        const QString name = prefixOf(element.qualifiedName) + QStringLiteral("body");
        units = bodyIndentation + u'<' + name + u'>' + m_lineBreak + units + bodyIndentation + QStringLiteral("</")
            + name + u'>' + m_lineBreak;
    }
    const QString outerIndentation = body ? body->indentation : fileElement.indentation;
    if (element.empty) {
        // A self-closing element is opened, filled with the units and closed, as in addChildren.
        m_patch.replace(element.tagEnd - 2, element.tagEnd,
            u'>' + m_lineBreak + units + outerIndentation + QStringLiteral("</") + element.qualifiedName + u'>');
        return;
    }
    if (const std::optional<QStringView> endIndentation = XmlStartTag::indentationBefore(m_text, element.contentEnd))
        m_patch.insert(element.contentEnd - endIndentation->size(), units);
    else
        m_patch.insert(element.contentEnd, m_lineBreak + units);
}

QString XliffUnitEditor::unitText(
    const FileElement &fileElement, const NewUnit &newUnit, const QString &indentation, const QString &childIndentation)
{
    const Token *token = newUnit.token;
    const QString prefix = prefixOf(fileElement.element.qualifiedName);
    const auto element = [&](const QString &name, const QString &text) {
        return m_lineBreak + childIndentation + u'<' + prefix + name + u'>' + escaped(text, fileElement, token->name())
            + QStringLiteral("</") + prefix + name + u'>';
    };
    // Written as contentForFiles writes a unit: an id and xml:space="preserve".
    QString unit = u'<' + prefix + QStringLiteral("trans-unit id=\"")
        + escaped(token->name(), fileElement, token->name(), XmlTextWriter::Escape::Attribute)
        + QStringLiteral("\" xml:space=\"preserve\">");
    // A unit needs a source, if only an empty one.
    const bool withSource = newUnit.parts.testFlag(Part::Source);
    // Without Part::Source the source is still written, but empty.
    unit += element(QStringLiteral("source"),
        withSource ? textOf(token, fileElement.sourceLanguage).value_or(QString()) : QString());
    // A target is written only for a non-empty text in a language other than the source.
    if (newUnit.parts.testFlag(Part::Target) && fileElement.targetLanguage != fileElement.sourceLanguage) {
        const QString target = textOf(token, fileElement.targetLanguage).value_or(QString());
        if (!target.isEmpty())
            unit += element(QStringLiteral("target"), target);
    }
    if (newUnit.parts.testFlag(Part::Note) && !token->comments().isEmpty())
        unit += element(QStringLiteral("note"), token->comments());
    return unit + m_lineBreak + indentation + QStringLiteral("</") + prefix + QStringLiteral("trans-unit>");
}

QString XliffUnitEditor::childElement(const Unit &unit, const QString &name, const QString &text)
{
    const QString qualifiedName = prefixOf(unit.element.qualifiedName) + name;
    // Warnings name the key by the unit's old id, even when the unit is renamed in the same write.
    return u'<' + qualifiedName + u'>' + escaped(text, *unit.body->fileElement, unit.id) + QStringLiteral("</")
        + qualifiedName + u'>';
}

void XliffUnitEditor::removeElement(const Element &element)
{
    // Starts at the line break before the element when it stands alone on its line, so no empty
    // line is left.
    m_patch.replace(lineStartBefore(m_text, element.tagStart), element.end, QString());
}

void XliffUnitEditor::replaceContent(const Element &element, const QString &content)
{
    if (element.empty)
        m_patch.replace(
            element.tagEnd - 2, element.tagEnd, u'>' + content + QStringLiteral("</") + element.qualifiedName + u'>');
    else
        m_patch.replace(element.tagEnd, element.contentEnd, content);
}

QString XliffUnitEditor::escaped(
    const QString &text, const FileElement &fileElement, const QString &key, XmlTextWriter::Escape escape)
{
    QString escaped;
    QString leftOut;
    XmlTextWriter::appendEscaped(escaped, text, escape, &leftOut);
    // Each call adds at most one warning, for the characters left out of this one text.
    if (!leftOut.isEmpty())
        m_warnings.append(XliffFileWriter::leftOutCharactersWarning(fileElement.original, key, leftOut));
    // Line breaks in the file's own style; a parser reads either as a line feed, and
    // carriage returns of the text itself are references by now.
    if (m_lineBreak.size() > 1 && escape == XmlTextWriter::Escape::Text)
        escaped.replace(u'\n', m_lineBreak);
    return escaped;
}

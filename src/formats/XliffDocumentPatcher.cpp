#include "formats/XliffDocumentPatcher.h"

#include "formats/BareAmpersandRepair.h"
#include "formats/XliffFileWriter.h"
#include "formats/XmlStartTag.h"
#include "formats/XmlTextWriter.h"
#include "model/File.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

#include <QHash>

namespace {
std::optional<QString> textOf(const Token *token, const Language *language)
{
    const LocalizedString *text = language ? token->localizedStringForLanguage(language) : nullptr;
    return text ? std::optional<QString>(text->localizedString()) : std::nullopt;
}

// The state a target's new text makes true, when the old one no longer is.
std::optional<QString> stateAfterEdit(QStringView state, bool emptied)
{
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
    return qualifiedName.left(qualifiedName.indexOf(u':') + 1);
}

// The position where a line holding only indentation and the element at `position`
// starts, so that removing from there takes the element's whole line.
qsizetype lineStartBefore(QStringView text, qsizetype position)
{
    const std::optional<QStringView> indentation = XmlStartTag::indentationBefore(text, position);
    if (!indentation)
        return position;
    qsizetype start = position - indentation->size();
    if (start > 0 && text[start - 1] == u'\n')
        --start;
    if (start > 0 && text[start - 1] == u'\r')
        --start;
    return start;
}
} // namespace

std::optional<QString> XliffDocumentPatcher::patched(const QString &text, Error *error)
{
    QString source = text;
    Error scanError;
    if (!m_scanner.scan(source, &scanError)) {
        // The reader read such files with their bare ampersands escaped; so is the save.
        source = QString::fromUtf8(BareAmpersandRepair::repaired(text.toUtf8()));
        if (source == text || !m_scanner.scan(source, nullptr)) {
            Error::set(error, scanError);
            return std::nullopt;
        }
    }
    m_text = source;
    m_lineBreak = source.contains(u"\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
    m_patch = TextPatch();
    m_warnings.clear();

    QSet<const Token *> written;
    for (const Unit &unit : m_scanner.units()) {
        if (!unit.body->file)
            continue;
        const Token *token = Token::findTokenWithName(unit.id, unit.body->file, m_context);
        if (!token) {
            removeUnit(unit);
            continue;
        }
        written.insert(token);
        patchUnit(unit, token);
    }
    // New keys go to the last body of their file.
    QHash<const File *, const Body *> lastBodies;
    for (const Body &body : m_scanner.bodies())
        lastBodies.insert(body.file, &body);
    for (const Body *body : std::as_const(lastBodies)) {
        QList<const Token *> added;
        for (const Token *token : body->file ? body->file->tokens() : QList<Token *>()) {
            if (!written.contains(token))
                added.append(token);
        }
        if (!added.isEmpty())
            addUnits(*body, added);
    }
    return m_patch.appliedTo(source);
}

void XliffDocumentPatcher::patchUnit(const Unit &unit, const Token *token)
{
    // A text read from an element and gone from the store was cleared: the editor
    // deletes the translations it empties.
    if (unit.source.isPresent() && unit.body->sourceLanguage) {
        const QString source = textOf(token, unit.body->sourceLanguage).value_or(QString());
        if (source != unit.source.text)
            replaceContent(unit.source, escaped(source, *unit.body, unit.id));
    }
    if (unit.body->targetLanguage) {
        const std::optional<QString> target = textOf(token, unit.body->targetLanguage);
        if (target || unit.target.isPresent())
            patchTarget(unit, target.value_or(QString()));
    }
    if (token->comments() != unit.note.text)
        patchNote(unit, token->comments());
}

void XliffDocumentPatcher::patchTarget(const Unit &unit, const QString &text)
{
    const Element &target = unit.target;
    if (target.isPresent()) {
        if (text == target.text)
            return;
        replaceContent(target, escaped(text, *unit.body, unit.id));
        const XmlStartTag tag(m_text, target.tagEnd);
        if (const auto state = tag.attributeValue(u"state")) {
            const QStringView old = m_text.sliced(state->start, state->end - state->start);
            if (const std::optional<QString> updated = stateAfterEdit(old, text.isEmpty()))
                m_patch.replace(state->start, state->end, *updated);
        }
        return;
    }
    if (text.isEmpty() || unit.afterSource < 0)
        return;
    const QString name = prefixOf(unit.source.qualifiedName) + QStringLiteral("target");
    const std::optional<QStringView> indentation = XmlStartTag::indentationBefore(m_text, unit.source.tagStart);
    const QString lead = indentation ? m_lineBreak + indentation->toString() : QString();
    m_patch.insert(unit.afterSource,
        lead + u'<' + name + u'>' + escaped(text, *unit.body, unit.id) + QStringLiteral("</") + name + u'>');
}

// A cleared comment empties the note rather than removing it: the note before it would
// otherwise become the comment on the next read.
void XliffDocumentPatcher::patchNote(const Unit &unit, const QString &comment)
{
    if (unit.note.isPresent()) {
        replaceContent(unit.note, escaped(comment, *unit.body, unit.id));
        return;
    }
    if (unit.element.empty)
        return;
    const QString name = prefixOf(unit.element.qualifiedName) + QStringLiteral("note");
    const QString note
        = u'<' + name + u'>' + escaped(comment, *unit.body, unit.id) + QStringLiteral("</") + name + u'>';
    const std::optional<QStringView> endIndentation = XmlStartTag::indentationBefore(m_text, unit.element.contentEnd);
    const std::optional<QStringView> childIndentation
        = unit.source.isPresent() ? XmlStartTag::indentationBefore(m_text, unit.source.tagStart) : std::nullopt;
    if (endIndentation && childIndentation) {
        m_patch.insert(
            unit.element.contentEnd - endIndentation->size(), childIndentation->toString() + note + m_lineBreak);
    } else {
        m_patch.insert(unit.element.contentEnd, note);
    }
}

void XliffDocumentPatcher::removeUnit(const Unit &unit)
{
    m_patch.replace(lineStartBefore(m_text, unit.element.tagStart), unit.element.end, QString());
}

void XliffDocumentPatcher::addUnits(const Body &body, const QList<const Token *> &tokens)
{
    static const QString step = QStringLiteral("    ");
    const QString indentation = body.unitIndentation.value_or(body.indentation + step);
    const QString childIndentation = body.childIndentation.value_or(indentation + step);
    QString units;
    for (const Token *token : tokens)
        units += indentation + unitText(body, token, indentation, childIndentation) + m_lineBreak;

    const Element &element = body.element;
    if (element.empty) {
        m_patch.replace(element.tagEnd - 2, element.tagEnd,
            u'>' + m_lineBreak + units + body.indentation + QStringLiteral("</") + element.qualifiedName + u'>');
        return;
    }
    if (const std::optional<QStringView> endIndentation = XmlStartTag::indentationBefore(m_text, element.contentEnd))
        m_patch.insert(element.contentEnd - endIndentation->size(), units);
    else
        m_patch.insert(element.contentEnd, m_lineBreak + units);
}

QString XliffDocumentPatcher::unitText(
    const Body &body, const Token *token, const QString &indentation, const QString &childIndentation)
{
    const QString prefix = prefixOf(body.element.qualifiedName);
    const auto element = [&](const QString &name, const QString &text) {
        return m_lineBreak + childIndentation + u'<' + prefix + name + u'>' + escaped(text, body, token->name())
            + QStringLiteral("</") + prefix + name + u'>';
    };
    QString attributeValue;
    XmlTextWriter::appendEscaped(attributeValue, token->name(), XmlTextWriter::Escape::Attribute);
    QString unit = u'<' + prefix + QStringLiteral("trans-unit id=\"") + attributeValue
        + QStringLiteral("\" xml:space=\"preserve\">");
    unit += element(QStringLiteral("source"), textOf(token, body.sourceLanguage).value_or(QString()));
    const QString target = textOf(token, body.targetLanguage).value_or(QString());
    if (!target.isEmpty())
        unit += element(QStringLiteral("target"), target);
    if (!token->comments().isEmpty())
        unit += element(QStringLiteral("note"), token->comments());
    return unit + m_lineBreak + indentation + QStringLiteral("</") + prefix + QStringLiteral("trans-unit>");
}

void XliffDocumentPatcher::replaceContent(const Element &element, const QString &content)
{
    if (element.empty)
        m_patch.replace(
            element.tagEnd - 2, element.tagEnd, u'>' + content + QStringLiteral("</") + element.qualifiedName + u'>');
    else
        m_patch.replace(element.tagEnd, element.contentEnd, content);
}

QString XliffDocumentPatcher::escaped(const QString &text, const Body &body, const QString &key)
{
    QString escaped;
    QString leftOut;
    XmlTextWriter::appendEscaped(escaped, text, XmlTextWriter::Escape::Text, &leftOut);
    if (!leftOut.isEmpty())
        m_warnings.append(XliffFileWriter::leftOutCharactersWarning(body.original, key, leftOut));
    // Line breaks in the file's own style; a parser reads either as a line feed, and
    // carriage returns of the text itself are references by now.
    if (m_lineBreak.size() > 1)
        escaped.replace(u'\n', m_lineBreak);
    return escaped;
}

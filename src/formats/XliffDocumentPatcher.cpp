#include "formats/XliffDocumentPatcher.h"

#include "formats/BareAmpersandRepair.h"
#include "formats/XliffFileWriter.h"
#include "formats/XliffUnitPairing.h"
#include "formats/XmlStartTag.h"
#include "model/File.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

#include <QHash>
#include <QSet>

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

// The name a unit of the file on disk gives a key: the one it was read or last saved
// with; a key added since goes by its own.
QString nameOnDisk(const Token *token)
{
    return token->hasSavedState() ? token->savedName() : token->name();
}
} // namespace

std::optional<QString> XliffDocumentPatcher::patched(const QString &text, Error *error)
{
    QString source = text;
    Error scanError;
    if (!m_scanner.scan(source, &scanError)) {
        // The reader read such files with their bare ampersands escaped; so is the save.
        source = BareAmpersandRepair::repaired(text);
        if (source == text || !m_scanner.scan(source, nullptr)) {
            Error::set(error, scanError);
            return std::nullopt;
        }
    }
    m_text = source;
    m_lineBreak = source.contains(u"\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
    m_patch = TextPatch();
    m_warnings.clear();

    const QList<const Token *> paired = pairedTokens();
    const QList<Unit> &units = m_scanner.units();
    for (qsizetype i = 0; i < units.size(); ++i) {
        if (!units[i].body->fileElement->file)
            continue;
        if (paired[i])
            patchUnit(units[i], paired[i]);
        else
            removeElement(units[i].element);
    }
    addUnits(paired);
    return m_patch.appliedTo(source);
}

QList<const Token *> XliffDocumentPatcher::pairedTokens() const
{
    QHash<const File *, QHash<QString, QList<Token *>>> byNameOnDisk;
    const auto keysOf = [&byNameOnDisk](const File *file) -> const QHash<QString, QList<Token *>> & {
        auto keys = byNameOnDisk.find(file);
        if (keys != byNameOnDisk.end())
            return *keys;
        QHash<QString, QList<Token *>> &added = byNameOnDisk[file];
        QList<Token *> tokens = file->tokens();
        XliffUnitPairing::sortByIndex(tokens);
        for (Token *token : std::as_const(tokens))
            added[nameOnDisk(token)].append(token);
        return added;
    };

    const QList<Unit> &units = m_scanner.units();
    QList<const Token *> paired(units.size(), nullptr);
    const FileElement *current = nullptr;
    std::optional<XliffUnitPairing> pairing;
    for (qsizetype i = 0; i < units.size(); ++i) {
        const FileElement *fileElement = units[i].body->fileElement;
        if (!fileElement->file)
            continue;
        if (fileElement != current) {
            current = fileElement;
            const QHash<QString, QList<Token *>> &keys = keysOf(fileElement->file);
            pairing.emplace([&keys](const QString &id) { return keys.value(id); });
        }
        paired[i] = pairing->next(units[i].id);
    }
    return paired;
}

void XliffDocumentPatcher::patchUnit(const Unit &unit, const Token *token)
{
    if (token->name() != unit.id)
        renameUnit(unit, token->name());
    QStringList leading;
    patchSource(unit, token, leading);
    patchTarget(unit, token, leading);
    QStringList trailing;
    if (token->comments() != unit.note.text) {
        // A cleared comment empties the note rather than removing it: the note before it
        // would otherwise become the comment on the next read.
        if (unit.note.isPresent())
            replaceContent(unit.note, escaped(token->comments(), *unit.body->fileElement, unit.id));
        else
            trailing.append(childElement(unit, QStringLiteral("note"), token->comments()));
    }
    addChildren(unit, leading, trailing);
}

void XliffDocumentPatcher::renameUnit(const Unit &unit, const QString &name)
{
    const XmlStartTag tag(m_text, unit.element.tagEnd);
    const auto rename = [&](const std::optional<XmlStartTag::AttributeValue> &value) {
        if (!value)
            return;
        const auto escape
            = value->quote == u'\'' ? XmlTextWriter::Escape::SingleQuotedAttribute : XmlTextWriter::Escape::Attribute;
        m_patch.replace(value->start, value->end, escaped(name, *unit.body->fileElement, name, escape));
    };
    rename(tag.attributeValue(u"id"));
    if (unit.resname == unit.id)
        rename(tag.attributeValue(u"resname"));
}

// Where the target's language is the source's, the store holds one text for both: the
// target's where the unit has one, else the source's.
void XliffDocumentPatcher::patchSource(const Unit &unit, const Token *token, QStringList &leadingChildren)
{
    const FileElement &fileElement = *unit.body->fileElement;
    const Language *language = fileElement.sourceLanguage;
    if (!language || (language == fileElement.targetLanguage && unit.target.isPresent()))
        return;
    const std::optional<QString> text = textOf(token, language);
    if (!unit.source.isPresent()) {
        if (text && !text->isEmpty())
            leadingChildren.append(childElement(unit, QStringLiteral("source"), *text));
        return;
    }
    // A source is never removed: a unit needs one.
    if (text.value_or(QString()) != unit.source.text)
        replaceContent(unit.source, escaped(text.value_or(QString()), fileElement, unit.id));
}

void XliffDocumentPatcher::patchTarget(const Unit &unit, const Token *token, QStringList &leadingChildren)
{
    const FileElement &fileElement = *unit.body->fileElement;
    const Language *language = fileElement.targetLanguage;
    const Element &target = unit.target;
    if (!language || (language == fileElement.sourceLanguage && !target.isPresent()))
        return;
    const std::optional<QString> text = textOf(token, language);
    if (target.isPresent()) {
        // The editor deletes the translations it clears; an empty target would read back
        // as an empty translation.
        if (!text) {
            removeElement(target);
            return;
        }
        if (*text == target.text)
            return;
        replaceContent(target, escaped(*text, fileElement, unit.id));
        const XmlStartTag tag(m_text, target.tagEnd);
        if (const auto state = tag.attributeValue(u"state")) {
            const QStringView old = m_text.sliced(state->start, state->end - state->start);
            if (const std::optional<QString> updated = stateAfterEdit(old, text->isEmpty()))
                m_patch.replace(state->start, state->end, *updated);
        }
        return;
    }
    if (!text || text->isEmpty())
        return;
    const QString element = childElement(unit, QStringLiteral("target"), *text);
    if (unit.afterSource < 0) {
        leadingChildren.append(element);
        return;
    }
    const std::optional<QStringView> indentation = XmlStartTag::indentationBefore(m_text, unit.source.tagStart);
    m_patch.insert(unit.afterSource, (indentation ? m_lineBreak + indentation->toString() : QString()) + element);
}

void XliffDocumentPatcher::addChildren(const Unit &unit, const QStringList &leading, const QStringList &trailing)
{
    if (leading.isEmpty() && trailing.isEmpty())
        return;
    const Element &element = unit.element;
    const std::optional<QStringView> unitIndentation = XmlStartTag::indentationBefore(m_text, element.tagStart);
    const std::optional<QString> childIndentation = unit.childIndentation ? unit.childIndentation
        : unitIndentation ? std::optional<QString>(unitIndentation->toString() + m_scanner.indentationStep())
                          : std::nullopt;
    const auto onLines = [&](const QStringList &children) {
        QString text;
        for (const QString &child : children)
            text += (childIndentation ? m_lineBreak + *childIndentation : QString()) + child;
        return text;
    };
    if (element.empty) {
        const QString end = childIndentation && unitIndentation ? m_lineBreak + unitIndentation->toString() : QString();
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

void XliffDocumentPatcher::addUnits(const QList<const Token *> &paired)
{
    // Each File's elements, in document order.
    QList<const File *> files;
    QHash<const File *, QList<const FileElement *>> elements;
    for (const FileElement &fileElement : m_scanner.fileElements()) {
        if (!fileElement.file)
            continue;
        if (!elements.contains(fileElement.file))
            files.append(fileElement.file);
        elements[fileElement.file].append(&fileElement);
    }
    const QSet<const Token *> inFile(paired.begin(), paired.end());
    for (const File *file : std::as_const(files)) {
        QList<const Token *> added;
        for (const Token *token : file->tokens()) {
            if (!inFile.contains(token))
                added.append(token);
        }
        if (added.isEmpty())
            continue;
        // Each element that names a target language holds the File in that language.
        QList<const FileElement *> targets;
        for (const FileElement *fileElement : elements.value(file)) {
            if (fileElement->hasTargetLanguage)
                targets.append(fileElement);
        }
        if (targets.isEmpty())
            targets.append(elements.value(file).last());
        for (const FileElement *fileElement : std::as_const(targets))
            addUnits(*fileElement, added);
    }
}

void XliffDocumentPatcher::addUnits(const FileElement &fileElement, const QList<const Token *> &tokens)
{
    const Body *body = fileElement.lastBody;
    const QString step = m_scanner.indentationStep();
    const QString bodyIndentation = body ? body->indentation : fileElement.indentation + step;
    const QString indentation = body && body->unitIndentation ? *body->unitIndentation : bodyIndentation + step;
    const QString childIndentation = body && body->childIndentation ? *body->childIndentation : indentation + step;
    QString units;
    for (const Token *token : tokens)
        units += indentation + unitText(fileElement, token, indentation, childIndentation) + m_lineBreak;

    // A file element without a body gets one.
    const Element &element = body ? body->element : fileElement.element;
    if (!body) {
        const QString name = prefixOf(element.qualifiedName) + QStringLiteral("body");
        units = bodyIndentation + u'<' + name + u'>' + m_lineBreak + units + bodyIndentation + QStringLiteral("</")
            + name + u'>' + m_lineBreak;
    }
    const QString outerIndentation = body ? body->indentation : fileElement.indentation;
    if (element.empty) {
        m_patch.replace(element.tagEnd - 2, element.tagEnd,
            u'>' + m_lineBreak + units + outerIndentation + QStringLiteral("</") + element.qualifiedName + u'>');
        return;
    }
    if (const std::optional<QStringView> endIndentation = XmlStartTag::indentationBefore(m_text, element.contentEnd))
        m_patch.insert(element.contentEnd - endIndentation->size(), units);
    else
        m_patch.insert(element.contentEnd, m_lineBreak + units);
}

QString XliffDocumentPatcher::unitText(
    const FileElement &fileElement, const Token *token, const QString &indentation, const QString &childIndentation)
{
    const QString prefix = prefixOf(fileElement.element.qualifiedName);
    const auto element = [&](const QString &name, const QString &text) {
        return m_lineBreak + childIndentation + u'<' + prefix + name + u'>' + escaped(text, fileElement, token->name())
            + QStringLiteral("</") + prefix + name + u'>';
    };
    QString unit = u'<' + prefix + QStringLiteral("trans-unit id=\"")
        + escaped(token->name(), fileElement, token->name(), XmlTextWriter::Escape::Attribute)
        + QStringLiteral("\" xml:space=\"preserve\">");
    unit += element(QStringLiteral("source"), textOf(token, fileElement.sourceLanguage).value_or(QString()));
    if (fileElement.targetLanguage != fileElement.sourceLanguage) {
        const QString target = textOf(token, fileElement.targetLanguage).value_or(QString());
        if (!target.isEmpty())
            unit += element(QStringLiteral("target"), target);
    }
    if (!token->comments().isEmpty())
        unit += element(QStringLiteral("note"), token->comments());
    return unit + m_lineBreak + indentation + QStringLiteral("</") + prefix + QStringLiteral("trans-unit>");
}

QString XliffDocumentPatcher::childElement(const Unit &unit, const QString &name, const QString &text)
{
    const QString qualifiedName = prefixOf(unit.element.qualifiedName) + name;
    return u'<' + qualifiedName + u'>' + escaped(text, *unit.body->fileElement, unit.id) + QStringLiteral("</")
        + qualifiedName + u'>';
}

void XliffDocumentPatcher::removeElement(const Element &element)
{
    m_patch.replace(lineStartBefore(m_text, element.tagStart), element.end, QString());
}

void XliffDocumentPatcher::replaceContent(const Element &element, const QString &content)
{
    if (element.empty)
        m_patch.replace(
            element.tagEnd - 2, element.tagEnd, u'>' + content + QStringLiteral("</") + element.qualifiedName + u'>');
    else
        m_patch.replace(element.tagEnd, element.contentEnd, content);
}

QString XliffDocumentPatcher::escaped(
    const QString &text, const FileElement &fileElement, const QString &key, XmlTextWriter::Escape escape)
{
    QString escaped;
    QString leftOut;
    XmlTextWriter::appendEscaped(escaped, text, escape, &leftOut);
    if (!leftOut.isEmpty())
        m_warnings.append(XliffFileWriter::leftOutCharactersWarning(fileElement.original, key, leftOut));
    // Line breaks in the file's own style; a parser reads either as a line feed, and
    // carriage returns of the text itself are references by now.
    if (m_lineBreak.size() > 1 && escape == XmlTextWriter::Escape::Text)
        escaped.replace(u'\n', m_lineBreak);
    return escaped;
}

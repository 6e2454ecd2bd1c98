/*
 * Scans an XLIFF text into file elements, bodies and trans-units, recording the character offsets
 * of their tags and the indentation around them. scan() resets all state and then walks xliff,
 * file, body and trans-unit in turn. Each level records its own element through startedElement()
 * and endElement(). Languages carry over between file elements in member state, and the first
 * indentation step found is kept. Offsets point into the view passed to scan(), so that text must
 * outlive what the scan holds.
 */
#include "formats/XliffDocumentScanner.h"

#include "formats/XliffFileReader.h"
#include "formats/XmlNodeHelpers.h"
#include "formats/XmlStartTag.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

#include <utility>

bool XliffDocumentScanner::scan(QStringView text, Error *error)
{
    m_text = text;
    m_fileElements.clear();
    m_bodies.clear();
    m_units.clear();
    m_sourceLanguage = m_targetLanguage = nullptr;
    m_indentationStep.reset();
    // The reader works on a copy, but it reports character offsets, which line up with the view
    // because the content is the same.
    QXmlStreamReader xml(text.toString());
    // Only a root named xliff is accepted, and its children other than file are skipped.
    if (xml.readNextStartElement() && xml.name() == u"xliff") {
        while (xml.readNextStartElement()) {
            if (xml.name() == u"file")
                scanFile(xml);
            else
                xml.skipCurrentElement();
        }
    } else if (!xml.hasError()) {
        // A wrong root raises its own error, but an error the reader already has is kept.
        xml.raiseError(QCoreApplication::translate("XliffFileReader", "Invalid format of XLIFF file"));
    }
    if (!xml.hasError())
        return true;
    return Error::set(error,
        Error(XliffFileReader::ErrorDomain, XliffFileReader::ErrorCode,
            { { Error::LocalizedDescriptionKey,
                QCoreApplication::translate("XliffFileReader", "Invalid XLIFF text, line %1, column %2: %3")
                    .arg(xml.lineNumber())
                    .arg(xml.columnNumber())
                    .arg(xml.errorString()) } }));
}

// Languages and files are found as the reader found them; an absent language attribute
// keeps the previous file element's language.
void XliffDocumentScanner::scanFile(QXmlStreamReader &xml)
{
    FileElement &fileElement = m_fileElements.emplace_back();
    XliffContent::FileElement attributes;
    attributes.original = XmlNodeHelpers::stringForAttribute(xml, QLatin1StringView("original"));
    attributes.sourceLanguage = XmlNodeHelpers::stringForAttribute(xml, QLatin1StringView("source-language"));
    attributes.targetLanguage = XmlNodeHelpers::stringForAttribute(xml, QLatin1StringView("target-language"));
    fileElement.original = attributes.original;
    const QString sourceTag = XliffFileReader::sourceLanguageName(attributes, XliffFileReader::Mode::Document);
    const QString &targetTag = attributes.targetLanguage;
    // For example, a first element naming de and a second naming no target-language leave the
    // second's target language at de, though its hasTargetLanguage is false.
    for (auto [tag, language] : { std::pair { &sourceTag, &m_sourceLanguage }, { &targetTag, &m_targetLanguage } }) {
        if (!tag->isNull())
            *language = XliffFileReader::findLanguageWithTag(*tag, m_context);
    }
    fileElement.file = XliffFileReader::findFileForOriginal(fileElement.original, m_context);
    fileElement.sourceLanguage = m_sourceLanguage;
    fileElement.targetLanguage = m_targetLanguage;
    fileElement.hasTargetLanguage = !targetTag.isNull();
    fileElement.element = startedElement(xml);
    fileElement.indentation
        = XmlStartTag::indentationBefore(m_text, fileElement.element.tagStart).value_or(QStringView()).toString();
    while (xml.readNextStartElement()) {
        // Each child of the file element may supply the indentation step.
        noteIndentation(fileElement.indentation, XmlStartTag(m_text, xml.characterOffset()).start());
        if (xml.name() == u"body")
            scanBody(xml, fileElement);
        else
            xml.skipCurrentElement();
    }
    endElement(xml, fileElement.element);
}

// Units may stand in groups, which may nest; the depth is counted rather than recursed
// into, so that hostile nesting cannot exhaust the stack.
void XliffDocumentScanner::scanBody(QXmlStreamReader &xml, FileElement &fileElement)
{
    Body &body = m_bodies.emplace_back();
    body.fileElement = &fileElement;
    fileElement.lastBody = &body;
    body.element = startedElement(xml);
    body.indentation = XmlStartTag::indentationBefore(m_text, body.element.tagStart).value_or(QStringView()).toString();
    // The unit indentation is guessed as one more step of the same size: a file indented two
    // spaces and a body indented four give six. A unit scanned later replaces the guess.
    if (body.indentation.size() > fileElement.indentation.size()
        && body.indentation.startsWith(fileElement.indentation))
        body.unitIndentation = body.indentation + body.indentation.sliced(fileElement.indentation.size());
    int openGroups = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            // An end tag first closes an open group; only when none is open does it end the body.
            if (openGroups-- > 0)
                continue;
            endElement(xml, body.element);
            return;
        }
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"group")
            ++openGroups;
        else if (xml.name() == u"trans-unit")
            scanUnit(xml, body);
        else
            xml.skipCurrentElement();
    }
}

void XliffDocumentScanner::scanUnit(QXmlStreamReader &xml, Body &body)
{
    Unit unit;
    unit.body = &body;
    unit.id = XmlNodeHelpers::stringForAttribute(xml, QLatin1StringView("id"));
    unit.resname = XmlNodeHelpers::stringForAttribute(xml, QLatin1StringView("resname"));
    unit.element = startedElement(xml);
    bool firstChild = true;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        Element *element = name == u"source" ? &unit.source
            : name == u"target"              ? &unit.target
            : name == u"note"                ? &unit.note
                                             : nullptr;
        // seg-source is scanned only to find where the source part ends; other children are
        // skipped.
        if (!element && name != u"seg-source") {
            xml.skipCurrentElement();
            continue;
        }
        Element scanned = scanElement(xml);
        // Only the first scanned child gives the indentation step and the unit's child
        // indentation.
        if (std::exchange(firstChild, false)) {
            if (const auto indentation = XmlStartTag::indentationBefore(m_text, unit.element.tagStart))
                noteIndentation(*indentation, scanned.tagStart);
            if (const auto indentation = XmlStartTag::indentationBefore(m_text, scanned.tagStart))
                unit.childIndentation = indentation->toString();
        }
        // afterSource ends up at the end of the last source or seg-source scanned.
        if (name == u"source" || name == u"seg-source")
            unit.afterSource = scanned.end;
        if (element)
            *element = std::move(scanned);
    }
    endElement(xml, unit.element);
    // The body's unit and child indentation follow the last unit that has indentation before its
    // tag.
    if (const auto indentation = XmlStartTag::indentationBefore(m_text, unit.element.tagStart)) {
        body.unitIndentation = indentation->toString();
        body.childIndentation = unit.childIndentation;
    }
    m_units.append(std::move(unit));
}

XliffDocumentScanner::Element XliffDocumentScanner::scanElement(QXmlStreamReader &xml)
{
    Element element = startedElement(xml);
    // Child elements' text is included, so inline markup is flattened into the text.
    element.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    endElement(xml, element);
    return element;
}

void XliffDocumentScanner::noteIndentation(QStringView parent, qsizetype childTagStart)
{
    const std::optional<QStringView> child = XmlStartTag::indentationBefore(m_text, childTagStart);
    // Only the first step that extends the parent's indentation is kept: a parent of two spaces
    // and a child of six give a step of four.
    if (!m_indentationStep && child && child->size() > parent.size() && child->startsWith(parent))
        m_indentationStep = child->sliced(parent.size()).toString();
}

XliffDocumentScanner::Element XliffDocumentScanner::startedElement(const QXmlStreamReader &xml) const
{
    const XmlStartTag tag(m_text, xml.characterOffset());
    return { xml.qualifiedName().toString(), tag.start(), tag.end(), tag.end(), tag.end(), tag.isEmptyElement(), {} };
}

void XliffDocumentScanner::endElement(const QXmlStreamReader &xml, Element &element) const
{
    element.end = xml.characterOffset();
    // For an empty element contentEnd stays at the tag's end. Otherwise it moves to the last '<'
    // before the element's end, which starts the closing tag.
    if (!element.empty)
        element.contentEnd = m_text.lastIndexOf(u'<', element.end - 1);
}

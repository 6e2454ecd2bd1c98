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
    m_bodies.clear();
    m_units.clear();
    m_sourceLanguage = m_targetLanguage = nullptr;
    QXmlStreamReader xml(text.toString());
    if (xml.readNextStartElement() && xml.name() == u"xliff") {
        while (xml.readNextStartElement()) {
            if (xml.name() == u"file")
                scanFile(xml);
            else
                xml.skipCurrentElement();
        }
    } else if (!xml.hasError()) {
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

// Languages and files are found as the reader found them: the sources' language is the
// folder's that `original` names, else `source-language`; an absent language attribute
// keeps the previous file element's language.
void XliffDocumentScanner::scanFile(QXmlStreamReader &xml)
{
    const QString original = XmlNodeHelpers::stringForAttribute(xml, QLatin1StringView("original"));
    const QString folderLanguage = XliffFileReader::projectPathsOfOriginal(original).language;
    const QString sourceTag = folderLanguage.isNull()
        ? XmlNodeHelpers::stringForAttribute(xml, QLatin1StringView("source-language"))
        : folderLanguage;
    const QString targetTag = XmlNodeHelpers::stringForAttribute(xml, QLatin1StringView("target-language"));
    for (auto [tag, language] : { std::pair { &sourceTag, &m_sourceLanguage }, { &targetTag, &m_targetLanguage } }) {
        if (!tag->isNull())
            *language = XliffFileReader::findLanguageWithTag(*tag, m_context);
    }
    File *file = XliffFileReader::findFileForOriginal(original, m_context);
    const std::optional<QStringView> fileIndentation = XmlStartTag(m_text, xml.characterOffset()).indentation();
    while (xml.readNextStartElement()) {
        if (xml.name() != u"body") {
            xml.skipCurrentElement();
            continue;
        }
        Body &body = m_bodies.emplace_back();
        body.file = file;
        body.original = original;
        body.sourceLanguage = m_sourceLanguage;
        body.targetLanguage = m_targetLanguage;
        const XmlStartTag tag(m_text, xml.characterOffset());
        body.indentation = tag.indentation().value_or(QStringView()).toString();
        if (fileIndentation && body.indentation.size() > fileIndentation->size())
            body.unitIndentation = body.indentation + body.indentation.sliced(fileIndentation->size());
        scanBody(xml, body);
    }
}

// Units may stand in groups, which may nest; the depth is counted rather than recursed
// into, so that hostile nesting cannot exhaust the stack.
void XliffDocumentScanner::scanBody(QXmlStreamReader &xml, Body &body)
{
    const XmlStartTag tag(m_text, xml.characterOffset());
    body.element
        = { xml.qualifiedName().toString(), tag.start(), tag.end(), tag.end(), tag.end(), tag.isEmptyElement(), {} };
    int openGroups = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (openGroups-- > 0)
                continue;
            body.element.end = xml.characterOffset();
            if (!body.element.empty)
                body.element.contentEnd = m_text.lastIndexOf(u'<', body.element.end - 1);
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
    const XmlStartTag tag(m_text, xml.characterOffset());
    unit.element
        = { xml.qualifiedName().toString(), tag.start(), tag.end(), tag.end(), tag.end(), tag.isEmptyElement(), {} };
    std::optional<QStringView> childIndentation;
    bool firstChild = true;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        Element *element = name == u"source" ? &unit.source
            : name == u"target"              ? &unit.target
            : name == u"note"                ? &unit.note
                                             : nullptr;
        if (!element && name != u"seg-source") {
            xml.skipCurrentElement();
            continue;
        }
        Element scanned = scanElement(xml);
        if (std::exchange(firstChild, false))
            childIndentation = XmlStartTag::indentationBefore(m_text, scanned.tagStart);
        if (name == u"source" || name == u"seg-source")
            unit.afterSource = scanned.end;
        if (element)
            *element = std::move(scanned);
    }
    unit.element.end = xml.characterOffset();
    if (!unit.element.empty)
        unit.element.contentEnd = m_text.lastIndexOf(u'<', unit.element.end - 1);
    if (const std::optional<QStringView> indentation = tag.indentation()) {
        body.unitIndentation = indentation->toString();
        body.childIndentation = childIndentation ? std::optional<QString>(childIndentation->toString()) : std::nullopt;
    }
    m_units.append(std::move(unit));
}

XliffDocumentScanner::Element XliffDocumentScanner::scanElement(QXmlStreamReader &xml)
{
    const XmlStartTag tag(m_text, xml.characterOffset());
    Element element { xml.qualifiedName().toString(), tag.start(), tag.end(), tag.end(), tag.end(),
        tag.isEmptyElement(), {} };
    element.text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    element.end = xml.characterOffset();
    if (!element.empty)
        element.contentEnd = m_text.lastIndexOf(u'<', element.end - 1);
    return element;
}

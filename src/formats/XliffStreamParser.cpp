/*
 * Walks the decoded text with QXmlStreamReader and hands start elements with their attributes, end
 * elements and character data to the builder in document order. A DTD that XmlEntityGuard stops
 * at, or any reader error, ends the walk with the reader's line, column and reason. The builder
 * keeps whatever it was given before the failure.
 */
#include "formats/XliffStreamParser.h"

#include "formats/XliffContentBuilder.h"
#include "platform/XmlEntityGuard.h"

#include <QXmlStreamReader>

std::optional<XliffStreamParser::Failure> XliffStreamParser::parse(const QString &text, XliffContentBuilder &builder)
{
    QXmlStreamReader xml(text);
    const auto failure = [&xml](const QString &reason) {
        return Failure { xml.lineNumber(), xml.columnNumber(), reason };
    };
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // The failure carries the position the reader reached at the DTD.
            if (XmlEntityGuard::stopAtDeclarations(xml))
                return failure(XmlEntityGuard::reason());
            break;
        case QXmlStreamReader::StartElement:
            builder.startElement(xml.name());
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                builder.attribute(attribute.qualifiedName(), attribute.value());
            break;
        case QXmlStreamReader::EndElement:
            builder.endElement();
            break;
        case QXmlStreamReader::Characters:
        // A reference's text is passed to the builder as characters, so it joins the text around
        // it.
        case QXmlStreamReader::EntityReference:
            builder.characters(xml.text());
            break;
        // Comments, processing instructions and the document's start and end reach the builder not
        // at all.
        default:
            break;
        }
    }
    // A reader error ends the loop through atEnd(), so it is checked only here.
    if (xml.hasError())
        return failure(xml.errorString());
    return std::nullopt;
}

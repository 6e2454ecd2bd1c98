/*
 * Finds entity declarations in a document type token and stops the reader there; checkProlog runs
 * a reader of its own over the device until the root element, a parse error or a declaration.
 */
#include "platform/XmlEntityGuard.h"

#include <QCoreApplication>

QString XmlEntityGuard::reason()
{
    return QCoreApplication::translate("XmlEntityGuard", "entity declarations are not allowed");
}

bool XmlEntityGuard::stopAtDeclarations(QXmlStreamReader &xml)
{
    // Any other token, or a document type without entity declarations, lets the reader go on.
    if (xml.tokenType() != QXmlStreamReader::DTD || xml.entityDeclarations().isEmpty())
        return false;
    xml.raiseError(reason());
    return true;
}

std::optional<XmlEntityGuard::Refusal> XmlEntityGuard::checkProlog(QIODevice *device)
{
    QXmlStreamReader xml(device);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (stopAtDeclarations(xml))
            return Refusal { xml.lineNumber(), xml.columnNumber() + 1, reason() };
        // Nothing past the root element's start is read: declarations can stand only before it,
        // and an Invalid token means the reader cannot go further.
        if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::Invalid)
            break;
    }
    return std::nullopt;
}

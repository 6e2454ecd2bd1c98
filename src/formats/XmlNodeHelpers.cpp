#include "formats/XmlNodeHelpers.h"

QString XmlNodeHelpers::stringForAttribute(const QXmlStreamReader &reader, QLatin1StringView name)
{
    if (!reader.isStartElement())
        return {};
    const QXmlStreamAttributes attributes = reader.attributes();
    if (!attributes.hasAttribute(name))
        return {};
    // An empty value stays distinct from an absent attribute.
    const QString value = attributes.value(name).toString();
    return value.isNull() ? QStringLiteral("") : value;
}

#pragma once

#include <QString>
#include <QXmlStreamReader>

// Attribute access on the node a stream reader stands on.
class XmlNodeHelpers
{
public:
    // The value of the attribute `name` when the reader stands on a start element that
    // has it; a null string when it is absent or the node is not an element.
    static QString stringForAttribute(const QXmlStreamReader &reader, QLatin1StringView name);
};

#pragma once

#include "platform/Error.h"

#include <QVariant>
#include <QXmlStreamReader>

// Parses an XML property list (Apple's plist DTD) with a stream reader, so that only
// the values are built and nesting is bounded by our own depth count.
class PropertyListXmlReader
{
public:
    explicit PropertyListXmlReader(const QByteArray &data);

    // An invalid QVariant and a Malformed error when the XML is not a property list or
    // declares entities.
    QVariant read(Error *error);

private:
    struct Failure
    {
        Error error;
    };

    QVariant parseRoot();
    // Moves to the root element; fails on a document type that declares entities.
    bool readRootElement();
    // The current token is the value's start element; it is consumed up to its end.
    QVariant parseValue(int depth);
    QVariantMap parseDictionary(int depth);
    QVariantList parseArray(int depth);
    QString parseText();
    QVariant parseInteger();
    // Moves to the next child element of the current one; false at its end element.
    bool nextChild();
    [[noreturn]] void fail(const QString &reason);

    QXmlStreamReader m_reader;
};

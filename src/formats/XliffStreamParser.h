#pragma once

#include <QString>

#include <optional>

class XliffContentBuilder;

// Reads any XML document into an XLIFF content builder through QXmlStreamReader, which
// knows every construct of XML, and says where the document is not
// well-formed. Entity declarations are refused outright: XLIFF needs none, and refusing
// them stops both exponential and quadratic entity expansion before it starts. External
// entities and DTDs are never fetched.
class XliffStreamParser
{
public:
    struct Failure
    {
        qint64 line = 0;
        qint64 column = 0;
        QString reason;
    };

    // The text as XmlDocumentText decoded it; its declared encoding is not looked at again.
    static std::optional<Failure> parse(const QString &text, XliffContentBuilder &builder);
};

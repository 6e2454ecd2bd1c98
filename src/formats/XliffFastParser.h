#pragma once

#include <QString>
#include <QStringView>

#include <string_view>
#include <vector>

class XliffContentBuilder;

// Reads the XML that XLIFF files hold straight from the decoded text into an XLIFF content
// builder, several times faster than QXmlStreamReader: elements, attributes, namespace
// prefixes, character and predefined entity references, CDATA sections, comments and
// processing instructions, line ends of every kind. It accepts only documents it finds
// well-formed and leaves everything else (a DTD, any fault) to XliffStreamParser, which
// knows all of XML and says where a fault stands.
class XliffFastParser
{
public:
    // The text as XmlDocumentText decoded it. False when the document is not one it
    // reads; the builder then holds part of it.
    static bool parse(QStringView text, XliffContentBuilder &builder);

private:
    struct QualifiedName
    {
        QStringView name;
        // Null without a prefix.
        QStringView prefix;
        QStringView localName;
    };
    struct Attribute
    {
        QualifiedName qualifiedName;
        QStringView value;
        // Holds the value when references or line ends had to be resolved.
        QString resolved;
    };
    struct OpenElement
    {
        QStringView qualifiedName;
        // The number of prefixes declared before it.
        qsizetype declaredPrefixCount = 0;
    };

    XliffFastParser(QStringView text, XliffContentBuilder &builder);
    bool parseDocument();
    bool parseXmlDeclaration();
    bool parseMisc();
    bool parseContent();
    bool parseStartTag();
    bool parseAttributeValue(Attribute &attribute);
    bool declareNamespaces(qsizetype attributeCount);
    bool hasValidPrefixes(qsizetype attributeCount) const;
    bool parseEndTag();
    bool parseText();
    bool parseReference(QString &resolved);
    bool parseCData();
    bool parseComment();
    bool parseProcessingInstruction();
    bool parseName(QStringView *name);
    bool parseQualifiedName(QualifiedName *name);
    bool skipWhitespace();
    bool skipLiteral(std::u16string_view literal);
    bool skipChar(char16_t c);
    bool isDeclared(QStringView prefix) const;
    void emitCharacters(QStringView text, bool hasCarriageReturn);

    const char16_t *m_position;
    const char16_t *m_end;
    XliffContentBuilder &m_builder;
    std::vector<Attribute> m_attributes;
    std::vector<OpenElement> m_openElements;
    std::vector<QStringView> m_declaredPrefixes;
    QString m_buffer;
};

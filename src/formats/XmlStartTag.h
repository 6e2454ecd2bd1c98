#pragma once

#include <QStringView>

#include <optional>

// The source characters of one start tag of a well-formed document, taken apart far
// enough to replace an attribute's value or to turn an empty-element tag into a pair.
class XmlStartTag
{
public:
    struct AttributeValue
    {
        // The value's characters as written, between the quotes.
        qsizetype start;
        qsizetype end;
        char16_t quote;
    };

    // The tag that ends just before `tagEnd` (QXmlStreamReader::characterOffset() at a
    // start element). Attribute values hold no "<", so the tag starts at the last one.
    XmlStartTag(QStringView source, qsizetype tagEnd);

    qsizetype start() const { return m_start; }
    qsizetype end() const { return m_end; }
    bool isEmptyElement() const;
    // The whitespace that stands before the tag on its line, when only whitespace does.
    std::optional<QStringView> indentation() const { return indentationBefore(m_source, m_start); }
    // The whitespace between the start of the position's line and the position; nothing
    // when other characters stand there.
    static std::optional<QStringView> indentationBefore(QStringView source, qsizetype position);
    // Where the value of the attribute of that qualified name stands, if the tag has it.
    std::optional<AttributeValue> attributeValue(QStringView qualifiedName) const;

private:
    QStringView m_source;
    qsizetype m_start;
    qsizetype m_end;
};

#pragma once

#include "formats/XliffContent.h"

#include <QStringView>

#include <vector>

// Turns the elements and characters of an XML document, as a parser meets them, into the
// XLIFF content: the `file` elements with their attributes and the units of their bodies.
// The element stack is a list, not recursion, so that hostile nesting cannot exhaust the
// stack.
class XliffContentBuilder
{
public:
    // An element started; its attributes follow through attribute().
    void startElement(QStringView localName);
    void attribute(QStringView qualifiedName, QStringView value);
    void endElement();
    // Character data, with references resolved; comments and processing instructions
    // never come here.
    void characters(QStringView text);

    const XliffContent &content() const { return m_content; }
    XliffContent takeContent() { return std::move(m_content); }

private:
    enum class Role { Root, File, Body, Group, Unit, Text, InsideText, Ignored };

    Role roleOfChild(Role parent, QStringView localName) const;
    void endText();

    XliffContent m_content;
    std::vector<Role> m_roles;
    XliffContent::Unit m_unit;
    // The unit field that the open text element fills.
    std::optional<QString> *m_textField = nullptr;
    QString m_text;
};

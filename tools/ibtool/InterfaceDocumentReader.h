#pragma once

#include "InterfaceClassNames.h"
#include "InterfaceElement.h"
#include "LocalizableProperty.h"

#include "formats/XmlDocumentText.h"

#include <QList>
#include <QXmlStreamReader>

#include <optional>

// Streams a .xib or .storyboard document and tells, at each start element, which
// localizable texts the element carries.
class InterfaceDocumentReader
{
public:
    // The document in the file, decoded as its byte order mark and declaration say, the
    // one way that reading and writing back share; nothing and the reason when it
    // cannot be read or written back.
    static std::optional<XmlDocumentText> decodedFile(const QString &path, QString *error);

    // Reads a decoded document; QXmlStreamReader::characterOffset() counts positions in
    // that text.
    explicit InterfaceDocumentReader(const QString &text);

    QXmlStreamReader::TokenType readNext();
    bool atEnd() const { return m_xml.atEnd(); }
    const QXmlStreamReader &xml() const { return m_xml; }

    // The localizable texts of the current start element.
    const QList<LocalizableProperty> &properties() const { return m_properties; }

    // Reads the text of the current start element up to its end element, decoded when
    // the document stores it in base64 (Xcode does so for texts with control characters).
    QString readElementText();
    // The same text as the document stores it.
    QString readRawElementText();
    bool contentIsBase64() const;

    bool hasError() const { return m_xml.hasError(); }
    // The parser's message with the line and column where it stopped.
    QString errorString() const;

private:
    void setUp();
    void enterElement();

    QXmlStreamReader m_xml;
    InterfaceClassNames::Platform m_platform = InterfaceClassNames::Platform::Cocoa;
    QList<InterfaceElement> m_stack;
    QList<LocalizableProperty> m_properties;
};

#pragma once

#include <QList>
#include <QString>

// Appends pretty-printed XML (four spaces a level) to a string, escaping texts and
// attribute values so that they read back exactly; a lean stand-in for
// QXmlStreamWriter where exports run to hundreds of megabytes.
class XmlTextWriter
{
public:
    explicit XmlTextWriter(QString *output) : m_output(*output) { }

    // The XML declaration for a document that will be stored as UTF-8.
    void writeStartDocument();
    void writeStartElement(const QString &name);
    // Only between writeStartElement() and the element's first child.
    void writeAttribute(QStringView name, QStringView value);
    // An element holding only text; an empty text gives an empty element.
    void writeTextElement(const QString &name, const QString &text);
    void writeEndElement();

private:
    enum class Escape { Text, Attribute };

    void closeStartTag();
    void startLine();
    void appendEscaped(QStringView text, Escape escape);

    QString &m_output;
    QList<QString> m_openElements;
    bool m_startTagOpen = false;
    bool m_hasChildElements = false;
};

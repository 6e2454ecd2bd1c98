#pragma once

#include <QList>
#include <QString>

#include <utility>

// Appends pretty-printed XML (four spaces a level) to a string, escaping texts and
// attribute values so that they read back exactly; a lean stand-in for
// QXmlStreamWriter where exports run to hundreds of megabytes.
class XmlTextWriter
{
public:
    enum class Escape { Text, Attribute, SingleQuotedAttribute };

    explicit XmlTextWriter(QString *output) : m_output(*output) { }

    // Appends the text with the references it needs where it stands. Characters that
    // XML 1.0 cannot carry at all, not even as references, are left out and appended
    // to `leftOut` when given.
    static void appendEscaped(QString &output, QStringView text, Escape escape, QString *leftOut = nullptr);
    // Whether XML 1.0 can carry the character, as itself or as a reference.
    static bool isStorable(char16_t c);

    // The XML declaration for a document that will be stored as UTF-8.
    void writeStartDocument();
    void writeStartElement(const QString &name);
    // Only between writeStartElement() and the element's first child.
    void writeAttribute(QStringView name, QStringView value);
    // An element holding only text; an empty text gives an empty element.
    void writeTextElement(const QString &name, const QString &text);
    void writeEndElement();

    // The characters left out since the last call, in the order met.
    QString takeLeftOutCharacters() { return std::exchange(m_leftOut, QString()); }

private:
    void closeStartTag();
    void startLine();

    QString &m_output;
    QList<QString> m_openElements;
    QString m_leftOut;
    bool m_startTagOpen = false;
    bool m_hasChildElements = false;
};

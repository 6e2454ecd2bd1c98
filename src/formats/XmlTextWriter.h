#pragma once

#include <QList>
#include <QString>

#include <utility>

// Writes pretty-printed XML (four spaces a level) into a string, escaping texts and
// attribute values so that they read back exactly; a lean stand-in for
// QXmlStreamWriter where exports run to hundreds of megabytes.
class XmlTextWriter
{
public:
    enum class Escape { Text, Attribute, SingleQuotedAttribute };

    // Appends the text with the references it needs where it stands. Characters that
    // XML 1.0 cannot carry at all, not even as references (lone surrogates among them),
    // are left out and appended to `leftOut` when given.
    static void appendEscaped(QString &output, QStringView text, Escape escape, QString *leftOut = nullptr);

    // Makes room for a document of about this many characters at once.
    void reserve(qsizetype size);

    // The XML declaration for a document that will be stored as UTF-8.
    void writeStartDocument();
    void writeStartElement(const QString &name);
    // Only between writeStartElement() and the element's first child.
    void writeAttribute(QStringView name, QStringView value);
    // An element holding only text; an empty text gives an empty element.
    void writeTextElement(const QString &name, QStringView text);
    void writeEndElement();

    // The characters left out since the last call, in the order met.
    QString takeLeftOutCharacters() { return std::exchange(m_leftOut, QString()); }
    // The document written so far; the writer starts over with an empty one.
    QString takeText();

private:
    // The line and the start of a tag, after closing the parent's start tag.
    void writeStartTag(QStringView name);
    void startLine();
    void append(QStringView text);
    // A literal, measured when compiled.
    template<qsizetype size> void append(const char16_t (&text)[size]) { append(QStringView(text, size - 1)); }
    void append(char16_t c)
    {
        ensureRoom(1);
        *m_cursor++ = c;
    }
    void appendEscaped(QStringView text, Escape escape);
    void ensureRoom(qsizetype size)
    {
        if (m_end - m_cursor < size)
            grow(size);
    }
    void grow(qsizetype size);

    // Appended by pointer, not by QString::append, which costs more than most pieces
    // take to copy: written from m_begin up to m_cursor, room not yet used up to m_end.
    QString m_text;
    char16_t *m_begin = nullptr;
    char16_t *m_cursor = nullptr;
    char16_t *m_end = nullptr;
    QList<QString> m_openElements;
    QString m_leftOut;
    bool m_startTagOpen = false;
    bool m_hasChildElements = false;
};

/*
 * Walks a QXmlStreamReader token by token. parseRoot finds the first element, and parseValue reads
 * one value element whose start tag the reader is on, recursing for dict and array through
 * nextChild. nextChild moves to the next child's start tag, or returns false at the parent's end
 * tag. Each parser leaves the reader on the end tag of the element it read. Failures throw a
 * Failure carrying the finished Error, with the reader's current line and column, and read catches
 * it.
 */
#include "platform/PropertyListXmlReader.h"

#include "platform/PropertyList.h"
#include "platform/XmlEntityGuard.h"

#include <QDateTime>

PropertyListXmlReader::PropertyListXmlReader(const QByteArray &data) : m_reader(data)
{ }

QVariant PropertyListXmlReader::read(Error *error)
{
    try {
        return parseRoot();
    } catch (const Failure &failure) {
        Error::set(error, failure.error);
        return {};
    }
}

QVariant PropertyListXmlReader::parseRoot()
{
    // When no element is found, the reader's own error is reported if it has one; otherwise the
    // document is called empty.
    if (!readRootElement())
        fail(m_reader.hasError() ? m_reader.errorString() : QStringLiteral("The document holds no property list"));
    QVariant value;
    // A root element other than plist is read as a bare value.
    if (m_reader.name() == QLatin1String("plist")) {
        if (!nextChild())
            fail(QStringLiteral("Empty plist element"));
        value = parseValue(1);
        // After the single value, the next token must be plist's end tag; a second element is an
        // error.
        if (nextChild())
            fail(QStringLiteral("More than one value in the plist element"));
    } else {
        value = parseValue(1);
    }
    // The rest of the document is read so that broken XML after the value, such as an unclosed
    // tag, is still reported.
    while (!m_reader.atEnd())
        m_reader.readNext();
    if (m_reader.hasError())
        fail(m_reader.errorString());
    return value;
}

QVariant PropertyListXmlReader::parseValue(int depth)
{
    const QStringView name = m_reader.name();
    if (name == QLatin1String("dict"))
        return parseDictionary(depth);
    if (name == QLatin1String("array"))
        return parseArray(depth);
    if (name == QLatin1String("string"))
        return parseText();
    if (name == QLatin1String("integer"))
        return parseInteger();
    if (name == QLatin1String("real")) {
        bool ok = false;
        const double value = parseText().trimmed().toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("Invalid real number"));
        return value;
    }
    if (name == QLatin1String("true") || name == QLatin1String("false")) {
        const bool value = name == QLatin1String("true");
        // parseText rejects child elements; whitespace is allowed, so "<true> </true>" is
        // accepted.
        if (!parseText().trimmed().isEmpty())
            fail(QStringLiteral("A boolean element must be empty"));
        return value;
    }
    if (name == QLatin1String("date")) {
        const QDateTime value = QDateTime::fromString(parseText().trimmed(), Qt::ISODate);
        if (!value.isValid())
            fail(QStringLiteral("Invalid date"));
        return value;
    }
    if (name == QLatin1String("data")) {
        // Base64 may be spread over several lines: simplified turns each whitespace run into one
        // space, the spaces are then removed, and decoding stops on any invalid character.
        const QByteArray encoded = parseText().toLatin1().simplified().replace(' ', QByteArray());
        const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            fail(QStringLiteral("Invalid base64 data"));
        return *decoded;
    }
    // Any other element name ends parsing with an error naming it.
    fail(QStringLiteral("Unexpected element <%1>").arg(name));
}

bool PropertyListXmlReader::readRootElement()
{
    while (!m_reader.atEnd()) {
        switch (m_reader.readNext()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::DTD:
            // An external entity would leave its references empty and the list read as if
            // it had no values; an internal one can multiply a small file a thousandfold.
            if (XmlEntityGuard::stopAtDeclarations(m_reader))
                fail(m_reader.errorString());
            break;
        default:
            break;
        }
    }
    return false;
}

QVariantMap PropertyListXmlReader::parseDictionary(int depth)
{
    if (depth > PropertyList::MaximumDepth)
        fail(QStringLiteral("Nesting deeper than %1 levels").arg(PropertyList::MaximumDepth));
    QVariantMap dictionary;
    while (nextChild()) {
        // Each entry must be a <key> element directly followed by its value element; with a
        // duplicate key, the last value replaces the earlier one.
        if (m_reader.name() != QLatin1String("key"))
            fail(QStringLiteral("Expected <key> in a dictionary, found <%1>").arg(m_reader.name()));
        const QString key = parseText();
        if (!nextChild())
            fail(QStringLiteral("Missing value for key \"%1\"").arg(key));
        dictionary.insert(key, parseValue(depth + 1));
    }
    return dictionary;
}

QVariantList PropertyListXmlReader::parseArray(int depth)
{
    if (depth > PropertyList::MaximumDepth)
        fail(QStringLiteral("Nesting deeper than %1 levels").arg(PropertyList::MaximumDepth));
    QVariantList array;
    while (nextChild())
        array.append(parseValue(depth + 1));
    return array;
}

QString PropertyListXmlReader::parseText()
{
    // ErrorOnUnexpectedElement turns a child element inside a text element into a reader error,
    // which is reported next; otherwise the reader is left on the element's end tag.
    QString text = m_reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (m_reader.hasError())
        fail(m_reader.errorString());
    return text;
}

QVariant PropertyListXmlReader::parseInteger()
{
    const QString text = parseText().trimmed();
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (ok)
        return value;
    // A value that does not fit qint64 is tried as unsigned: "18446744073709551615" fails
    // toLongLong but is returned as a quint64. A negative value below the qint64 range fails both.
    const quint64 large = text.toULongLong(&ok);
    if (!ok)
        fail(QStringLiteral("Invalid integer \"%1\"").arg(text));
    return large;
}

bool PropertyListXmlReader::nextChild()
{
    while (true) {
        switch (m_reader.readNext()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
            return false;
        case QXmlStreamReader::Characters:
            // Whitespace between elements is ignored, but any other text, such as
            // "<array>x<string/></array>", is rejected.
            if (!m_reader.isWhitespace())
                fail(QStringLiteral("Unexpected text between elements"));
            break;
        // Invalid is the reader's own token for a parse error, so its message is reported.
        case QXmlStreamReader::Invalid:
            fail(m_reader.errorString());
        case QXmlStreamReader::EndDocument:
            fail(QStringLiteral("Unexpected end of document"));
        default:
            break; // comments and processing instructions
        }
    }
}

void PropertyListXmlReader::fail(const QString &reason)
{
    // The stream reader counts columns from 0.
    throw Failure { PropertyList::malformedError(reason, m_reader.lineNumber(), m_reader.columnNumber() + 1) };
}

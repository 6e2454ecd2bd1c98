/*
 * A recursive-descent parser over raw bytes. read skips whitespace and comments, calls parseValue
 * once, then allows only whitespace and comments after it. parseValue dispatches on the first
 * character to dictionaries, arrays, hex data or strings, and the container parsers recurse with
 * depth + 1. All parsers share m_position and move it past what they consumed. Every error throws
 * a Failure carrying a byte position, which read catches and errorFor turns into a line and
 * column.
 */
#include "platform/PropertyListOpenStepReader.h"

#include "platform/PropertyList.h"

#include <array>

namespace {
// The characters that may form an unquoted string; any other byte, including every byte of 128 or
// above, ends it, so non-ASCII text must be quoted.
constexpr std::array<bool, 256> unquotedCharacters = [] {
    std::array<bool, 256> table {};
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = true;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = true;
    for (unsigned char c : { '_', '$', '+', '/', ':', '.', '-' })
        table[c] = true;
    return table;
}();

bool isUnquoted(char c)
{
    // The cast to unsigned char makes bytes above 0x7F index entries 128–255 instead of a negative
    // index.
    return unquotedCharacters[static_cast<unsigned char>(c)];
}

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

QString describe(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Printable ASCII other than space is shown in quotes; anything else is shown as two hex
    // digits, for example "byte 0x0a" for a newline.
    if (byte > 0x20 && byte < 0x7F)
        return QStringLiteral("'%1'").arg(QLatin1Char(c));
    return QStringLiteral("byte 0x%1").arg(byte, 2, 16, QLatin1Char('0'));
}
} // namespace

PropertyListOpenStepReader::PropertyListOpenStepReader(QByteArrayView data)
    : m_begin(data.data()), m_end(data.data() + data.size()), m_position(m_begin)
{
    // m_begin stays at the start of the data, and errorFor counts lines and columns from there.
    if (data.startsWith("\xEF\xBB\xBF"))
        m_position += 3;
}

QVariant PropertyListOpenStepReader::read(Error *error)
{
    try {
        // Data holding nothing but whitespace and comments is an error, not an empty result.
        if (!skipWhitespaceAndComments())
            fail(m_position, QStringLiteral("The data holds no property list"));
        QVariant value = parseValue(1);
        // Anything but whitespace and comments after the first value is rejected, so "a b" fails
        // at "b".
        if (skipWhitespaceAndComments())
            fail(m_position, QStringLiteral("Unexpected %1 after the property list").arg(describe(*m_position)));
        return value;
    } catch (const Failure &failure) {
        Error::set(error, errorFor(failure));
        return {};
    }
}

QVariant PropertyListOpenStepReader::parseValue(int depth)
{
    if (!skipWhitespaceAndComments())
        fail(m_position, QStringLiteral("Unexpected end of data, a value was expected"));
    const char c = *m_position;
    // Only containers are checked against the depth limit. The root is depth 1, so at most 512
    // nested dictionaries or arrays are accepted, and the 513th fails.
    if ((c == '{' || c == '(') && depth > PropertyList::MaximumDepth)
        fail(m_position, QStringLiteral("Nesting deeper than %1 levels").arg(PropertyList::MaximumDepth));
    switch (c) {
    case '{':
        return parseDictionary(depth);
    case '(':
        return parseArray(depth);
    case '<':
        return parseData();
    default:
        // Every other character goes to parseString, which reports the error when the character
        // can start no string.
        return parseString();
    }
}

QVariantMap PropertyListOpenStepReader::parseDictionary(int depth)
{
    ++m_position;
    QVariantMap dictionary;
    while (true) {
        if (!skipWhitespaceAndComments())
            fail(m_position, QStringLiteral("Unexpected end of data in a dictionary"));
        if (*m_position == '}') {
            ++m_position;
            return dictionary;
        }
        // Keys are quoted or unquoted strings only. QVariantMap::insert replaces an earlier entry,
        // so with a duplicate key the last value wins.
        const QString key = parseString();
        expect('=', "after a dictionary key");
        dictionary.insert(key, parseValue(depth + 1));
        expect(';', "after a dictionary value");
    }
}

QVariantList PropertyListOpenStepReader::parseArray(int depth)
{
    ++m_position;
    QVariantList array;
    while (true) {
        if (!skipWhitespaceAndComments())
            fail(m_position, QStringLiteral("Unexpected end of data in an array"));
        if (*m_position == ')') {
            ++m_position;
            return array;
        }
        array.append(parseValue(depth + 1));
        if (!skipWhitespaceAndComments())
            fail(m_position, QStringLiteral("Unexpected end of data in an array"));
        // A comma after the last element is accepted: in "(a, b,)" the next pass sees ")" and
        // returns. In "(a b)", parsing fails at "b".
        if (*m_position == ',')
            ++m_position;
        else if (*m_position != ')')
            fail(m_position, QStringLiteral("Expected ',' or ')' in an array, found %1").arg(describe(*m_position)));
    }
}

QString PropertyListOpenStepReader::parseString()
{
    // Whitespace is not skipped here; every caller has already stopped m_position on the first
    // character.
    if (m_position < m_end && (*m_position == '"' || *m_position == '\''))
        return parseQuotedString();
    const char *start = m_position;
    while (m_position < m_end && isUnquoted(*m_position))
        ++m_position;
    if (m_position == start) {
        if (m_position == m_end)
            fail(m_position, QStringLiteral("Unexpected end of data, a string was expected"));
        fail(m_position, QStringLiteral("Unexpected %1, a string was expected").arg(describe(*m_position)));
    }
    // The unquoted characters are all ASCII.
    return QString::fromLatin1(start, m_position - start);
}

QString PropertyListOpenStepReader::parseQuotedString()
{
    const char *opening = m_position;
    // Either quote character opens a string, and only the same character closes it.
    const char quote = *m_position++;
    QString text;
    const char *run = m_position;
    // Bytes are gathered into runs and decoded from UTF-8 only at a backslash or at the closing
    // quote. A backslash is ASCII, so a multi-byte character is never split between runs.
    while (m_position < m_end && *m_position != quote) {
        if (*m_position != '\\') {
            ++m_position;
            continue;
        }
        text.append(QString::fromUtf8(run, m_position - run));
        ++m_position;
        run = m_position;
        // When appendEscape returns false, m_position is on the escaped character and the run
        // restarts there, so "\q" yields "q".
        if (appendEscape(text))
            run = m_position;
        else if (m_position < m_end)
            ++m_position; // the escaped character, even a quote, is text of the next run
    }
    if (m_position == m_end)
        fail(opening, QStringLiteral("Unterminated quoted string"));
    text.append(QString::fromUtf8(run, m_position - run));
    ++m_position;
    return text;
}

// m_position is just past the backslash. Octal escapes are taken as Latin-1 code
// points; Xcode writes non-ASCII text as plain UTF-8, never as octal.
bool PropertyListOpenStepReader::appendEscape(QString &text)
{
    if (m_position == m_end)
        return false; // the caller reports the unterminated string
    const char c = *m_position;
    // "\U" takes up to four hex digits: "\U00e9" gives the character with code 0xE9, and "\Ux"
    // with no digits gives a plain "U".
    if (c == 'U') {
        ++m_position;
        int value = 0;
        int digits = 0;
        for (; digits < 4 && m_position < m_end && hexValue(*m_position) >= 0; ++digits)
            value = value * 16 + hexValue(*m_position++);
        text.append(digits > 0 ? QChar(value) : QLatin1Char('U'));
        return true;
    }
    // Up to three octal digits are read, so "\101" gives code 65, "A", and "\1012" gives "A"
    // followed by "2".
    if (isOctal(c)) {
        int value = 0;
        for (int digits = 0; digits < 3 && m_position < m_end && isOctal(*m_position); ++digits)
            value = value * 8 + (*m_position++ - '0');
        text.append(QChar(value));
        return true;
    }
    static constexpr std::pair<char, char> controls[]
        = { { 'a', '\a' }, { 'b', '\b' }, { 'f', '\f' }, { 'n', '\n' }, { 'r', '\r' }, { 't', '\t' }, { 'v', '\v' } };
    // The C control escapes; any letter not in this table falls through and stands for itself.
    for (const auto &[letter, control] : controls) {
        if (c == letter) {
            ++m_position;
            text.append(QLatin1Char(control));
            return true;
        }
    }
    // Any other escaped character stands for itself.
    return false;
}

QByteArray PropertyListOpenStepReader::parseData()
{
    const char *opening = m_position++;
    QByteArray data;
    // high holds the first digit of a byte still being built, or -1 when there is none. Whitespace
    // may fall between the two digits, so "<0a 1 b>" gives the bytes 0x0a and 0x1b.
    int high = -1;
    for (; m_position < m_end && *m_position != '>'; ++m_position) {
        if (isWhitespace(*m_position))
            continue;
        const int value = hexValue(*m_position);
        if (value < 0)
            fail(m_position, QStringLiteral("Unexpected %1 in hexadecimal data").arg(describe(*m_position)));
        if (high < 0) {
            high = value;
        } else {
            data.append(static_cast<char>(high * 16 + value));
            high = -1;
        }
    }
    if (m_position == m_end)
        fail(opening, QStringLiteral("Unterminated hexadecimal data"));
    // A digit still pending at ">" means an odd digit count, as in "<abc>".
    if (high >= 0)
        fail(m_position, QStringLiteral("Odd number of hexadecimal digits in data"));
    ++m_position;
    return data;
}

bool PropertyListOpenStepReader::skipWhitespaceAndComments()
{
    while (m_position < m_end) {
        if (isWhitespace(*m_position)) {
            ++m_position;
        } else if (*m_position == '/' && m_end - m_position > 1 && m_position[1] == '/') {
            while (m_position < m_end && *m_position != '\n')
                ++m_position;
        } else if (*m_position == '/' && m_end - m_position > 1 && m_position[1] == '*') {
            const QByteArrayView rest(m_position + 2, m_end);
            const qsizetype close = rest.indexOf("*/");
            if (close < 0)
                fail(m_position, QStringLiteral("Unterminated comment"));
            m_position += 2 + close + 2;
        } else {
            return true;
        }
    }
    // False is returned only when the data ends; an unterminated block comment throws instead.
    return false;
}

void PropertyListOpenStepReader::expect(char delimiter, const char *what)
{
    if (!skipWhitespaceAndComments())
        fail(m_position,
            QStringLiteral("Unexpected end of data, '%1' expected %2")
                .arg(QString(QLatin1Char(delimiter)), QLatin1String(what)));
    if (*m_position != delimiter)
        fail(m_position,
            QStringLiteral("Expected '%1' %2, found %3")
                .arg(QString(QLatin1Char(delimiter)), QLatin1String(what), describe(*m_position)));
    ++m_position;
}

void PropertyListOpenStepReader::fail(const char *at, const QString &reason) const
{
    // Failure unwinds through every recursive call up to read; read is the only place it is
    // caught.
    throw Failure { at, reason };
}

Error PropertyListOpenStepReader::errorFor(const Failure &failure) const
{
    qint64 line = 1;
    qint64 column = 1;
    // Lines and columns count from 1. Every byte except a UTF-8 continuation byte (10xxxxxx) adds
    // one column, so the two bytes of "é" count as one character.
    for (const char *c = m_begin; c < failure.at; ++c) {
        if (*c == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80) {
            ++column; // UTF-8 continuation bytes belong to the character before them
        }
    }
    return PropertyList::malformedError(failure.reason, line, column);
}

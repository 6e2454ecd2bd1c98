#pragma once

#include <QString>
#include <QStringList>

#include <array>

// What XML allows where, for the characters of a UTF-16 text, kept inline for parsers'
// inner loops. Names are ASCII here: a parser leaves names with other characters to a
// full parser.
class XmlCharacters
{
public:
    static bool isWhitespace(char16_t c) { return c == u' ' || c == u'\n' || c == u'\t' || c == u'\r'; }
    static bool isNameStart(char16_t c) { return c < 128 && (asciiClasses[c] & NameStart); }
    static bool isNameChar(char16_t c) { return c < 128 && (asciiClasses[c] & NamePart); }
    // An ASCII character that text holds as it stands: no markup, reference, carriage
    // return or possible end of a CDATA section.
    static bool isPlainAsciiText(char16_t c) { return c < 128 && (asciiClasses[c] & PlainText); }

    static bool isCodePoint(char32_t c)
    {
        return c >= 0x20 ? (c < 0xD800 || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF))
                         : (c == 0x9 || c == 0xA || c == 0xD);
    }

    // Steps over one character that XML allows; a surrogate pair is one character.
    static bool skipCharacter(const char16_t *&position, const char16_t *end)
    {
        const char16_t c = *position;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (position + 1 == end || position[1] < 0xDC00 || position[1] > 0xDFFF)
                return false;
            position += 2;
            return true;
        }
        ++position;
        return isCodePoint(c);
    }

    // "U+0018, U+1F600" for messages that name characters, each once; a pair is one character, a
    // lone surrogate names itself.
    static QString codesOf(QStringView characters)
    {
        QStringList codes;
        for (qsizetype i = 0; i < characters.size(); ++i) {
            char32_t c = characters[i].unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < characters.size() && characters[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(characters[i], characters[i + 1]);
                ++i;
            }
            codes.append(QStringLiteral("U+") + QString::number(c, 16).toUpper().rightJustified(4, u'0'));
        }
        codes.removeDuplicates();
        return codes.join(QStringLiteral(", "));
    }

private:
    enum Class : unsigned char { PlainText = 1, NameStart = 2, NamePart = 4 };

    static constexpr std::array<unsigned char, 128> asciiClasses = [] {
        std::array<unsigned char, 128> classes {};
        for (char16_t c = 0x20; c < 128; ++c)
            classes[c] = c == u'<' || c == u'&' || c == u']' ? 0 : PlainText;
        classes[u'\t'] = classes[u'\n'] = PlainText;
        for (char16_t c = u'a'; c <= u'z'; ++c)
            classes[c] |= NameStart | NamePart;
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            classes[c] |= NameStart | NamePart;
        for (char16_t c = u'0'; c <= u'9'; ++c)
            classes[c] |= NamePart;
        classes[u'_'] |= NameStart | NamePart;
        classes[u'-'] |= NamePart;
        classes[u'.'] |= NamePart;
        return classes;
    }();
};

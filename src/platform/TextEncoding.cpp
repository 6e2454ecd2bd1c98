/*
 * Converts text to bytes and back for each TextEncoding scheme. The Unicode schemes go through
 * Qt's QStringEncoder and QStringDecoder, chosen by converterEncoding. The two 8-bit schemes use
 * the tables here instead. Decoding looks up one byte at a time through eightBitCharacter, and
 * encoding uses a reverse hash built from that same function, so the two directions agree.
 * Encoding and writing put the scheme's byte order mark first only when the encoding has one,
 * while decode expects bytes whose mark is already gone.
 */
#include "platform/TextEncoding.h"

#include <QHash>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <optional>

namespace {
// The 8-bit schemes fall through to UTF-8 here, but every caller in this file handles them before
// it asks for a converter.
QStringConverter::Encoding converterEncoding(TextEncoding::Scheme scheme)
{
    switch (scheme) {
    case TextEncoding::Scheme::Utf16LE:
        return QStringConverter::Utf16LE;
    case TextEncoding::Scheme::Utf16BE:
        return QStringConverter::Utf16BE;
    case TextEncoding::Scheme::Utf32LE:
        return QStringConverter::Utf32LE;
    case TextEncoding::Scheme::Utf32BE:
        return QStringConverter::Utf32BE;
    case TextEncoding::Scheme::Utf8:
    case TextEncoding::Scheme::Windows1252:
    case TextEncoding::Scheme::MacRoman:
        break;
    }
    return QStringConverter::Utf8;
}

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; its five unassigned bytes keep
// their C1 code points, so that no byte is lost.
constexpr std::array<char16_t, 32> windows1252High = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// MacRoman's upper half (0x80-0xFF), with the euro at 0xDB and Apple's logo, a private
// use character, at 0xF0.
// clang-format off
constexpr std::array<char16_t, 128> macRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};
// clang-format on

char16_t eightBitCharacter(unsigned char byte, TextEncoding::Scheme scheme)
{
    if (byte < 0x80)
        return byte;
    // MacRoman's table covers the whole upper half, so it is indexed by the byte minus 0x80, from
    // 0 to 127.
    if (scheme == TextEncoding::Scheme::MacRoman)
        return macRomanHigh[byte - 0x80];
    // From 0xA0 up, Windows-1252 gives the Latin-1 code point of the same number; for example,
    // byte 0xE9 gives U+00E9.
    return byte <= 0x9F ? windows1252High[byte - 0x80] : byte;
}

QString decodeEightBit(QByteArrayView bytes, TextEncoding::Scheme scheme)
{
    // Every table entry is below U+10000, so each byte gives exactly one UTF-16 unit and the text
    // can be filled in place at the byte count.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes)
        *out++ = QChar(eightBitCharacter(static_cast<unsigned char>(c), scheme));
    return text;
}

// The byte of each character an 8-bit encoding decodes to: every byte decodes to a
// character of its own, so the bytes read come back unchanged.
const QHash<char16_t, char> &eightBitBytes(TextEncoding::Scheme scheme)
{
    // Runs each of the 256 bytes through the decoding function and maps the character it gives
    // back to that byte.
    static const auto bytesOf = [](TextEncoding::Scheme eightBit) {
        QHash<char16_t, char> bytes;
        for (int byte = 0; byte < 256; ++byte)
            bytes.insert(eightBitCharacter(static_cast<unsigned char>(byte), eightBit), static_cast<char>(byte));
        return bytes;
    };
    // Each map is built once, on the first call, and is shared by every later call.
    static const QHash<char16_t, char> macRoman = bytesOf(TextEncoding::Scheme::MacRoman);
    static const QHash<char16_t, char> windows = bytesOf(TextEncoding::Scheme::Windows1252);
    // Any scheme other than MacRoman gets the Windows-1252 map; the only callers pass one of the
    // two 8-bit schemes.
    return scheme == TextEncoding::Scheme::MacRoman ? macRoman : windows;
}

// Nothing when a character has no byte in the encoding.
std::optional<QByteArray> encodeEightBit(QStringView text, TextEncoding::Scheme scheme)
{
    const QHash<char16_t, char> &bytesOf = eightBitBytes(scheme);
    // One byte per UTF-16 unit makes the text's length the exact output size. Neither map holds a
    // surrogate, so a character outside the BMP makes the encoding fail.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text) {
        // ASCII maps to itself in both schemes, so it skips the hash lookup.
        if (c.unicode() < 0x80) {
            *out++ = char(c.unicode());
            continue;
        }
        const auto byte = bytesOf.constFind(c.unicode());
        // A character that no byte decodes to, such as U+4E2D, makes the whole result nothing; it
        // is not replaced.
        if (byte == bytesOf.cend())
            return std::nullopt;
        *out++ = *byte;
    }
    return bytes;
}
} // namespace

QString TextEncoding::name() const
{
    switch (m_scheme) {
    case Scheme::Utf8:
        return QStringLiteral("UTF-8");
    case Scheme::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case Scheme::Utf16BE:
        return QStringLiteral("UTF-16BE");
    case Scheme::Utf32LE:
        return QStringLiteral("UTF-32LE");
    case Scheme::Utf32BE:
        return QStringLiteral("UTF-32BE");
    case Scheme::MacRoman:
        return QStringLiteral("MacRoman");
    case Scheme::Windows1252:
        break;
    }
    return QStringLiteral("Windows-1252");
}

QByteArray TextEncoding::bom() const
{
    switch (m_scheme) {
    case Scheme::Utf8:
        return QByteArrayLiteral("\xEF\xBB\xBF");
    case Scheme::Utf16LE:
        return QByteArrayLiteral("\xFF\xFE");
    case Scheme::Utf16BE:
        return QByteArrayLiteral("\xFE\xFF");
    case Scheme::Utf32LE:
        return QByteArrayLiteral("\xFF\xFE\x00\x00");
    case Scheme::Utf32BE:
        return QByteArrayLiteral("\x00\x00\xFE\xFF");
    case Scheme::Windows1252:
    case Scheme::MacRoman:
        break;
    }
    // The 8-bit schemes have no mark, so they get an empty array.
    return {};
}

std::optional<QByteArray> TextEncoding::tryEncode(QStringView text) const
{
    if (isEightBit())
        return encodeEightBit(text, m_scheme);
    QStringEncoder encoder(converterEncoding(m_scheme));
    QByteArray bytes = encoder.encode(text);
    // The mark is joined on as a separate array, which costs one more copy of the bytes.
    return m_hasBom ? bom() + bytes : bytes;
}

bool TextEncoding::write(QIODevice &device, QStringView text) const
{
    // 8-bit text is encoded whole before anything is written, so a character without a byte fails
    // with the device untouched.
    if (isEightBit()) {
        const std::optional<QByteArray> bytes = encodeEightBit(text, m_scheme);
        return bytes && device.write(*bytes) == bytes->size();
    }
    if (m_hasBom) {
        const QByteArray mark = bom();
        if (device.write(mark) != mark.size())
            return false;
    }
    // Large enough that the device passes each piece straight to the system.
    constexpr qsizetype PieceLength = 32 * 1024;
    QStringEncoder encoder(converterEncoding(m_scheme));
    // requiredSpace gives the most bytes a full piece can need, so one buffer fits every piece and
    // is reused for each.
    QByteArray buffer(encoder.requiredSpace(PieceLength), Qt::Uninitialized);
    for (qsizetype start = 0; start < text.size();) {
        // For example, a text of 70000 units is written in pieces of 32768, 32768 and 4464. If
        // unit 32767 is a high surrogate, the first piece shrinks to 32767 units and the pair
        // starts the second piece. The last piece is never shortened.
        qsizetype length = std::min(PieceLength, text.size() - start);
        // A surrogate pair stays in one piece.
        if (start + length < text.size() && text[start + length - 1].isHighSurrogate())
            --length;
        // appendToBuffer writes from the buffer's start each time and returns the end of what it
        // wrote.
        const char *end = encoder.appendToBuffer(buffer.data(), text.sliced(start, length));
        const qsizetype size = end - buffer.constData();
        if (device.write(buffer.constData(), size) != size)
            return false;
        start += length;
    }
    return true;
}

QString TextEncoding::decode(QByteArrayView bytes) const
{
    if (isEightBit())
        return decodeEightBit(bytes, m_scheme);
    // A U+FEFF at the start of the content is text (the mark was taken off before).
    QStringDecoder decoder(converterEncoding(m_scheme), QStringConverter::Flag::ConvertInitialBom);
    // Nothing here reports invalid input; TextFile::decode checks the bytes itself.
    return decoder.decode(bytes);
}

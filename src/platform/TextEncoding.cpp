#include "platform/TextEncoding.h"

#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>

namespace {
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

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte <= 0x9F) ? QChar(windows1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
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
        break;
    }
    return {};
}

QByteArray TextEncoding::encode(const QString &text) const
{
    if (!isWritable())
        return {};
    QStringEncoder encoder(converterEncoding(m_scheme));
    QByteArray bytes = encoder.encode(text);
    return m_hasBom ? bom() + bytes : bytes;
}

bool TextEncoding::write(QIODevice &device, QStringView text) const
{
    if (!isWritable())
        return false;
    if (m_hasBom) {
        const QByteArray mark = bom();
        if (device.write(mark) != mark.size())
            return false;
    }
    // Large enough that the device passes each piece straight to the system.
    constexpr qsizetype PieceLength = 32 * 1024;
    QStringEncoder encoder(converterEncoding(m_scheme));
    QByteArray buffer(encoder.requiredSpace(PieceLength), Qt::Uninitialized);
    for (qsizetype start = 0; start < text.size();) {
        qsizetype length = std::min(PieceLength, text.size() - start);
        // A surrogate pair stays in one piece.
        if (start + length < text.size() && text[start + length - 1].isHighSurrogate())
            --length;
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
    if (m_scheme == Scheme::Windows1252)
        return decodeWindows1252(bytes);
    // A U+FEFF at the start of the content is text (the mark was taken off before).
    QStringDecoder decoder(converterEncoding(m_scheme), QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

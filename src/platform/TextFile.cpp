#include "platform/TextFile.h"

#include "platform/AtomicFileWriter.h"
#include "platform/InputFile.h"

#include <QIODevice>
#include <QStringDecoder>
#include <QtEndian>

#include <array>
#include <cstring>

const QString TextFile::ErrorDomain = QStringLiteral("TextFile");
const QString TextFile::BytePositionKey = QStringLiteral("TextFileBytePosition");

namespace {
using Scheme = TextEncoding::Scheme;

// Longest marks first: FF FE 00 00 is UTF-32LE, not UTF-16LE followed by U+0000.
constexpr std::array<Scheme, 5> schemesByBomLength
    = { Scheme::Utf32LE, Scheme::Utf32BE, Scheme::Utf8, Scheme::Utf16LE, Scheme::Utf16BE };

std::optional<TextEncoding> encodingFromBom(QByteArrayView bytes)
{
    for (const Scheme scheme : schemesByBomLength) {
        const TextEncoding encoding(scheme, true);
        const QByteArray bom = encoding.bom();
        const bool wholeUnits = scheme != Scheme::Utf32LE || bytes.size() % 4 == 0;
        if (bytes.startsWith(bom) && wholeUnits)
            return encoding;
    }
    return std::nullopt;
}

// ASCII in UTF-16 has a zero high byte; text in other scripts has few zero bytes, so a
// quarter of the units with a zero on one side and at most a quarter as many on the
// other side is a safe sign. Texts in UTF-8 or 8-bit encodings have no zero bytes.
std::optional<TextEncoding> encodingFromZeroBytes(QByteArrayView bytes)
{
    // An odd last byte is part of a character cut short, not a sign against UTF-16.
    const qsizetype units = bytes.size() / 2;
    if (units == 0 || !bytes.contains('\0'))
        return std::nullopt;
    qsizetype zerosAtEven = 0;
    qsizetype zerosAtOdd = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        zerosAtEven += bytes[i] == '\0';
        zerosAtOdd += bytes[i + 1] == '\0';
    }
    if (zerosAtOdd * 4 >= units && zerosAtEven * 4 <= zerosAtOdd)
        return TextEncoding(Scheme::Utf16LE);
    if (zerosAtEven * 4 >= units && zerosAtOdd * 4 <= zerosAtEven)
        return TextEncoding(Scheme::Utf16BE);
    return std::nullopt;
}

Error fileError(TextFile::ErrorCode code, const QString &path, const QString &description, const QString &reason = {})
{
    return Error(TextFile::ErrorDomain, int(code),
        { { Error::FilePathKey, path }, { Error::LocalizedDescriptionKey, description },
            { Error::LocalizedFailureReasonKey, reason } });
}

Error readError(const QString &path, const QString &reason)
{
    return fileError(TextFile::ErrorCode::ReadFailed, path,
        QStringLiteral("The file “%1” couldn’t be read: %2").arg(path, reason), reason);
}

Error writeError(const QString &path, const QString &reason)
{
    return fileError(TextFile::ErrorCode::WriteFailed, path,
        QStringLiteral("The file “%1” couldn’t be saved: %2").arg(path, reason), reason);
}

qsizetype codeUnitSize(TextEncoding encoding)
{
    switch (encoding.scheme()) {
    case Scheme::Utf16LE:
    case Scheme::Utf16BE:
        return 2;
    case Scheme::Utf32LE:
    case Scheme::Utf32BE:
        return 4;
    case Scheme::Utf8:
    case Scheme::Windows1252:
    case Scheme::MacRoman:
        break;
    }
    return 1;
}

// The first byte that starts no valid UTF-8 character; nothing when every byte does.
std::optional<qsizetype> firstInvalidUtf8Byte(QByteArrayView bytes)
{
    constexpr char32_t shortest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    qsizetype i = 0;
    while (i < bytes.size()) {
        // Runs of ASCII, most of a .strings file, are passed eight bytes at a time.
        quint64 word = 0;
        if (i + 8 <= bytes.size() && (std::memcpy(&word, data + i, 8), (word & 0x8080808080808080ull) == 0)) {
            i += 8;
            continue;
        }
        const unsigned char lead = data[i];
        const qsizetype length = lead < 0x80 ? 1
            : (lead & 0xE0) == 0xC0          ? 2
            : (lead & 0xF0) == 0xE0          ? 3
            : (lead & 0xF8) == 0xF0          ? 4
                                             : 0;
        if (length == 0 || i + length > bytes.size())
            return i;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (qsizetype k = 1; k < length; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (data[i + k] & 0x3F);
        }
        if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return std::nullopt;
}

// The first UTF-16 unit of the text that is half a surrogate pair.
std::optional<qsizetype> firstLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isSurrogate())
            continue;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else
            return i;
    }
    return std::nullopt;
}

// The first UTF-32 unit that is no character: beyond U+10FFFF or a surrogate.
std::optional<qsizetype> firstInvalidUtf32Unit(QByteArrayView bytes, bool bigEndian)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i + 3 < bytes.size(); i += 4) {
        const char32_t code = bigEndian ? qFromBigEndian<quint32>(data + i) : qFromLittleEndian<quint32>(data + i);
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i / 4;
    }
    return std::nullopt;
}

// Where the bytes (of whole code units) first break the encoding, in bytes from their start.
std::optional<qsizetype> firstInvalidByte(QByteArrayView bytes, const QString &text, TextEncoding encoding)
{
    std::optional<qsizetype> unit;
    switch (encoding.scheme()) {
    case Scheme::Utf8:
        return firstInvalidUtf8Byte(bytes);
    case Scheme::Utf16LE:
    case Scheme::Utf16BE:
        // Decoding copies the units as they are, lone surrogates included.
        unit = firstLoneSurrogate(text);
        break;
    case Scheme::Utf32LE:
    case Scheme::Utf32BE:
        unit = firstInvalidUtf32Unit(bytes, encoding.scheme() == Scheme::Utf32BE);
        break;
    case Scheme::Windows1252:
    case Scheme::MacRoman:
        break;
    }
    return unit ? std::optional(*unit * codeUnitSize(encoding)) : std::nullopt;
}

// Decodes the whole code units and notes a part of one left at the end, or the first
// bytes that break the encoding; start is where the bytes begin in the file.
TextFile decodeUnicode(QByteArrayView bytes, TextEncoding encoding, qsizetype start)
{
    const QByteArrayView whole = bytes.chopped(bytes.size() % codeUnitSize(encoding));
    QString text = encoding.decode(whole);
    if (const auto invalid = firstInvalidByte(whole, text, encoding))
        return TextFile(std::move(text), encoding, TextFile::Defect::InvalidBytes, start + *invalid);
    const bool cut = whole.size() < bytes.size();
    return TextFile(
        std::move(text), encoding, cut ? TextFile::Defect::IncompleteLastCharacter : TextFile::Defect::None);
}

// The 1-based line of a byte position: the line feeds in the code units before it.
qsizetype lineOfByte(QByteArrayView bytes, qsizetype position, TextEncoding encoding, qsizetype start)
{
    const qsizetype unit = codeUnitSize(encoding);
    const qsizetype lowByte = encoding.scheme() == Scheme::Utf16BE ? 1 : encoding.scheme() == Scheme::Utf32BE ? 3 : 0;
    qsizetype lines = 1;
    for (qsizetype i = start; i + unit <= position; i += unit) {
        bool lineFeed = bytes[i + lowByte] == '\n';
        for (qsizetype k = 0; k < unit && lineFeed; ++k)
            lineFeed = k == lowByte || bytes[i + k] == '\0';
        lines += lineFeed;
    }
    return lines;
}

bool isCasedLetter(QChar c)
{
    return c.isLower() || c.isUpper();
}

// How well the non-ASCII characters of a decoding fit text: a letter scores 1 beside
// another letter unless the case breaks inside the word ("cafÈ", "ìHallo"); quotes,
// dashes, ellipsis and euro score 2, quotes but an apostrophe only outside a word
// ("n„o" is Windows-1252's "não"), the others only when no letter follows ("…ffnen"
// is MacRoman's "Öffnen").
int plausibility(QStringView text, QByteArrayView bytes)
{
    static const QString quotes = QStringLiteral("‚„‘“”");
    static const QString marks = QStringLiteral("…–—€");
    int score = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80)
            continue;
        const QChar c = text[i];
        const QChar before = i > 0 ? text[i - 1] : QChar();
        const QChar after = i + 1 < text.size() ? text[i + 1] : QChar();
        if (isCasedLetter(c)) {
            const bool inWord = isCasedLetter(before) || isCasedLetter(after);
            const bool caseBreaks = (c.isLower() && after.isUpper()) || (c.isUpper() && before.isLower());
            score += inWord && !caseBreaks;
        } else if (c == u'’' || (quotes.contains(c) && !(before.isLetter() && after.isLetter()))
            || (marks.contains(c) && !after.isLetter())) {
            score += 2;
        }
    }
    return score;
}

// MacRoman, in which Xcode wrote .strings files, unless the bytes read better as Windows-1252.
TextFile decodeEightBit(QByteArrayView bytes)
{
    const TextEncoding macRoman(Scheme::MacRoman);
    const TextEncoding windows(Scheme::Windows1252);
    QString macText = macRoman.decode(bytes);
    QString windowsText = windows.decode(bytes);
    if (plausibility(windowsText, bytes) > plausibility(macText, bytes))
        return TextFile(std::move(windowsText), windows);
    return TextFile(std::move(macText), macRoman);
}

} // namespace

std::optional<TextFile> TextFile::read(const QString &path, Error *error)
{
    const std::optional<QByteArray> bytes = readBytes(path, error);
    return bytes ? fromBytes(*bytes, path, error) : std::nullopt;
}

std::optional<QByteArray> TextFile::readBytes(const QString &path, Error *error)
{
    QString reason;
    std::optional<QByteArray> bytes = InputFile::readAll(path, reason);
    if (!bytes)
        Error::set(error, readError(path, reason));
    return bytes;
}

std::optional<TextFile> TextFile::fromBytes(const QByteArray &bytes, const QString &path, Error *error)
{
    TextFile text = decode(bytes);
    if (text.defect() != Defect::InvalidBytes)
        return text;
    const qsizetype start = text.encoding().hasBom() ? text.encoding().bom().size() : 0;
    const QString reason = QStringLiteral("it holds bytes that are not valid %1 at byte %2 (line %3)")
                               .arg(text.encoding().name())
                               .arg(text.invalidBytePosition())
                               .arg(lineOfByte(bytes, text.invalidBytePosition(), text.encoding(), start));
    Error failure = readError(path, reason);
    failure.setUserInfoValue(BytePositionKey, text.invalidBytePosition());
    Error::set(error, failure);
    return std::nullopt;
}

TextFile TextFile::decode(QByteArrayView bytes)
{
    if (const auto encoding = encodingFromBom(bytes))
        return decodeUnicode(bytes.sliced(encoding->bom().size()), *encoding, encoding->bom().size());
    if (const auto encoding = encodingFromZeroBytes(bytes))
        return decodeUnicode(bytes, *encoding, 0);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return TextFile(std::move(text), TextEncoding(Scheme::Utf8));
    return decodeEightBit(bytes);
}

std::optional<QByteArray> TextFile::bytesReadingBackAs(const QString &text, TextEncoding encoding)
{
    std::optional<QByteArray> bytes = encoding.tryEncode(text);
    if (bytes && encoding.isEightBit() && decode(*bytes).text() != text)
        return std::nullopt;
    return bytes;
}

bool TextFile::write(
    const QString &path, const WriteScope &scope, const QString &text, TextEncoding encoding, Error *error)
{
    // An 8-bit text is encoded whole, which finds in the same pass whether every
    // character fits; a Unicode one, which always fits, a piece at a time.
    if (encoding.isEightBit()) {
        const std::optional<QByteArray> bytes = encoding.tryEncode(text);
        if (!bytes)
            return Error::set(error,
                fileError(ErrorCode::UnwritableEncoding, path,
                    QStringLiteral("The file “%1” can’t be written in %2; write it in UTF-8.")
                        .arg(path, encoding.name())));
        return writeBytes(path, scope, *bytes, error);
    }
    QString reason;
    if (AtomicFileWriter::write(
            path, scope, [&](QIODevice &file) { return encoding.write(file, text); }, reason))
        return true;
    return Error::set(error, writeError(path, reason));
}

bool TextFile::writeBytes(const QString &path, const WriteScope &scope, QByteArrayView bytes, Error *error)
{
    QString reason;
    const auto fill = [&](QIODevice &file) { return file.write(bytes.data(), bytes.size()) == bytes.size(); };
    if (AtomicFileWriter::write(path, scope, fill, reason))
        return true;
    return Error::set(error, writeError(path, reason));
}

#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <array>

const QString TextFile::ErrorDomain = QStringLiteral("TextFile");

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
        break;
    }
    return 1;
}

// Decodes the whole code units and notes a part of one left at the end.
TextFile decodeUnicode(QByteArrayView bytes, TextEncoding encoding)
{
    const qsizetype cut = bytes.size() % codeUnitSize(encoding);
    return TextFile(encoding.decode(bytes.chopped(cut)), encoding,
        cut > 0 ? TextFile::Defect::IncompleteLastCharacter : TextFile::Defect::None);
}
} // namespace

std::optional<TextFile> TextFile::read(const QString &path, Error *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Error::set(error, readError(path, file.errorString()));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Error::set(error, readError(path, file.errorString()));
        return std::nullopt;
    }
    return decode(bytes);
}

TextFile TextFile::decode(QByteArrayView bytes)
{
    if (const auto encoding = encodingFromBom(bytes))
        return decodeUnicode(bytes.sliced(encoding->bom().size()), *encoding);
    if (const auto encoding = encodingFromZeroBytes(bytes))
        return decodeUnicode(bytes, *encoding);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return TextFile(std::move(text), TextEncoding(Scheme::Utf8));
    const TextEncoding legacy(Scheme::Windows1252);
    return TextFile(legacy.decode(bytes), legacy);
}

bool TextFile::write(const QString &path, const QString &text, TextEncoding encoding, Error *error)
{
    if (!encoding.isWritable())
        return Error::set(error,
            fileError(ErrorCode::UnwritableEncoding, path,
                QStringLiteral("The file “%1” can’t be written in %2; write it in UTF-8.").arg(path, encoding.name())));
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && encoding.write(file, text) && file.commit())
        return true;
    return Error::set(error, writeError(path, file.errorString()));
}

bool TextFile::writeBytes(const QString &path, QByteArrayView bytes, Error *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes.data(), bytes.size()) == bytes.size() && file.commit())
        return true;
    return Error::set(error, writeError(path, file.errorString()));
}

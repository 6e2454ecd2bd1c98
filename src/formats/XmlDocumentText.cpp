/*
 * Decodes an XML document's bytes and encodes its edited text back. When detectedUnicode() finds a
 * mark or a Unicode "<?", decoded() decodes in that encoding and checks that the declaration
 * agrees. Otherwise decodeDeclared() reads the declaration from the first bytes and decodes in the
 * encoding it names, else UTF-8, refusing any encoding whose bytes it cannot reproduce. encode()
 * goes through encoded(), which adds the mark back where there was one; where that fails, inUtf8()
 * rewrites the declared name to "UTF-8" at the position recorded while decoding, and the first
 * uncarried character feeds reencodedWarning().
 */
#include "formats/XmlDocumentText.h"

#include "formats/XmlCharacters.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>

const QString XmlDocumentText::ErrorDomain = QStringLiteral("XmlDocumentText");

namespace {
using Encoding = QStringConverter::Encoding;
constexpr auto Stateless = QStringConverter::Flag::Stateless;

QString translated(const char *text)
{
    return QCoreApplication::translate("XmlDocumentText", text);
}

// What the first bytes tell, as XML 1.0's appendix on detecting encodings lists them:
// a byte order mark, or "<?" in a Unicode encoding without one.
struct Detected
{
    Encoding encoding;
    qsizetype bomLength;
};

std::optional<Detected> detectedUnicode(QByteArrayView bytes)
{
    struct Signature
    {
        QByteArrayView start;
        Encoding encoding;
        bool isBom;
    };
    // Longest first: FF FE 00 00 is UTF-32LE, not UTF-16LE followed by U+0000.
    static const std::array<Signature, 9> signatures = { {
        { QByteArrayView("\x00\x00\xFE\xFF", 4), Encoding::Utf32BE, true },
        { QByteArrayView("\xFF\xFE\x00\x00", 4), Encoding::Utf32LE, true },
        { QByteArrayView("\x00\x00\x00\x3C", 4), Encoding::Utf32BE, false },
        { QByteArrayView("\x3C\x00\x00\x00", 4), Encoding::Utf32LE, false },
        { QByteArrayView("\x00\x3C\x00\x3F", 4), Encoding::Utf16BE, false },
        { QByteArrayView("\x3C\x00\x3F\x00", 4), Encoding::Utf16LE, false },
        { QByteArrayView("\xEF\xBB\xBF", 3), Encoding::Utf8, true },
        { QByteArrayView("\xFE\xFF", 2), Encoding::Utf16BE, true },
        { QByteArrayView("\xFF\xFE", 2), Encoding::Utf16LE, true },
    } };
    // Signatures without a mark give a length of 0, so the "<" they start with stays in the bytes
    // to decode: "3C 00 3F 00" gives UTF-16LE with nothing cut off.
    for (const Signature &signature : signatures) {
        if (bytes.startsWith(signature.start))
            return Detected { signature.encoding, signature.isBom ? signature.start.size() : 0 };
    }
    return std::nullopt;
}

// Whether a declared name fits the Unicode encoding the bytes were found in; "UTF-16"
// and "UTF-32" name either byte order.
bool namesEncoding(const QString &name, Encoding encoding)
{
    // A name that Qt's own converters do not know never fits, so such a declaration in a Unicode
    // document is refused.
    const std::optional<Encoding> named = QStringConverter::encodingForName(name.toLatin1().constData());
    if (!named)
        return false;
    if (*named == Encoding::Utf16)
        return encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE;
    if (*named == Encoding::Utf32)
        return encoding == Encoding::Utf32LE || encoding == Encoding::Utf32BE;
    return *named == encoding;
}

qsizetype codeUnitSize(Encoding encoding)
{
    // Used to refuse a trailing part of a code unit: 5 bytes after a UTF-16 mark leave 5 % 2 = 1.
    return encoding == Encoding::Utf8 ? 1 : encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE ? 2 : 4;
}

// Qt's UTF-16 decoder passes surrogates through whether or not they pair up.
bool hasLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate followed by a low one is stepped over as a pair: D83D DE00 passes,
        // while D83D followed by "a" returns true.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

bool isInLatin1(QStringView text)
{
    // Checked before encoding Latin-1, so that a character above U+00FF makes encoded() return
    // nothing instead of leaving it to the encoder.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}
} // namespace

std::optional<XmlDocumentText> XmlDocumentText::decode(QByteArrayView bytes, QString *failure)
{
    QString reason;
    // decoded() writes through its pointer without checking it, so it gets a local string that is
    // copied out only when the caller asked.
    std::optional<XmlDocumentText> document = decoded(bytes, &reason);
    if (!document && failure)
        *failure = reason;
    return document;
}

std::optional<XmlDocumentText> XmlDocumentText::decoded(QByteArrayView bytes, QString *failure)
{
    XmlDocumentText document;
    const std::optional<Detected> unicode = detectedUnicode(bytes);
    if (!unicode) {
        if (!document.decodeDeclared(bytes, failure))
            return std::nullopt;
        return document;
    }
    // A U+FEFF after the mark is text.
    QStringDecoder decoder(unicode->encoding, Stateless | QStringConverter::Flag::ConvertInitialBom);
    document.m_text = decoder.decode(bytes.sliced(unicode->bomLength));
    document.m_encoding = unicode->encoding;
    document.m_hasBom = unicode->bomLength > 0;
    // For signatures without a mark the decoded text starts with the "<?xml" that the declaration
    // pattern needs.
    const Declaration declaration = declarationOf(document.m_text);
    document.m_encodingName = declaration.encoding.isNull()
        ? QString::fromLatin1(QStringConverter::nameForEncoding(unicode->encoding))
        : declaration.encoding;
    // UTF-16LE bytes declaring "UTF-8" are refused; declaring "UTF-16" or "UTF-16LE" passes.
    if (!declaration.encoding.isNull() && !namesEncoding(declaration.encoding, unicode->encoding)) {
        *failure
            = translated("it declares the encoding “%1” but is written in %2")
                  .arg(declaration.encoding, QString::fromLatin1(QStringConverter::nameForEncoding(unicode->encoding)));
        return std::nullopt;
    }
    const qsizetype length = bytes.size() - unicode->bomLength;
    if (decoder.hasError() || length % codeUnitSize(unicode->encoding) != 0
        || (unicode->encoding != Encoding::Utf8 && hasLoneSurrogate(document.m_text))) {
        *failure = translated("it is not valid %1").arg(document.m_encodingName);
        return std::nullopt;
    }
    // Set only on success; it is an index into m_text, which inUtf8() uses.
    document.m_declaredEncodingStart = declaration.encodingStart;
    return document;
}

bool XmlDocumentText::decodeDeclared(QByteArrayView bytes, QString *failure)
{
    // The declaration is ASCII in every encoding that gets this far.
    constexpr qsizetype DeclarationRoom = 1024;
    // Latin-1 maps each byte to one character, so this cannot fail, and the name's position,
    // inside the ASCII declaration, is also its position in the decoded text.
    const Declaration declaration
        = declarationOf(QString::fromLatin1(bytes.first(std::min(bytes.size(), DeclarationRoom))));
    // Without a declaration the document is UTF-8 and the start stays -1.
    m_encodingName = declaration.encoding.isNull() ? QStringLiteral("UTF-8") : declaration.encoding;
    m_declaredEncodingStart = declaration.encodingStart;
    const QByteArray name = m_encodingName.toLatin1();
    const std::optional<Encoding> builtIn = QStringConverter::encodingForName(name.constData());
    if (builtIn == Encoding::Utf8 || builtIn == Encoding::Latin1) {
        m_encoding = builtIn;
        QStringDecoder decoder(*builtIn, Stateless);
        m_text = decoder.decode(bytes);
        if (!decoder.hasError())
            return true;
        *failure = translated("it is not valid %1").arg(m_encodingName);
        return false;
    }
    // Any other built-in name (UTF-16, UTF-32) got here without a mark or a Unicode "<?", so the
    // bytes are not in it. "System" goes on to the check below.
    if (builtIn && *builtIn != Encoding::System) {
        *failure = translated("it declares the encoding “%1” but is not written in it").arg(m_encodingName);
        return false;
    }
    QStringDecoder decoder(name.constData(), Stateless);
    // Decoding and encoding by name must both work, since a save writes in the same encoding; a
    // built-in name such as "System" is refused here.
    if (builtIn || !decoder.isValid() || !QStringEncoder(name.constData()).isValid()) {
        *failure = translated("it declares the encoding “%1”, which this program cannot write").arg(m_encodingName);
        return false;
    }
    m_text = decoder.decode(bytes);
    if (decoder.hasError()) {
        *failure = translated("it is not valid %1").arg(m_encodingName);
        return false;
    }
    // Encodings with several ways of writing one text (UTF-7, the ISO-2022 family)
    // could not keep the bytes of what the user did not edit.
    const std::optional<QByteArray> again = encoded(m_text);
    // A text that encoded() cannot write at all also counts as not giving the bytes back.
    if (!again || QByteArrayView(*again) != bytes) {
        *failure = translated("its encoding “%1” cannot give back the bytes it was read from").arg(m_encodingName);
        return false;
    }
    return true;
}

XmlDocumentText::Declaration XmlDocumentText::declarationOf(QStringView start)
{
    // The attribute may stand anywhere before the first ">"; the backreference makes the closing
    // quote match the opening one, and the name must start with a letter.
    static const QRegularExpression declaration(
        QStringLiteral(R"(^<\?xml\s[^>]*?\sencoding\s*=\s*(["'])([A-Za-z][A-Za-z0-9._-]*)\1)"));
    const QRegularExpressionMatch match = declaration.match(start);
    if (!match.hasMatch())
        return {};
    return { match.captured(2), match.capturedStart(2) };
}

XmlDocumentText::Encoded XmlDocumentText::encode(const QString &text) const
{
    if (std::optional<QByteArray> bytes = encoded(text))
        return { std::move(*bytes), QString() };
    // The first character the encoding cannot carry, a surrogate pair as one.
    QString uncarried;
    // Each character is tried alone until one fails; i += length - 1 plus the loop's ++i steps
    // past a surrogate pair.
    for (qsizetype i = 0; i < text.size() && uncarried.isNull(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (!encoded(QStringView(text).sliced(i, length)))
            uncarried = text.sliced(i, length);
        i += length - 1;
    }
    // The whole text goes to UTF-8, not only the character that the encoding could not carry.
    return { inUtf8(text), uncarried };
}

std::optional<QByteArray> XmlDocumentText::encoded(QStringView text) const
{
    if (m_encoding) {
        if (*m_encoding == Encoding::Latin1 && !isInLatin1(text))
            return std::nullopt;
        QStringEncoder encoder(*m_encoding, Stateless);
        // The mark is written again when the bytes had one, so unedited text comes back byte for
        // byte, e.g. FF FE before UTF-16LE text.
        QByteArray bytes = m_hasBom ? encoder.encode(QStringView(u"\uFEFF")) : QByteArray();
        bytes += encoder.encode(text);
        return bytes;
    }
    const QByteArray name = m_encodingName.toLatin1();
    QStringEncoder encoder(name.constData(), Stateless);
    QByteArray bytes = encoder.encode(text);
    // Converters put a substitute for what they cannot carry, and do not all say so.
    if (encoder.hasError() || QString(QStringDecoder(name.constData(), Stateless).decode(bytes)) != text)
        return std::nullopt;
    return bytes;
}

QByteArray XmlDocumentText::inUtf8(QString text) const
{
    const qsizetype start = m_declaredEncodingStart;
    // The name is replaced only when the recorded position still holds it in the edited text:
    // encoding="ISO-8859-7" becomes encoding="UTF-8"; otherwise the declaration is left as it
    // stands.
    if (start >= 0 && QStringView(text).sliced(start).startsWith(m_encodingName))
        text.replace(start, m_encodingName.size(), QStringLiteral("UTF-8"));
    return text.toUtf8();
}

Error XmlDocumentText::reencodedWarning(const QString &path, const Encoded &encoded) const
{
    // A warning, not a failure: the file was still saved, in UTF-8, and the message names every
    // character that codesOf() lists.
    return Error(ErrorDomain, ReencodedCode,
        { { Error::LocalizedDescriptionKey,
              translated("%1 declares the encoding “%2”, which cannot carry %3: it was saved in UTF-8.")
                  .arg(path, m_encodingName, XmlCharacters::codesOf(encoded.uncarriedCharacter)) },
            { Error::FilePathKey, path } })
        .setSeverity(Error::Severity::Warning);
}

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

// How a text file's bytes encode its characters, and whether it starts with a byte
// order mark; remembered on read so that a write can give the bytes back unchanged.
class TextEncoding
{
public:
    enum class Scheme { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Windows1252, MacRoman };

    constexpr TextEncoding(Scheme scheme = Scheme::Utf8, bool hasBom = false) : m_scheme(scheme), m_hasBom(hasBom) { }

    Scheme scheme() const { return m_scheme; }
    bool hasBom() const { return m_hasBom; }
    bool isUtf16() const { return m_scheme == Scheme::Utf16LE || m_scheme == Scheme::Utf16BE; }
    bool isEightBit() const { return m_scheme == Scheme::Windows1252 || m_scheme == Scheme::MacRoman; }
    QString name() const;

    // The byte order mark of the scheme, whether or not this encoding writes one.
    QByteArray bom() const;
    // The text's bytes, with the mark when hasBom(); none when a character has no bytes
    // in the encoding (every character has in Unicode; in an 8-bit encoding only the 256
    // its bytes decode to), found in the same pass.
    std::optional<QByteArray> tryEncode(QStringView text) const;
    // The same, empty where tryEncode gives none.
    QByteArray encode(QStringView text) const { return tryEncode(text).value_or(QByteArray()); }
    // Writes the text's bytes as encode() gives them, a piece at a time, so that a large
    // text is never held a second time in full and the bytes are still in the cache when
    // the system copies them. False when the device fails or a character has no bytes.
    bool write(QIODevice &device, QStringView text) const;
    // The text of bytes that carry no mark.
    QString decode(QByteArrayView bytes) const;

    friend bool operator==(const TextEncoding &, const TextEncoding &) = default;

private:
    Scheme m_scheme;
    bool m_hasBom;
};

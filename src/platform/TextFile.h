#pragma once

#include "platform/Error.h"
#include "platform/TextEncoding.h"
#include "platform/WriteScope.h"

#include <optional>

// The text of a file and the encoding it was found in. Detection, first rule that fits:
// a byte order mark (UTF-32 before UTF-16 when both could match); UTF-16 without a mark
// when zero bytes gather on one side of the code units, as the
// ASCII characters of a .strings file make them; strictly valid UTF-8; else an 8-bit
// encoding, which decodes every byte: MacRoman, or Windows-1252 when the bytes make
// sense only there. Either guess gives each byte a character of its own, so a text
// written back in it keeps the bytes of every character it read.
class TextFile
{
public:
    enum class ErrorCode { ReadFailed = 1, WriteFailed = 2, UnwritableEncoding = 3 };
    static const QString ErrorDomain;
    static const QString BytePositionKey;

    // What decoding found wrong with the bytes.
    enum class Defect {
        None,
        // Bytes of a UTF-16 or UTF-32 file that end in part of a code unit; the part is
        // left out of the text.
        IncompleteLastCharacter,
        // Bytes of a Unicode encoding (told by its mark or by its zero bytes) that break
        // it: invalid UTF-8, a lone UTF-16 surrogate, a UTF-32 unit that is no character.
        InvalidBytes,
    };

    TextFile(QString text, TextEncoding encoding, Defect defect = Defect::None, qsizetype invalidBytePosition = -1)
        : m_text(std::move(text)), m_encoding(encoding), m_defect(defect), m_invalidBytePosition(invalidBytePosition)
    { }

    // Nothing and an error (with the path, and the bare reason under
    // Error::LocalizedFailureReasonKey) when the file cannot be read (see InputFile: only
    // a regular file within the size limit is read) or holds bytes that
    // break its encoding (the reason names the byte and its line, BytePositionKey holds
    // the byte): such a text is never to be written back. An incomplete last character
    // is left to the caller to report.
    static std::optional<TextFile> read(const QString &path, Error *error = nullptr);
    // The two halves of read(): the file's bytes, and their text (path only names the
    // file in the error).
    static std::optional<QByteArray> readBytes(const QString &path, Error *error = nullptr);
    static std::optional<TextFile> fromBytes(const QByteArray &bytes, const QString &path, Error *error = nullptr);
    static TextFile decode(QByteArrayView bytes);
    // The text's bytes in the encoding where they read back as the text: always in Unicode;
    // in a legacy 8-bit encoding only where every character fits and the bytes do not read
    // otherwise (as UTF-8, or as the other 8-bit encoding), which they may once the
    // characters that told the encoding are gone.
    static std::optional<QByteArray> bytesReadingBackAs(const QString &text, TextEncoding encoding);
    // Replaces the file atomically (see AtomicFileWriter) with the text in that encoding,
    // with a byte order mark exactly when the encoding has one; only within the scope.
    // Fails when the encoding cannot hold a character of the text (an 8-bit one).
    static bool write(const QString &path, const WriteScope &scope, const QString &text, TextEncoding encoding,
        Error *error = nullptr);
    // Replaces the file atomically with bytes encoded elsewhere.
    static bool writeBytes(const QString &path, const WriteScope &scope, QByteArrayView bytes, Error *error = nullptr);

    const QString &text() const { return m_text; }
    TextEncoding encoding() const { return m_encoding; }
    Defect defect() const { return m_defect; }
    // Of InvalidBytes: the first such byte, counted from the start of the file.
    qsizetype invalidBytePosition() const { return m_invalidBytePosition; }

private:
    QString m_text;
    TextEncoding m_encoding;
    Defect m_defect;
    qsizetype m_invalidBytePosition;
};

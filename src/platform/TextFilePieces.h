#pragma once

#include "platform/TextEncoding.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// Reads a text file whose encoding is known a piece at a time, so that a large file is
// never held whole, neither as bytes nor as text. Pieces end on whole characters (a
// UTF-16 surrogate pair may still be cut). The hash of the bytes read tells whether they
// are the bytes that hashOf() was given: a file another program changed meanwhile, or
// that could not be read to its end, hashes otherwise.
class TextFilePieces
{
public:
    // The bytes read at a time: a read costs little next to decoding them, and they are
    // few next to a large file.
    static constexpr qsizetype PieceSize = 1024 * 1024;

    // Reads no further than one byte past the size expected: a file that grew since
    // hashes otherwise anyway, and one that keeps growing is not followed.
    TextFilePieces(const QString &path, TextEncoding encoding, qint64 expectedSize);

    // Opens the file as InputFile does; false with the reason.
    bool open(QString &reason);
    // The next piece of the text; empty at the end of the file or when reading fails.
    QString next();
    // The next piece of the bytes as they are, for a reader that takes no text.
    QByteArray nextBytes();
    // Of the bytes read so far, a byte order mark included.
    size_t hash() const { return m_hash; }
    // What hash() gives once all these bytes are read.
    static size_t hashOf(QByteArrayView bytes);

private:
    // Of the bytes, the part that ends on a whole character.
    qsizetype wholeCharactersIn(QByteArrayView bytes) const;

    QFile m_file;
    QString m_path;
    TextEncoding m_encoding;
    // Bytes of a character that the last piece cut.
    QByteArray m_carried;
    qint64 m_unread;
    size_t m_hash = 0;
    bool m_started = false;
};

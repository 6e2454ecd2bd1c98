/*
 * Reads a file whose encoding is already known a piece at a time, hands back its text in pieces
 * and hashes the raw bytes as they pass. open must succeed before next gives anything. Each call
 * to next reads up to PieceSize bytes through nextBytes and drops the byte order mark from the
 * first piece. A character cut at the end of a piece is kept in m_carried and joined to the next
 * piece.
 */
#include "platform/TextFilePieces.h"

#include "platform/InputFile.h"

#include <utility>

namespace {

size_t hashedOn(size_t hash, QByteArrayView bytes)
{
    return qHashBits(bytes.data(), size_t(bytes.size()), hash);
}

} // namespace

// Reading stops at most one byte past the size the caller expects.
TextFilePieces::TextFilePieces(const QString &path, TextEncoding encoding, qint64 expectedSize)
    : m_path(path), m_encoding(encoding), m_unread(expectedSize + 1)
{ }

bool TextFilePieces::open(QString &reason)
{
    return InputFile::open(m_file, m_path, reason);
}

size_t TextFilePieces::hashOf(QByteArrayView bytes)
{
    // Hashes in the same PieceSize slices that nextBytes reads, so it matches the hash that
    // nextBytes builds over the same bytes.
    size_t hash = 0;
    for (qsizetype at = 0; at < bytes.size(); at += PieceSize)
        hash = hashedOn(hash, bytes.sliced(at, std::min(PieceSize, bytes.size() - at)));
    return hash;
}

QByteArray TextFilePieces::nextBytes()
{
    if (!m_file.isOpen())
        return {};
    const qsizetype wanted = qsizetype(std::min<qint64>(PieceSize, m_unread));
    QByteArray bytes(wanted, Qt::Uninitialized);
    qsizetype size = 0;
    // A read may return fewer bytes than asked, so this loop repeats until the piece is full, or
    // the file ends or fails.
    while (size < wanted) {
        const qint64 read = m_file.read(bytes.data() + size, wanted - size);
        if (read <= 0)
            break;
        size += read;
    }
    m_unread -= size;
    // A short piece means the end of the file, an error or the m_unread limit, so the file is
    // closed and next stops.
    if (size < PieceSize)
        m_file.close();
    bytes.truncate(size);
    m_hash = hashedOn(m_hash, bytes);
    return bytes;
}

QString TextFilePieces::next()
{
    while (m_file.isOpen()) {
        const QByteArray bytes = nextBytes();
        QByteArrayView content(bytes);
        // Only the first piece holds the mark; min keeps a file shorter than its mark from being
        // sliced past its end.
        if (!m_started && m_encoding.hasBom())
            content = content.sliced(std::min(m_encoding.bom().size(), content.size()));
        m_started = true;
        // One copy of the piece: the cut character carried from the last one, then it.
        QByteArray joined = std::exchange(m_carried, {});
        joined.append(content);
        const qsizetype whole = wholeCharactersIn(joined);
        m_carried = joined.sliced(whole);
        QString text = m_encoding.decode(QByteArrayView(joined).first(whole));
        // A piece that gives no text, such as one holding only the mark or only carried bytes,
        // does not end the reading, since an empty text means the end.
        if (!text.isEmpty())
            return text;
    }
    return {};
}

qsizetype TextFilePieces::wholeCharactersIn(QByteArrayView bytes) const
{
    switch (m_encoding.scheme()) {
    case TextEncoding::Scheme::Utf8: {
        // Back to the lead byte of the last character; it stays when the character is whole.
        qsizetype lead = bytes.size();
        // Steps back over at most three continuation bytes, those of the form 10xxxxxx.
        while (lead > 0 && bytes.size() - lead < 4 && (static_cast<unsigned char>(bytes[lead - 1]) & 0xC0) == 0x80)
            --lead;
        if (lead == 0)
            return bytes.size();
        const auto first = static_cast<unsigned char>(bytes[lead - 1]);
        const qsizetype length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        // For the bytes 41 E2 82, lead stops at 2. E2 needs 3 bytes but only 2 remain, so 1 is
        // returned and E2 82 carry over to the next piece.
        return bytes.size() - (lead - 1) >= length ? bytes.size() : lead - 1;
    }
    case TextEncoding::Scheme::Utf16LE:
    case TextEncoding::Scheme::Utf16BE:
        return bytes.size() - bytes.size() % 2;
    case TextEncoding::Scheme::Utf32LE:
    case TextEncoding::Scheme::Utf32BE:
        return bytes.size() - bytes.size() % 4;
    case TextEncoding::Scheme::Windows1252:
    case TextEncoding::Scheme::MacRoman:
        break;
    }
    return bytes.size();
}

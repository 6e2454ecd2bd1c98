#include "platform/CompressedBytes.h"

namespace {

// Pieces small next to a large file, and large enough to compress well.
constexpr qsizetype PieceSize = 1024 * 1024;
// The fastest level: the bytes are kept for a rare use, never sent anywhere.
constexpr int Level = 1;

} // namespace

CompressedBytes CompressedBytes::of(QByteArrayView bytes)
{
    CompressedBytes compressed;
    for (qsizetype at = 0; at < bytes.size(); at += PieceSize)
        compressed.append(bytes.sliced(at, std::min(PieceSize, bytes.size() - at)));
    return compressed;
}

void CompressedBytes::append(QByteArrayView piece)
{
    if (piece.isEmpty())
        return;
    QByteArray compressed = qCompress(reinterpret_cast<const uchar *>(piece.data()), qsizetype(piece.size()), Level);
    // The room taken for the worst case goes back.
    compressed.squeeze();
    m_pieces.append(std::move(compressed));
    m_size += piece.size();
}

QByteArray CompressedBytes::bytes() const
{
    QByteArray bytes;
    bytes.reserve(m_size);
    for (const QByteArray &piece : m_pieces)
        bytes += qUncompress(piece);
    return bytes;
}

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Bytes kept compressed for the rare case that they are wanted again, such as a large
// file's last saved state: a .strings file shrinks to a tenth. Compressed a piece at a
// time, so that they can be taken in from a file without holding it whole.
class CompressedBytes
{
public:
    static CompressedBytes of(QByteArrayView bytes);

    void append(QByteArrayView piece);
    // The bytes as they were appended.
    QByteArray bytes() const;

private:
    QList<QByteArray> m_pieces;
    qsizetype m_size = 0;
};

#pragma once

#include <QString>
#include <QStringView>

// Makes copies of texts that share large blocks of memory. Reading a project makes a
// million small texts, which would each cost an allocation of their own, lie all over
// the heap and be freed one by one when the project closes; here a block holds hundreds
// of them and goes when its last text goes.
//
// Each copy is an ordinary QString: implicitly shared, safe to keep after the arena is
// gone, and given a buffer of its own when it is changed. Long texts get one at once.
// Under AddressSanitizer every copy has its own buffer, so that it sees each text's life.
class TextArena
{
public:
    TextArena() = default;
    TextArena(const TextArena &) = delete;
    TextArena &operator=(const TextArena &) = delete;

    // A copy of the text; null for a null view, empty for an empty one.
    QString copy(QStringView text);

private:
    void startBlock();

    // The block being filled; the arena holds one reference to it, each text another.
    QString::DataPointer m_block;
    qsizetype m_used = 0;
};

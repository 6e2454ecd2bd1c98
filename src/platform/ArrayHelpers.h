#pragma once

#include <QList>

// Halves of a list: the first holds the middle element of an odd count.
namespace ArrayHelpers {

// The first ceil(n/2) elements.
template<typename T> QList<T> subArrayWithFirstHalfOfObjects(const QList<T> &list)
{
    return list.first((list.size() + 1) / 2);
}

// The other n - ceil(n/2) elements: empty for a list of one.
template<typename T> QList<T> subArrayWithSecondHalfOfObjects(const QList<T> &list)
{
    return list.sliced((list.size() + 1) / 2);
}

} // namespace ArrayHelpers

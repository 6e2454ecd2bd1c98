#pragma once

#include <QHash>
#include <QHashSeed>
#include <QList>
#include <QString>

#include <algorithm>
#include <vector>

// The keys or groups of one file by name (T has a name()). Most names stand once: each
// takes one slot of an open table that keeps the name's hash beside the object, so that
// a look-up compares names only where the hashes agree, and a file read for the first
// time finds no key and files it in the same slot. The few names several objects share
// keep their further objects in a list of their own, in the order they came.
//
// (Qt's multi-hash cannot tell one object of a name from several without stepping to
// the next used bucket, a scan of the table in a file of 20,000 keys of one name; and
// its look-ups compare the texts of every key on the way.)
template<class T> class NameIndex
{
public:
    // Room for that many names in all, so that filing them grows nothing.
    void reserve(qsizetype count)
    {
        if (count * 2 > qsizetype(m_slots.size()))
            rehash(count * 2);
    }
    qsizetype nameCount() const { return m_nameCount; }
    // Objects filed beyond the first of their name.
    qsizetype repeatCount() const { return m_repeatCount; }
    bool contains(const QString &name) const { return first(name) != nullptr; }
    // The object with the name when it is the only one, else nullptr.
    T *sole(const QString &name) const
    {
        T *object = first(name);
        return object && m_repeatCount > 0 && m_more.contains(name) ? nullptr : object;
    }
    // The object with the name that stands first in order, a range that holds every
    // object filed under it; one look-up and no search where the name stands once.
    template<class Range> T *firstIn(const QString &name, const Range &order) const
    {
        T *object = first(name);
        const auto more = object && m_repeatCount > 0 ? m_more.constFind(name) : m_more.cend();
        if (more == m_more.cend())
            return object;
        return *std::find_if(
            order.begin(), order.end(), [&](const T *each) { return each == object || more->contains(each); });
    }
    // Every object with the name, in the order they were filed.
    QList<T *> all(const QString &name) const
    {
        T *object = first(name);
        if (!object)
            return {};
        QList<T *> objects { object };
        if (m_repeatCount > 0)
            objects.append(m_more.value(name));
        return objects;
    }

    // The object's name() must be `name`, now and when it is taken out.
    void insert(const QString &name, T *object)
    {
        if ((m_nameCount + 1) * 2 > qsizetype(m_slots.size()))
            rehash(std::max<qsizetype>(16, qsizetype(m_slots.size()) * 2));
        const size_t hash = hashOf(name);
        Slot &slot = m_slots[place(name, hash)];
        if (!slot.object) {
            slot = Slot { hash, object };
            ++m_nameCount;
            return;
        }
        m_more[name].append(object);
        ++m_repeatCount;
    }
    // False when the object is not filed under the name. Taking objects out newest first,
    // as deletions do, costs no search.
    bool remove(const QString &name, const T *object)
    {
        if (m_slots.empty())
            return false;
        const size_t at = place(name, hashOf(name));
        Slot &slot = m_slots[at];
        if (!slot.object)
            return false;
        const auto more = m_repeatCount > 0 ? m_more.find(name) : m_more.end();
        if (slot.object == object && more == m_more.end()) {
            erase(at);
            return true;
        }
        if (more == m_more.end())
            return false;
        if (slot.object == object) {
            slot.object = more->takeFirst();
        } else {
            const qsizetype position = more->lastIndexOf(const_cast<T *>(object));
            if (position < 0)
                return false;
            more->remove(position);
        }
        --m_repeatCount;
        if (more->isEmpty())
            m_more.erase(more);
        return true;
    }

private:
    // An empty slot has no object. Linear probing, at most half full.
    struct Slot
    {
        size_t hash = 0;
        T *object = nullptr;
    };

    static size_t hashOf(QStringView name) { return qHash(name, QHashSeed::globalSeed()); }
    size_t mask() const { return m_slots.size() - 1; }
    T *first(const QString &name) const
    {
        return m_slots.empty() ? nullptr : m_slots[place(name, hashOf(name))].object;
    }
    // The slot of the name, or the empty one where it would go.
    size_t place(const QString &name, size_t hash) const
    {
        size_t at = hash & mask();
        while (m_slots[at].object && (m_slots[at].hash != hash || m_slots[at].object->name() != name))
            at = (at + 1) & mask();
        return at;
    }
    void rehash(qsizetype minimumSlots)
    {
        size_t size = 16;
        while (qsizetype(size) < minimumSlots)
            size *= 2;
        std::vector<Slot> old(size);
        old.swap(m_slots);
        for (const Slot &slot : old) {
            if (!slot.object)
                continue;
            size_t at = slot.hash & mask();
            while (m_slots[at].object)
                at = (at + 1) & mask();
            m_slots[at] = slot;
        }
    }
    // Empties the slot and moves up the ones behind it that would not be found past the gap.
    void erase(size_t gap)
    {
        for (size_t at = (gap + 1) & mask(); m_slots[at].object; at = (at + 1) & mask()) {
            const size_t home = m_slots[at].hash & mask();
            // The slot may move to the gap unless its home lies after the gap, up to it.
            const bool homeAfterGap = gap <= at ? (gap < home && home <= at) : (gap < home || home <= at);
            if (!homeAfterGap) {
                m_slots[gap] = m_slots[at];
                gap = at;
            }
        }
        m_slots[gap] = Slot();
        --m_nameCount;
    }

    std::vector<Slot> m_slots;
    qsizetype m_nameCount = 0;
    QHash<QString, QList<T *>> m_more;
    qsizetype m_repeatCount = 0;
};

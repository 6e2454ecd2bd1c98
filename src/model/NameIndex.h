#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The keys or groups of one file by name. Most names stand once: each takes one hash
// entry and is answered with one probe. The few names several objects share keep their
// further objects in a list of their own, in the order they came.
//
// (A QMultiHash cannot tell whether a name has one object without stepping to the next
// used bucket, which in a table sized for a file's 20,000 keys of one name scans the
// table at every look-up.)
template<class T> class NameIndex
{
public:
    // Room for that many names in all.
    void reserve(qsizetype count) { m_first.reserve(count); }
    qsizetype nameCount() const { return m_first.size(); }
    // Objects filed beyond the first of their name.
    qsizetype repeatCount() const { return m_repeatCount; }
    bool contains(const QString &name) const { return m_first.contains(name); }
    // The object with the name when it is the only one, else nullptr.
    T *sole(const QString &name) const
    {
        return m_repeatCount > 0 && m_more.contains(name) ? nullptr : m_first.value(name);
    }
    // Every object with the name, in the order they were filed.
    QList<T *> all(const QString &name) const
    {
        T *first = m_first.value(name);
        if (!first)
            return {};
        QList<T *> objects { first };
        if (m_repeatCount > 0)
            objects.append(m_more.value(name));
        return objects;
    }

    void insert(const QString &name, T *object)
    {
        T *&first = m_first[name];
        if (!first) {
            first = object;
            return;
        }
        m_more[name].append(object);
        ++m_repeatCount;
    }
    // False when the object is not filed under the name. Taking objects out newest first,
    // as deletions do, costs no search.
    bool remove(const QString &name, const T *object)
    {
        const auto first = m_first.find(name);
        if (first == m_first.end())
            return false;
        const auto more = m_repeatCount > 0 ? m_more.find(name) : m_more.end();
        if (*first == object && more == m_more.end()) {
            m_first.erase(first);
            return true;
        }
        if (more == m_more.end())
            return false;
        if (*first == object) {
            *first = more->takeFirst();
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
    QHash<QString, T *> m_first;
    QHash<QString, QList<T *>> m_more;
    qsizetype m_repeatCount = 0;
};

#pragma once

#include <QList>
#include <QString>

class Token;

// One ascending sort key over tokens; a list of them orders a token table.
class TokenSortDescriptor
{
public:
    enum class Key { Comments, Name, ContextName, Index };

    explicit TokenSortDescriptor(Key key, bool ascending = true) : m_key(key), m_ascending(ascending) { }

    Key key() const { return m_key; }
    bool ascending() const { return m_ascending; }
    // "comments", "name", "context.name" or "index".
    QString keyPath() const;

    // <0, 0 or >0 for this key alone (texts compared literally).
    int compare(const Token *left, const Token *right) const;
    // Orders by the first key that tells the tokens apart.
    static bool lessThan(const Token *left, const Token *right, const QList<TokenSortDescriptor> &descriptors);
    static void sort(QList<Token *> &tokens, const QList<TokenSortDescriptor> &descriptors);

    friend bool operator==(const TokenSortDescriptor &, const TokenSortDescriptor &) = default;

private:
    Key m_key;
    bool m_ascending;
};

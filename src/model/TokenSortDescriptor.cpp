/*
 * Each descriptor compares two tokens by one key and flips the sign when descending. lessThan
 * walks a list of descriptors and lets the first non-zero comparison decide. sort hands that order
 * to a stable sort, so tokens equal under every key keep their earlier relative order. Texts
 * compare with QString::compare's default case sensitivity.
 */
#include "model/TokenSortDescriptor.h"

#include "model/Context.h"
#include "model/Token.h"

#include <algorithm>

QString TokenSortDescriptor::keyPath() const
{
    switch (m_key) {
    case Key::Comments:
        return QStringLiteral("comments");
    case Key::Name:
        return QStringLiteral("name");
    case Key::ContextName:
        return QStringLiteral("context.name");
    case Key::Index:
        return QStringLiteral("index");
    }
    return {};
}

int TokenSortDescriptor::compare(const Token *left, const Token *right) const
{
    int order = 0;
    switch (m_key) {
    case Key::Comments:
        order = left->comments().compare(right->comments());
        break;
    case Key::Name:
        order = left->name().compare(right->name());
        break;
    case Key::ContextName: {
        // A token without group sorts before every group.
        const QString leftName = left->context() ? left->context()->name() : QString();
        const QString rightName = right->context() ? right->context()->name() : QString();
        // A null QString compares equal to an empty one, so a grouped token whose group name is
        // empty ties with an ungrouped token.
        order = leftName.compare(rightName);
        break;
    }
    case Key::Index:
        // Three-way comparison without subtraction, so large indices cannot overflow the int
        // result.
        order = left->index() < right->index() ? -1 : (left->index() > right->index() ? 1 : 0);
        break;
    }
    return m_ascending ? order : -order;
}

bool TokenSortDescriptor::lessThan(const Token *left, const Token *right, const QList<TokenSortDescriptor> &descriptors)
{
    for (const TokenSortDescriptor &descriptor : descriptors) {
        if (const int order = descriptor.compare(left, right))
            return order < 0;
    }
    // Equal under every descriptor, or the list is empty: not less, which lets the stable sort
    // keep the pair in place.
    return false;
}

void TokenSortDescriptor::sort(QList<Token *> &tokens, const QList<TokenSortDescriptor> &descriptors)
{
    std::stable_sort(tokens.begin(), tokens.end(),
        [&](const Token *left, const Token *right) { return lessThan(left, right, descriptors); });
}

/*
 * Keeps the table's view of a token list. The search term sets each token's own visible flag, and
 * rearrangeObjects builds the arranged list from the visible tokens that pass the filter, sorted
 * by the descriptors, with a signal before and after the swap. A token-to-row map is built lazily
 * to answer row lookups and is dropped at each rearrangement.
 */
#include "ui/FilteredTokenArrayController.h"

#include "model/Token.h"
#include "platform/CaseInsensitiveMatcher.h"

FilteredTokenArrayController::FilteredTokenArrayController(QObject *parent) : QObject(parent)
{ }

void FilteredTokenArrayController::setContent(const QList<Token *> &content)
{
    m_content = content;
    const CaseInsensitiveMatcher matcher(m_searchTerm);
    for (Token *token : std::as_const(m_content))
        token->updateVisibleStateWithMatcher(matcher);
    rearrangeObjects();
}

void FilteredTokenArrayController::setSearchTerm(const QString &term)
{
    // A null term never counts as unchanged, so the first assignment always runs.
    if (!m_searchTerm.isNull() && m_searchTerm == term)
        return;
    // A longer term hides no token that a shorter one it contains showed, and the
    // other way round: typing on re-checks only the shown tokens, deleting only the hidden.
    const bool narrowing = term.contains(m_searchTerm, Qt::CaseInsensitive);
    const bool widening = m_searchTerm.contains(term, Qt::CaseInsensitive);
    m_searchTerm = term;
    const CaseInsensitiveMatcher matcher(term);
    for (Token *token : std::as_const(m_content)) {
        // For "ab" to "abc" only shown tokens are checked again, for "abc" to "ab" only hidden
        // ones, and for "ab" to "xy" all of them.
        if ((narrowing && !token->visible()) || (widening && token->visible()))
            continue;
        token->updateVisibleStateWithMatcher(matcher);
    }
}

void FilteredTokenArrayController::setFilterPredicate(TokenFilter filter)
{
    m_filter = filter;
    rearrangeObjects();
}

void FilteredTokenArrayController::setSortDescriptors(const QList<TokenSortDescriptor> &descriptors)
{
    m_sortDescriptors = descriptors;
    rearrangeObjects();
}

qsizetype FilteredTokenArrayController::indexOfArrangedObject(const Token *token) const
{
    // The map is built on the first lookup after a rearrangement and reused until the next one. A
    // token not in the arranged list gives -1.
    if (m_rowOfToken.isEmpty() && !m_arrangedObjects.isEmpty()) {
        m_rowOfToken.reserve(m_arrangedObjects.size());
        for (qsizetype row = 0; row < m_arrangedObjects.size(); ++row)
            m_rowOfToken.insert(m_arrangedObjects[row], row);
    }
    return m_rowOfToken.value(token, -1);
}

void FilteredTokenArrayController::rearrangeObjects()
{
    QList<Token *> arranged;
    arranged.reserve(m_content.size());
    for (Token *token : std::as_const(m_content)) {
        if (passesFilter(token))
            arranged.append(token);
    }
    TokenSortDescriptor::sort(arranged, m_sortDescriptors);
    // Filtering and sorting finish before the first signal, so listeners see the old list until
    // the swap.
    emit arrangementAboutToChange();
    m_arrangedObjects = std::move(arranged);
    m_rowOfToken.clear();
    emit arrangementChanged();
}

bool FilteredTokenArrayController::passesFilter(const Token *token) const
{
    if (!token->visible())
        return false;
    switch (m_filter) {
    case TokenFilter::All:
        return true;
    case TokenFilter::Warnings:
        return !token->warningImage().isEmpty();
    case TokenFilter::Missing:
        return token->hasMissingTranslations();
    }
    // This is reached only for a value outside the three cases, and such a token is let through.
    return true;
}

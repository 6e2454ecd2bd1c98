/*
 * Turns the content list into the table's rows in two stages. First comes a sorted copy, redone
 * only when the content, the sort descriptors or a Token or Context in the context changed. Then a
 * pass keeps the tokens that the search left visible and the filter accepts. The search sets each
 * token's visible flag and asks for a rearrangement as it finds, while a new filter only filters
 * again. Every new row list comes between arrangementAboutToChange and arrangementChanged, and the
 * token-to-row table is rebuilt on demand after it.
 */
#include "ui/table/FilteredTokenArrayController.h"

#include "model/Context.h"
#include "model/ProjectSearchText.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "platform/ObjectsChange.h"
#include "ui/table/IncrementalTokenSearch.h"

FilteredTokenArrayController::FilteredTokenArrayController(QObject *parent)
    : QObject(parent),
      m_searchText(new ProjectSearchText(this)),
      m_search(new IncrementalTokenSearch(*m_searchText, this))
{
    connect(m_search, &IncrementalTokenSearch::resultsChanged, this, &FilteredTokenArrayController::rearrangeObjects);
    connect(
        m_search, &IncrementalTokenSearch::runningChanged, this, &FilteredTokenArrayController::searchRunningChanged);
}

void FilteredTokenArrayController::setManagedObjectContext(ManagedObjectContext *context)
{
    if (m_context)
        disconnect(m_context, nullptr, this, nullptr);
    m_context = context;
    // Connected first, so that the texts follow a change before a new search reads them.
    m_searchText->setManagedObjectContext(context);
    if (context) {
        connect(context, &ManagedObjectContext::objectsDidChange, this,
            &FilteredTokenArrayController::contextObjectsDidChange);
    }
}

void FilteredTokenArrayController::setContent(const QList<Token *> &content)
{
    m_content = content;
    m_sortedContentIsCurrent = false;
    m_search->setTokens(content);
    // Rearranging at once shows the finished result if the search ended in its first slice.
    // Otherwise, tokens not reached yet keep their previous visible flag until resultsChanged.
    m_search->start(m_searchTerm);
    rearrangeObjects();
}

void FilteredTokenArrayController::setSearchTerm(const QString &term)
{
    // A default QString equals an empty one, so the null check lets the first empty term still
    // start a search.
    if (!m_searchTerm.isNull() && m_searchTerm == term)
        return;
    m_searchTerm = term;
    m_search->start(term);
}

bool FilteredTokenArrayController::isSearching() const
{
    return m_search->isRunning();
}

void FilteredTokenArrayController::contextObjectsDidChange(const ObjectsChange &change)
{
    // Only marks the sort stale; the next rearrangement sorts again. One Token or Context among
    // the changes is enough.
    for (const QList<ManagedObject *> *objects : { &change.inserted, &change.updated, &change.deleted }) {
        for (ManagedObject *object : *objects) {
            if (dynamic_cast<const Token *>(object) || dynamic_cast<const Context *>(object)) {
                m_sortedContentIsCurrent = false;
                return;
            }
        }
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
    m_sortedContentIsCurrent = false;
    rearrangeObjects();
}

qsizetype FilteredTokenArrayController::indexOfArrangedObject(const Token *token) const
{
    // Built only when a lookup finds it empty; a token that appears twice maps to its last row.
    if (m_rowOfToken.isEmpty() && !m_arrangedObjects.isEmpty()) {
        m_rowOfToken.reserve(m_arrangedObjects.size());
        for (qsizetype row = 0; row < m_arrangedObjects.size(); ++row)
            m_rowOfToken.insert(m_arrangedObjects[row], row);
    }
    return m_rowOfToken.value(token, -1);
}

void FilteredTokenArrayController::rearrangeObjects()
{
    if (!m_sortedContentIsCurrent) {
        m_sortedContent = m_content;
        TokenSortDescriptor::sort(m_sortedContent, m_sortDescriptors);
        m_sortedContentIsCurrent = true;
    }
    // The sort is stable: the rows keep the sorted content's order.
    QList<Token *> arranged;
    arranged.reserve(m_sortedContent.size());
    for (Token *token : std::as_const(m_sortedContent)) {
        if (passesFilter(token))
            arranged.append(token);
    }
    emit arrangementAboutToChange();
    m_arrangedObjects = std::move(arranged);
    // Cleared after the swap, so the next lookup rebuilds it for the new rows.
    m_rowOfToken.clear();
    emit arrangementChanged();
}

bool FilteredTokenArrayController::passesFilter(const Token *token) const
{
    // Tokens hidden by the search are left out whatever the filter.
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
    return true;
}

#include "ui/FilteredTokenArrayController.h"

#include "model/Token.h"

FilteredTokenArrayController::FilteredTokenArrayController(QObject *parent) : QObject(parent)
{ }

void FilteredTokenArrayController::setContent(const QList<Token *> &content)
{
    m_content = content;
    for (Token *token : std::as_const(m_content))
        token->updateVisibleStateWithSearchTerm(m_searchTerm);
    rearrangeObjects();
}

void FilteredTokenArrayController::setSearchTerm(const QString &term)
{
    if (!m_searchTerm.isNull() && m_searchTerm == term)
        return;
    m_searchTerm = term;
    for (Token *token : std::as_const(m_content))
        token->updateVisibleStateWithSearchTerm(term);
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
    return true;
}

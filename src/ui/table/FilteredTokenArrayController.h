#pragma once

#include "model/TokenSortDescriptor.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class IncrementalTokenSearch;
class ManagedObjectContext;
class ProjectSearchText;
class Token;
struct ObjectsChange;

// The rows of the token table: the tokens of one file, each shown or hidden by the
// search term and the filter, in the order of the sort descriptors. A search through
// many texts goes on between the window's events and rearranges the rows as it finds.
class FilteredTokenArrayController : public QObject
{
    Q_OBJECT

public:
    // The filter control's three segments, in segment order.
    enum class TokenFilter { All, Warnings, Missing };

    explicit FilteredTokenArrayController(QObject *parent = nullptr);

    ManagedObjectContext *managedObjectContext() const { return m_context; }
    // Edits in the context keep the searched texts and the order current.
    void setManagedObjectContext(ManagedObjectContext *context);

    const QList<Token *> &content() const { return m_content; }
    // Applies the current search term to the tokens, then rearranges.
    void setContent(const QList<Token *> &content);

    const QString &searchTerm() const { return m_searchTerm; }
    // Updates the tokens' visible state. When that is done at once, the rows change only
    // on rearrangeObjects(); a search that goes on rearranges as it finds.
    void setSearchTerm(const QString &term);
    bool isSearching() const;
    // The folded texts searched, kept per file.
    ProjectSearchText &searchText() const { return *m_searchText; }

    TokenFilter filterPredicate() const { return m_filter; }
    // Rearranges.
    void setFilterPredicate(TokenFilter filter);

    const QList<TokenSortDescriptor> &sortDescriptors() const { return m_sortDescriptors; }
    // Rearranges.
    void setSortDescriptors(const QList<TokenSortDescriptor> &descriptors);

    // The visible tokens that pass the filter, sorted.
    const QList<Token *> &arrangedObjects() const { return m_arrangedObjects; }
    // The row of the token, or -1.
    qsizetype indexOfArrangedObject(const Token *token) const;

public slots:
    void rearrangeObjects();

signals:
    // Around every change of arrangedObjects(), so that a model can reset between them.
    void arrangementAboutToChange();
    void arrangementChanged();
    void searchRunningChanged(bool running);

private:
    bool passesFilter(const Token *token) const;
    void contextObjectsDidChange(const ObjectsChange &change);

    ManagedObjectContext *m_context = nullptr;
    ProjectSearchText *m_searchText;
    IncrementalTokenSearch *m_search;
    QList<Token *> m_content;
    // The content in the order of the sort descriptors, sorted again after a change of
    // what they compare.
    QList<Token *> m_sortedContent;
    bool m_sortedContentIsCurrent = false;
    QString m_searchTerm;
    TokenFilter m_filter = TokenFilter::All;
    QList<TokenSortDescriptor> m_sortDescriptors;
    QList<Token *> m_arrangedObjects;
    // Row of each arranged token, built on the first look-up after a rearrangement.
    mutable QHash<const Token *, qsizetype> m_rowOfToken;
};

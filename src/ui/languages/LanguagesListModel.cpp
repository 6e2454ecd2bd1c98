/*
 * Keeps the context's languages sorted by languageSortIndex and shows each one's long name with a
 * visibility check box. It fetches the list again when a Language is inserted or deleted, when the
 * document finishes loading, and after a drag. A drag carries the sorted dragged rows under
 * DraggingType, and a drop moves the first of them by renumbering every language's sort index.
 * Toggling a box or moving a row posts XRVisibleLanguagesChangedNotification, so other views can
 * follow the new visibility or order.
 */
#include "ui/languages/LanguagesListModel.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "model/Language.h"
#include "platform/ManagedObjectContext.h"
#include "platform/NotificationCenter.h"
#include "ui/frame/XRDocumentWindow.h"
#include "ui/table/XRTokenLocalizationController.h"

#include <QDataStream>
#include <QHeaderView>
#include <QIODevice>
#include <QMimeData>
#include <QTreeView>

#include <algorithm>

// The only format mimeTypes offers and canDropMimeData accepts, so drags from other sources are
// refused.
const QString LanguagesListModel::DraggingType = QStringLiteral("application/x-LanguagesControllerDraggingType");

LanguagesListModel::LanguagesListModel(ManagedObjectContext *context, QObject *parent)
    : QAbstractListModel(parent), m_context(context)
{
    // Only inserted or deleted languages refetch here; visibility and order changes go through
    // setData and moveLanguage.
    connect(context, &ManagedObjectContext::objectsDidChange, this, &LanguagesListModel::contextObjectsDidChange);
    rearrangeObjects();
}

LanguagesListModel::~LanguagesListModel()
{
    // Drops the loading-finished observer that createInWindow registers, whose closure holds this
    // model's pointer.
    NotificationCenter::defaultCenter().removeObserver(this);
}

LanguagesListModel *LanguagesListModel::createInWindow(XRDocumentWindow *window, DerevireduvuZurevaDocument *document)
{
    auto *view = new QTreeView;
    // The model is a child of the view, so it goes when the window's languages pane is replaced.
    auto *model = new LanguagesListModel(document->managedObjectContext(), view);
    NotificationCenter::defaultCenter().addObserver(model, XRDerevireduvuZurevaDocumentLoadingFinishedNotification,
        document, [model](const Notification &) { model->rearrangeObjects(); });
    view->setModel(model);
    setUpView(view);
    window->setLanguagesPane(view);
    return model;
}

void LanguagesListModel::setUpView(QTreeView *view)
{
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setDragDropMode(QAbstractItemView::DragDrop);
    view->setDefaultDropAction(Qt::MoveAction);
    view->setDragDropOverwriteMode(false);
    view->setDropIndicatorShown(true);
}

void LanguagesListModel::rearrangeObjects()
{
    // A full reset, because the whole list is replaced, not edited row by row.
    beginResetModel();
    m_languages = Language::findLanguagesInContext(m_context);
    // The sort is stable, so languages with equal indexes (for example, before loading has
    // numbered them) keep the order they were fetched in.
    std::stable_sort(m_languages.begin(), m_languages.end(),
        [](const Language *a, const Language *b) { return a->languageSortIndex() < b->languageSortIndex(); });
    endResetModel();
}

int LanguagesListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: no row has children.
    return parent.isValid() ? 0 : int(m_languages.size());
}

QVariant LanguagesListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_languages.size())
        return {};
    const Language *language = m_languages[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return language->longName();
    case Qt::CheckStateRole:
        return language->languageVisible() ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool LanguagesListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    // Only the check state is editable; a checked box makes the language visible.
    m_languages[index.row()]->setLanguageVisible(value.value<Qt::CheckState>() == Qt::Checked);
    emit dataChanged(index, index, { Qt::CheckStateRole });
    NotificationCenter::defaultCenter().post(XRVisibleLanguagesChangedNotification);
    return true;
}

Qt::ItemFlags LanguagesListModel::flags(const QModelIndex &index) const
{
    // Only the list itself takes drops: between rows, never onto one.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    // Without ItemIsDropEnabled on rows, a drop onto a row is refused and only drops between rows
    // get through.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled;
}

QStringList LanguagesListModel::mimeTypes() const
{
    return { DraggingType };
}

QMimeData *LanguagesListModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes)
        rows.append(index.row());
    // Sorted so that first() is the topmost dragged row; with single selection it is usually the
    // only one.
    std::sort(rows.begin(), rows.end());
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    stream << rows;
    auto *data = new QMimeData;
    data->setData(DraggingType, encoded);
    return data;
}

Qt::DropActions LanguagesListModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions LanguagesListModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

bool LanguagesListModel::canDropMimeData(
    const QMimeData *data, Qt::DropAction, int row, int, const QModelIndex &parent) const
{
    // A row of -1 means a drop on the empty area below the rows; dropMimeData then appends.
    return data && data->hasFormat(DraggingType) && !parent.isValid() && row <= rowCount();
}

bool LanguagesListModel::dropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    QList<int> rows;
    QDataStream stream(data->data(DraggingType));
    stream >> rows;
    // Only the first dragged row moves.
    if (rows.isEmpty() || rows.first() < 0 || rows.first() >= m_languages.size())
        return false;
    // For example, dropping below the last of four rows gives row -1, so the target becomes 4.
    moveLanguage(rows.first(), row < 0 ? rowCount() : row);
    NotificationCenter::defaultCenter().post(XRVisibleLanguagesChangedNotification);
    return true;
}

void LanguagesListModel::moveLanguage(int source, int target)
{
    QList<Language *> languages = m_languages;
    Language *moved = languages.takeAt(source);
    // The target counts rows before the removal, so it shifts by one when the source lies above
    // it. With A B C D, moving 0 to 2 gives B A C D; moving 3 to 1 gives A D B C.
    languages.insert(source < target ? target - 1 : target, moved);
    for (qsizetype position = 0; position < languages.size(); ++position) {
        // Numbers the languages 0 to n-1 in their new order, writing only the indexes that differ;
        // rearrangeObjects then sorts by these numbers.
        if (languages[position]->languageSortIndex() != position)
            languages[position]->setLanguageSortIndex(position);
    }
    rearrangeObjects();
}

void LanguagesListModel::contextObjectsDidChange(const ObjectsChange &change)
{
    // A Language anywhere in the inserted or deleted objects is enough to fetch and sort the whole
    // list again.
    const auto isLanguage = [](const ManagedObject *object) { return dynamic_cast<const Language *>(object); };
    if (std::any_of(change.inserted.cbegin(), change.inserted.cend(), isLanguage)
        || std::any_of(change.deleted.cbegin(), change.deleted.cend(), isLanguage))
        rearrangeObjects();
}

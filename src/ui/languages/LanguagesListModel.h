#pragma once

#include <QAbstractListModel>
#include <QList>

class DerevireduvuZurevaDocument;
class Language;
class ManagedObjectContext;
class QTreeView;
class XRDocumentWindow;
struct ObjectsChange;

// The languages list: the project's languages in column order, each with a check box
// that shows or hides its column. Dragging a language between two others moves its
// column there; the token table follows "XRVisibleLanguagesChangedNotification".
class LanguagesListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // Private to this list: the dragged rows.
    static const QString DraggingType;

    explicit LanguagesListModel(ManagedObjectContext *context, QObject *parent = nullptr);
    ~LanguagesListModel() override;

    // Lays the list into the window's languages pane; it sorts again once the document
    // has numbered its languages at the end of loading.
    static LanguagesListModel *createInWindow(XRDocumentWindow *window, DerevireduvuZurevaDocument *document);
    // Drags move rows between rows; a drop onto a row is refused.
    static void setUpView(QTreeView *view);

    // By languageSortIndex, as the columns stand.
    const QList<Language *> &arrangedObjects() const { return m_languages; }
    // Fetches and sorts the languages again.
    void rearrangeObjects();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(
        const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) const override;
    bool dropMimeData(
        const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) override;

private:
    // Moves the language at row source before the row target; numbers every language
    // by its new place.
    void moveLanguage(int source, int target);
    void contextObjectsDidChange(const ObjectsChange &change);

    ManagedObjectContext *m_context;
    QList<Language *> m_languages;
};

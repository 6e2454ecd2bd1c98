#pragma once

#include "app/DerevireduvuZurevaDocument.h"

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QTreeView>

#include <memory>

class File;
class Language;
class ManagedObjectContext;
class NavigationTreeSync;
struct ObjectsChange;
class Token;
class XRFolderNode;
class XRDocumentWindow;
class XRNavigationTreeModel;
class XRTokenLocalizationController;

// Shows the project tree of a document (project folder, the folders that hold language
// folders, their files and optionally the "Last Scan" node) in a tree view: every branch
// open and the first file selected when built, then following the store's changes
// node by node.
class XRLocalizationNavigationOutlineViewController : public QObject
{
    Q_OBJECT

public:
    // Keys of the "Last Scan" node's represented object, a QVariantMap: the tokens the
    // last source scan inserted (QSet<Token *>) and the languages of their files
    // (QSet<Language *>).
    static const QString LastScanTokensKey;
    static const QString LastScanLanguagesKey;

    explicit XRLocalizationNavigationOutlineViewController(QObject *parent = nullptr);
    ~XRLocalizationNavigationOutlineViewController() override;

    // Lays the tree into the window's navigation pane; the table shows the chosen file.
    static XRLocalizationNavigationOutlineViewController *createInWindow(
        XRDocumentWindow *window, DerevireduvuZurevaDocument *document, XRTokenLocalizationController *table);

    DerevireduvuZurevaDocument *document() const { return m_document; }
    void setDocument(DerevireduvuZurevaDocument *document);
    // The document's own context unless another was set.
    ManagedObjectContext *documentContext() const;
    void setDocumentContext(ManagedObjectContext *context) { m_documentContext = context; }
    void setIncludeLastScan(bool include) { m_includeLastScan = include; }
    QTreeView *navigationOutlineView() const { return m_view; }
    // The view shows the controller's model from here on.
    void setNavigationOutlineView(QTreeView *view);
    XRNavigationTreeModel *model() const { return m_model; }
    // The table that shows the selected file's keys.
    void setTokenTableViewController(XRTokenLocalizationController *table);

    // Builds the tree for the document's context, or brings the one shown up to date
    // (the root's name, added and removed files, files missing on disk) keeping its
    // selection and open branches.
    void refreshNavigation();
    XRFolderNode *projectRootNode() const;
    // The "Last Scan" node of the last build that had one.
    XRFolderNode *lastImportedStringsNode() const { return m_lastImportedStringsNode; }
    void setLastImportedStrings(const QSet<Token *> &tokens, const QSet<Language *> &languages);

    // Selects the node of the File (depth first); false when the tree has none.
    bool selectNodeWithFile(const File *file);
    QList<XRFolderNode *> selectedNodes() const;
    // The File of the selected node, nullptr for the "Last Scan" node or no selection.
    File *selectedFile() const;
    // Selects the token's file, then the token in the table, and gives the table the focus.
    // Selects the token's file and row, with the cell cursor on the language's column when given.
    void presentToken(Token *token, Language *language = nullptr);

signals:
    void selectionChanged();

private:
    std::unique_ptr<XRFolderNode> makeRootNode() const;
    void rebuild(ManagedObjectContext *context);
    void updateRootNode();
    void placeLastScanNode();
    void contextObjectsDidChange(const ObjectsChange &change);
    // Opens the folders the update made; a file that moved stays selected, and a tree
    // without selection selects its first file.
    void finishUpdate(File *selectedBefore);
    void selectFirstFile();
    void showSelectionInTable();
    void keepRootExpanded(const QModelIndex &index);
    void selectNode(const XRFolderNode *node);

    XRNavigationTreeModel *m_model;
    NavigationTreeSync *m_sync;
    QPointer<ManagedObjectContext> m_observedContext;
    QList<QPersistentModelIndex> m_addedFolders;
    QPointer<DerevireduvuZurevaDocument> m_document;
    ManagedObjectContext *m_documentContext = nullptr;
    QPointer<QTreeView> m_view;
    QPointer<XRTokenLocalizationController> m_tokenTableViewController;
    XRFolderNode *m_lastImportedStringsNode = nullptr;
    bool m_includeLastScan = false;
};

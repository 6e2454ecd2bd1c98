#pragma once

#include "app/DerevireduvuZurevaDocument.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTreeView>

class File;
class Language;
class LocalizedDirectory;
class ManagedObjectContext;
class Token;
class XRFolderNode;
class XRDocumentWindow;
class XRNavigationTreeModel;
class XRTokenLocalizationController;

// Builds the project tree of a document (project folder, the folders that hold language
// folders, their files and optionally the "Last Scan" node) and shows it in a tree view:
// every branch open, the first file selected.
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

    // Rebuilds the whole tree: the previous nodes and selection are gone.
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
    // One folder node per component of the directory's relative path, its files below.
    static void addLocalizedDirectory(XRFolderNode *root, LocalizedDirectory *directory);
    void showSelectionInTable();
    void keepRootExpanded(const QModelIndex &index);
    void selectNode(const XRFolderNode *node);

    XRNavigationTreeModel *m_model;
    QPointer<DerevireduvuZurevaDocument> m_document;
    ManagedObjectContext *m_documentContext = nullptr;
    QPointer<QTreeView> m_view;
    QPointer<XRTokenLocalizationController> m_tokenTableViewController;
    XRFolderNode *m_lastImportedStringsNode = nullptr;
    bool m_includeLastScan = false;
};

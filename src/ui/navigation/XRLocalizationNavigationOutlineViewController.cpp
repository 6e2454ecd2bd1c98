/*
 * Builds the project tree in an XRNavigationTreeModel and keeps it current. rebuild makes a new
 * root and lets NavigationTreeSync fill it from the store. refreshNavigation and the store's
 * objectsDidChange edits patch the tree in place. Every path ends in finishUpdate, which opens the
 * folders the sync reported through folderNodeAdded and restores or picks a selection. The view's
 * selection changes go out as selectionChanged, which drives the token table: a file node shows
 * that file, and the "Last Scan" node shows the scanned keys the store still holds.
 */
#include "ui/navigation/XRLocalizationNavigationOutlineViewController.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "app/DerevireduvuZurevaXcodeProjectDocument.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/Token.h"
#include "platform/ManagedObjectContext.h"
#include "ui/frame/XRDocumentWindow.h"
#include "ui/navigation/NavigationTreeSync.h"
#include "ui/navigation/XRFolderNode.h"
#include "ui/navigation/XRNavigationOutlineView.h"
#include "ui/navigation/XRNavigationTreeModel.h"
#include "ui/table/XRLocalizationTableView.h"
#include "ui/table/XRTokenLocalizationController.h"
#include "ui/table/XRTokenLocalizationTableViewDataSource.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QTreeView>

#include <utility>

namespace {
constexpr qint64 LastScanWeight = 999;

// Depth first in display order: the first node that satisfies matches.
template<class Predicate> const XRFolderNode *findNode(const XRFolderNode *node, Predicate matches)
{
    // A null start gives null, and each node is tested before its children.
    if (!node || matches(node))
        return node;
    for (const auto &child : node->childNodes()) {
        if (const XRFolderNode *found = findNode(child.get(), matches))
            return found;
    }
    return nullptr;
}

std::unique_ptr<XRFolderNode> makeLastScanNode()
{
    auto node = std::make_unique<XRFolderNode>();
    // The title goes through tr(), so it follows the translation.
    node->setName(XRLocalizationNavigationOutlineViewController::tr("Last Scan"));
    // The theme icon is used when present; otherwise the platform's folder icon.
    node->setFileImage(QIcon::fromTheme(
        QStringLiteral("folder-saved-search"), QFileIconProvider().icon(QAbstractFileIconProvider::Folder)));
    node->setWeight(LastScanWeight);
    return node;
}
} // namespace

const QString XRLocalizationNavigationOutlineViewController::LastScanTokensKey = QStringLiteral("tokens");
const QString XRLocalizationNavigationOutlineViewController::LastScanLanguagesKey = QStringLiteral("languages");

XRLocalizationNavigationOutlineViewController::XRLocalizationNavigationOutlineViewController(QObject *parent)
    : QObject(parent), m_model(new XRNavigationTreeModel(this)), m_sync(new NavigationTreeSync(m_model, this))
{
    // Indexes are kept as persistent ones because rows may still shift before finishUpdate opens
    // them.
    connect(m_sync, &NavigationTreeSync::folderNodeAdded, this,
        [this](XRFolderNode *folder) { m_addedFolders.append(m_model->indexForNode(folder)); });
}

XRLocalizationNavigationOutlineViewController::~XRLocalizationNavigationOutlineViewController() = default;

XRLocalizationNavigationOutlineViewController *XRLocalizationNavigationOutlineViewController::createInWindow(
    XRDocumentWindow *window, DerevireduvuZurevaDocument *document, XRTokenLocalizationController *table)
{
    auto *controller = new XRLocalizationNavigationOutlineViewController(window);
    auto *view = new XRNavigationOutlineView;
    // Names of one project often share their start ("AboutWindowController...").
    view->setTextElideMode(Qt::ElideMiddle);
    window->setNavigationPane(view);
    controller->setDocument(document);
    controller->setNavigationOutlineView(view);
    // The table is attached last, once the view whose selection feeds it is in place.
    controller->setTokenTableViewController(table);
    return controller;
}

void XRLocalizationNavigationOutlineViewController::setTokenTableViewController(XRTokenLocalizationController *table)
{
    // The earlier lambda was connected with the old table as context, so disconnecting by that
    // receiver removes it.
    if (m_tokenTableViewController)
        disconnect(this, &XRLocalizationNavigationOutlineViewController::selectionChanged, m_tokenTableViewController,
            nullptr);
    m_tokenTableViewController = table;
    if (table)
        connect(this, &XRLocalizationNavigationOutlineViewController::selectionChanged, table,
            [this] { showSelectionInTable(); });
}

void XRLocalizationNavigationOutlineViewController::showSelectionInTable()
{
    const QList<XRFolderNode *> nodes = selectedNodes();
    // The scan view applies only when the "Last Scan" node is the first selected node. Otherwise
    // the first node's file is shown, or nullptr when nothing is selected.
    if (nodes.isEmpty() || nodes.constFirst() != m_lastImportedStringsNode) {
        m_tokenTableViewController->setCurrentFile(selectedFile());
        return;
    }
    // The scan's keys and languages as far as the project still holds them: one may have
    // been deleted since the scan, and its pointer must not be followed.
    const QVariantMap scan = m_lastImportedStringsNode->representedObject().toMap();
    const auto scannedTokens = scan.value(LastScanTokensKey).value<QSet<Token *>>();
    const auto scannedLanguages = scan.value(LastScanLanguagesKey).value<QSet<Language *>>();
    ManagedObjectContext *context = documentContext();
    QList<Token *> tokens;
    // The loop walks the store's tokens and only tests the set, so no scanned pointer is ever
    // followed. The tokens come out in the store's file order.
    for (File *file : File::findAllFilesInContext(context)) {
        for (Token *token : file->tokens()) {
            if (scannedTokens.contains(token))
                tokens.append(token);
        }
    }
    // Languages keep the store's order, without those the scan did not touch.
    QList<Language *> languages = Language::findLanguagesInContext(context);
    languages.removeIf([&scannedLanguages](Language *language) { return !scannedLanguages.contains(language); });
    m_tokenTableViewController->showLastScan(tokens, languages);
}

void XRLocalizationNavigationOutlineViewController::presentToken(Token *token, Language *language)
{
    // Nothing happens when the file has no node. Selecting the file first lets the table show its
    // rows before the token is picked.
    if (!token || !selectNodeWithFile(token->file()) || !m_tokenTableViewController)
        return;
    m_tokenTableViewController->selectToken(token);
    // A negative column leaves the cell cursor where it was.
    if (const int column = m_tokenTableViewController->dataSource()->columnOfLanguage(language); column >= 0)
        m_tokenTableViewController->localizationTableView()->setCursorColumn(column);
    if (QWidget *table = m_tokenTableViewController->localizationTableView())
        table->setFocus();
}

void XRLocalizationNavigationOutlineViewController::setDocument(DerevireduvuZurevaDocument *document)
{
    m_document = document;
    // Only Xcode project documents mark files that are missing on disk.
    m_model->setMarksMissingFiles(qobject_cast<DerevireduvuZurevaXcodeProjectDocument *>(document) != nullptr);
}

ManagedObjectContext *XRLocalizationNavigationOutlineViewController::documentContext() const
{
    // A context set through setDocumentContext wins over the document's own.
    if (m_documentContext)
        return m_documentContext;
    return m_document ? m_document->managedObjectContext() : nullptr;
}

void XRLocalizationNavigationOutlineViewController::setNavigationOutlineView(QTreeView *view)
{
    m_view = view;
    view->setModel(m_model);
    view->setHeaderHidden(true);
    view->setUniformRowHeights(true);
    view->setIconSize(QSize(16, 16));
    // setModel gives the view a new selection model, so the connection must come after it.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &XRLocalizationNavigationOutlineViewController::selectionChanged);
    // Collapsing a top-level row is undone, so the project root stays open.
    connect(view, &QTreeView::collapsed, this, &XRLocalizationNavigationOutlineViewController::keepRootExpanded);
}

void XRLocalizationNavigationOutlineViewController::refreshNavigation()
{
    ManagedObjectContext *context = documentContext();
    const QString projectPath = m_document ? m_document->projectDirectoryPath() : QString();
    // A new context, or a project directory that moved, makes the tree be rebuilt rather than
    // patched.
    if (!projectRootNode() || context != m_observedContext || projectRootNode()->absolutePath() != projectPath) {
        rebuild(context);
        return;
    }
    // The file is remembered before the sync, so finishUpdate can reselect it if its row moved.
    File *selected = selectedFile();
    updateRootNode();
    m_sync->syncWithContext(context);
    // Adds or drops the "Last Scan" node if m_includeLastScan changed since the last build.
    placeLastScanNode();
    // Whether a file is missing on disk is looked up anew.
    m_model->allNodesChanged();
    finishUpdate(selected);
}

void XRLocalizationNavigationOutlineViewController::rebuild(ManagedObjectContext *context)
{
    if (m_observedContext)
        disconnect(m_observedContext, nullptr, this, nullptr);
    m_observedContext = context;
    if (context)
        connect(context, &ManagedObjectContext::objectsDidChange, this,
            &XRLocalizationNavigationOutlineViewController::contextObjectsDidChange);
    // The sync's node pointers and the "Last Scan" pointer belong to the root that setRootNode
    // replaces, so both are cleared first.
    m_sync->forgetNodes();
    m_lastImportedStringsNode = nullptr;
    m_model->setRootNode(makeRootNode());
    // Indexes from the old tree are dropped. Folders that the fill below reports are opened by
    // finishUpdate.
    m_addedFolders.clear();
    if (context)
        m_sync->syncWithContext(context);
    placeLastScanNode();
    if (m_view)
        m_view->expand(m_model->indexForNode(projectRootNode()));
    // There is no earlier selection, so the first file gets selected.
    finishUpdate(nullptr);
}

std::unique_ptr<XRFolderNode> XRLocalizationNavigationOutlineViewController::makeRootNode() const
{
    auto root = std::make_unique<XRFolderNode>();
    // Without a document, the root has neither a path nor a name.
    if (!m_document)
        return root;
    root->setAbsolutePath(m_document->projectDirectoryPath());
    root->setName(m_document->documentFileName());
    // An Xcode project shows the icon of its kind of file.
    const QString extension = QFileInfo(root->name()).suffix();
    // A name without a suffix keeps the icon that fileImage computes from the path.
    if (!extension.isEmpty())
        root->setFileImage(QFileIconProvider().icon(QFileInfo(QStringLiteral("file.") + extension)));
    return root;
}

void XRLocalizationNavigationOutlineViewController::updateRootNode()
{
    XRFolderNode *root = projectRootNode();
    // When the name is unchanged, nothing is repainted.
    if (!m_document || root->name() == m_document->documentFileName())
        return;
    root->setName(m_document->documentFileName());
    // Clearing the icon makes fileImage look it up again from the new name.
    root->setFileImage({});
    m_model->nodeChanged(root);
}

void XRLocalizationNavigationOutlineViewController::placeLastScanNode()
{
    if (m_includeLastScan && !m_lastImportedStringsNode) {
        m_lastImportedStringsNode = m_model->insertNode(projectRootNode(), makeLastScanNode());
        m_model->setLastScanNode(m_lastImportedStringsNode);
    } else if (!m_includeLastScan && m_lastImportedStringsNode) {
        // The member is set to null before removeNode runs, so it never points to a node that was
        // removed.
        m_model->removeNode(std::exchange(m_lastImportedStringsNode, nullptr));
    }
}

void XRLocalizationNavigationOutlineViewController::contextObjectsDidChange(const ObjectsChange &change)
{
    // Changes that are not edits, and changes before any tree exists, are ignored.
    if (!change.isEdit() || !projectRootNode())
        return;
    File *selected = selectedFile();
    m_sync->applyChange(change);
    finishUpdate(selected);
}

void XRLocalizationNavigationOutlineViewController::finishUpdate(File *selectedBefore)
{
    // The list is taken and cleared even without a view, so indexes never pile up across updates.
    const QList<QPersistentModelIndex> added = std::exchange(m_addedFolders, {});
    if (!m_view)
        return;
    for (const QPersistentModelIndex &folder : added)
        m_view->expand(folder);
    // The view chose a neighbour when the selected row went away.
    if (const XRFolderNode *moved = selectedBefore ? m_sync->nodeOfFile(selectedBefore) : nullptr) {
        if (selectedFile() != selectedBefore)
            selectNode(moved);
    } else if (selectedNodes().isEmpty()) {
        selectFirstFile();
    }
}

void XRLocalizationNavigationOutlineViewController::selectFirstFile()
{
    // The first node in display order whose represented object is a File. If there is none,
    // selectNode gets null and does nothing.
    selectNode(findNode(projectRootNode(), [](const XRFolderNode *node) { return node->represented<File>(); }));
}

XRFolderNode *XRLocalizationNavigationOutlineViewController::projectRootNode() const
{
    return m_model->rootNode();
}

void XRLocalizationNavigationOutlineViewController::setLastImportedStrings(
    const QSet<Token *> &tokens, const QSet<Language *> &languages)
{
    // Without a "Last Scan" node, the scan is not kept.
    if (!m_lastImportedStringsNode)
        return;
    m_lastImportedStringsNode->setRepresentedObject(QVariantMap {
        { LastScanTokensKey, QVariant::fromValue(tokens) },
        { LastScanLanguagesKey, QVariant::fromValue(languages) },
    });
}

bool XRLocalizationNavigationOutlineViewController::selectNodeWithFile(const File *file)
{
    // The node is found through the sync's file-to-node map, not by walking the tree.
    const XRFolderNode *node = file ? m_sync->nodeOfFile(file) : nullptr;
    if (!node)
        return false;
    selectNode(node);
    return true;
}

void XRLocalizationNavigationOutlineViewController::selectNode(const XRFolderNode *node)
{
    if (!m_view || !node)
        return;
    const QModelIndex index = m_model->indexForNode(node);
    // ClearAndSelect makes this node the only selection and the current one, which emits
    // selectionChanged.
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(index);
}

QList<XRFolderNode *> XRLocalizationNavigationOutlineViewController::selectedNodes() const
{
    QList<XRFolderNode *> nodes;
    if (!m_view)
        return nodes;
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected)
        nodes.append(m_model->nodeForIndex(index));
    return nodes;
}

File *XRLocalizationNavigationOutlineViewController::selectedFile() const
{
    const QList<XRFolderNode *> nodes = selectedNodes();
    return nodes.isEmpty() ? nullptr : nodes.constFirst()->represented<File>();
}

void XRLocalizationNavigationOutlineViewController::keepRootExpanded(const QModelIndex &index)
{
    // Only top-level rows are reopened; deeper folders may stay collapsed.
    if (!index.parent().isValid())
        m_view->expand(index);
}

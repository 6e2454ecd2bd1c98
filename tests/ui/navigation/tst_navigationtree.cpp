/*
 * Tests the navigation tree that shows a project's localized directories and files as folder
 * nodes. Helpers fill a store fixture with directories and files, apply single changes to it, and
 * flatten a model into indented text rows. Each store-backed test gives a localization or export
 * navigation controller its context, attaches a view where the view matters, and calls
 * refreshNavigation before inspecting nodes, model, selection or view state. The checks cover tree
 * shape and sort order, check marks in the export tree, selection announcements through
 * NotificationCenter, context menus, row-level model updates without resets, repeated refreshes
 * and mouse clicks. Two tests build XRFolderNode trees directly, with no store.
 */
#include "app/DerevireduvuZurevaDocument.h"
#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/Token.h"
#include "platform/NotificationCenter.h"
#include "ui/navigation/XRExportNavigationOutlineViewController.h"
#include "ui/navigation/XRFolderNode.h"
#include "ui/navigation/XRLocalizationNavigationFileChangedObservingController.h"
#include "ui/navigation/XRNavigationOutlineView.h"
#include "ui/navigation/XRNavigationTreeModel.h"

#include "StoreFixture.h"

#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Each directory "relative/path:File.strings,Other.strings".
void addProject(ManagedObjectContext *context, const QStringList &directories)
{
    // Every file gets this one language, "de", so each file node has a first language; the
    // "language" change in changeProject later swaps it for "fr".
    Language *german = Language::findOrAddLanguageWithName(QStringLiteral("de"), context);
    for (const QString &spec : directories) {
        // For "App/Base:A.strings" the parts are "App/Base" and "A.strings"; a leading colon, as
        // in ":Main.strings", gives an empty relative path, which the tests use for files at the
        // project top.
        const QStringList parts = spec.split(QLatin1Char(':'));
        // Finding before adding means two specs with the same relative path share one directory
        // instead of creating a duplicate.
        auto *directory = LocalizedDirectory::findOrAddLocalizedDirectoryWithRelativePath(parts[0], context);
        // SkipEmptyParts means a spec ending in a colon adds its directory with no files.
        for (const QString &path : parts[1].split(QLatin1Char(','), Qt::SkipEmptyParts))
            File::addFileWithPath(path, directory, context)->addLanguage(german);
    }
    // Flushes the pending changes so the objects are settled before a controller reads the
    // context.
    context->processPendingChanges();
}

// The tree as the view shows it, one line per row, indented by depth; rows that cannot be
// selected are in brackets.
QStringList rows(const QAbstractItemModel &model, const QModelIndex &parent = {}, int depth = 0)
{
    // Walks the model depth-first in pre-order, reading only column 0, and visits every row
    // whether or not a view has it expanded.
    QStringList lines;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        const QString name = index.data().toString();
        const bool selectable = index.flags().testFlag(Qt::ItemIsSelectable);
        // Two spaces per level of depth; for example Base under App under the root sits at depth 2
        // and, being unselectable, comes out as "    [Base]". The root's empty name shows as "[]".
        lines.append(
            QString(depth * 2, QLatin1Char(' ')) + (selectable ? name : QLatin1Char('[') + name + QLatin1Char(']')));
        // Recursing right after appending the parent puts children directly below it, the order in
        // which a fully expanded view lists rows.
        lines += rows(model, index, depth + 1);
    }
    return lines;
}

// The node's names below the root, joined by slashes ("Folder/A.strings").
QString pathOf(const QModelIndex &index)
{
    QStringList names;
    // Stops at the row whose parent is invalid, the top-level root, so the root's own name is left
    // out; A.strings in Folder gives "Folder/A.strings", and the root itself gives an empty
    // string.
    for (QModelIndex each = index; each.parent().isValid(); each = each.parent())
        names.prepend(each.data().toString());
    return names.join(QLatin1Char('/'));
}

// Applies one change as the words say: "add Folder:D.strings", "remove A.strings",
// "language A.strings" (its first language becomes another), "move C.strings Folder",
// "removedir Other"; then announces it.
void changeProject(ManagedObjectContext *context, const QString &change)
{
    // words[0] is the verb; words[1] is a file path, a "directory:file" spec for "add", or a
    // directory for "removedir"; words[2] is the target directory for "move".
    const QStringList words = change.split(QLatin1Char(' '));
    // Finding or adding lets "move B.strings New" create the New directory on the way.
    const auto directory = [context](const QString &path) {
        return LocalizedDirectory::findOrAddLocalizedDirectoryWithRelativePath(path, context);
    };
    // The lookup runs for every verb; only "remove", "language" and "move" use the result.
    // value(1) yields an empty string when the change has a single word.
    File *file = File::findFileWithPath(words.value(1), context);
    if (words[0] == QLatin1String("add")) {
        const QStringList parts = words[1].split(QLatin1Char(':'));
        File::addFileWithPath(parts[1], directory(parts[0]), context)
            ->addLanguage(Language::findOrAddLanguageWithName(QStringLiteral("de"), context));
    } else if (words[0] == QLatin1String("remove")) {
        context->deleteObject(file);
    } else if (words[0] == QLatin1String("language")) {
        // Dropping the first language before adding "fr" makes "fr" the first, so the file's node
        // has to switch to the French copy's path, which changesUpdateOnlyTheirNodes checks.
        file->removeLanguage(file->languages().constFirst());
        file->addLanguage(Language::findOrAddLanguageWithName(QStringLiteral("fr"), context));
    } else if (words[0] == QLatin1String("move")) {
        file->setLocalizedDirectory(directory(words[2]));
    } else if (words[0] == QLatin1String("removedir")) {
        // The directory is expected to exist already, as "Other" does in the fixture project.
        context->deleteObject(directory(words[1]));
    }
    // Flushes the change before returning, as addProject does; the tests read the tree's updates
    // right after this call.
    context->processPendingChanges();
}

// Returns null when no child has the name, but first logs both names, so a failing test's output
// shows which lookup broke before a later dereference.
XRFolderNode *childNamed(XRFolderNode *node, const QString &name)
{
    XRFolderNode *child = node->childNodeWithName(name);
    if (!child)
        qWarning("no node %s under %s", qPrintable(name), qPrintable(node->name()));
    return child;
}
} // namespace

// Each private slot is one test case; a slot ending in _data supplies the rows that QFETCH and
// QTEST read in the slot of the same name.
class TestNavigationTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row lists directory specs for addProject and the expected rows() output; folders and
    // the root are bracketed because only file nodes are selectable in this tree.
    void treeOfFoldersAtSeveralDepths_data()
    {
        QTest::addColumn<QStringList>("directories");
        QTest::addColumn<QStringList>("tree");

        // With both files at the top the root has only file children, listed by name: Info before
        // Main.
        QTest::newRow("files at the top") << QStringList { QStringLiteral(":Main.strings,Info.strings") }
                                          << QStringList { "[]", "  Info.strings", "  Main.strings" };
        // Both directories start with "App", so one unselectable App node holds Base and Extra;
        // App has no directory of its own and exists only as a path component.
        QTest::newRow("shared first component")
            << QStringList { QStringLiteral("App/Base:A.strings"), QStringLiteral("App/Extra:B.strings") }
            << QStringList { "[]", "  [App]", "    [Base]", "      A.strings", "    [Extra]", "      B.strings" };
        // "Resources" appears twice, once under Modules/Settings and once at the top, and stays as
        // two separate nodes; Main.xib shows that files other than .strings are listed too.
        QTest::newRow("several depths") << QStringList { QStringLiteral("Modules/Settings/Resources:Settings.strings"),
            QStringLiteral(":Main.strings"), QStringLiteral("Resources:Localizable.strings,Main.xib") }
                                        << QStringList { "[]", "  Main.strings", "  [Modules]", "    [Settings]",
                                               "      [Resources]", "        Settings.strings", "  [Resources]",
                                               "    Localizable.strings", "    Main.xib" };
    }

    // Beyond the tree's shape, checks that a refresh selects the first file in display order and
    // expands every branch.
    void treeOfFoldersAtSeveralDepths()
    {
        QFETCH(QStringList, directories);
        StoreFixture store;
        addProject(store.main(), directories);
        // The controller gets its context and view before refreshNavigation; every store-backed
        // test follows this order.
        XRLocalizationNavigationOutlineViewController navigation;
        navigation.setDocumentContext(store.main());
        QTreeView view;
        navigation.setNavigationOutlineView(&view);

        navigation.refreshNavigation();

        QTEST(rows(*navigation.model()), "tree");
        // Every branch open, the first file in display order chosen.
        const XRFolderNode *first = navigation.selectedNodes().value(0);
        QVERIFY(first);
        QCOMPARE(navigation.selectedFile(), first->represented<File>());
        const QStringList lines = rows(*navigation.model());
        // The first line not starting with a bracket is the first selectable row; the root's "[]"
        // is skipped, so for "several depths" this finds Main.strings, which sorts before the
        // [Modules] branch.
        const auto firstFile = std::find_if(
            lines.begin(), lines.end(), [](const QString &line) { return !line.trimmed().startsWith('['); });
        QCOMPARE(firstFile->trimmed(), first->name());
        // indexAt(1, 1) is the top row and indexBelow steps through rows in display order; every
        // row that has children must be expanded.
        for (QModelIndex index = view.indexAt(QPoint(1, 1)); index.isValid(); index = view.indexBelow(index))
            QVERIFY(!navigation.model()->hasChildren(index) || view.isExpanded(index));
    }

    // Checks how nodes map to the store: the root takes the document's file name and project path,
    // a pure path component represents nothing, and a node matching a LocalizedDirectory
    // represents it.
    void directoryNodeStandsForItsDirectory()
    {
        StoreFixture store;
        addProject(store.main(), { QStringLiteral("App/Base:A.strings") });
        // The document supplies the name and project path the root node shows; setDocument comes
        // before the refresh that builds the nodes.
        DerevireduvuZurevaDocument document;
        document.setProjectDirectoryPath(store.projectDirectoryPath());
        XRLocalizationNavigationOutlineViewController navigation;
        navigation.setDocument(&document);
        navigation.setDocumentContext(store.main());
        navigation.refreshNavigation();

        QCOMPARE(navigation.projectRootNode()->name(), document.documentFileName());
        // The fixture's project directory path is expected as this fixed string; the folder paths
        // below extend it by their relative path.
        QCOMPARE(navigation.projectRootNode()->absolutePath(), QStringLiteral("/work/project"));
        XRFolderNode *app = childNamed(navigation.projectRootNode(), QStringLiteral("App"));
        XRFolderNode *base = childNamed(app, QStringLiteral("Base"));
        // App exists only because "App/Base" passes through it, so its represented object is an
        // empty QVariant.
        QVERIFY(!app->representedObject().isValid());
        QCOMPARE(base->represented<LocalizedDirectory>()->relativePath(), QStringLiteral("App/Base"));
        QCOMPARE(base->absolutePath(), QStringLiteral("/work/project/App/Base"));
        File *file = childNamed(base, QStringLiteral("A.strings"))->represented<File>();
        // A file node's absolute path is that of the file's copy in its first language, here the
        // only one, "de".
        QCOMPARE(childNamed(base, QStringLiteral("A.strings"))->absolutePath(),
            file->absolutePathForLanguage(file->languages().constFirst()));
    }

    // Checks the optional Last Scan node: it sorts after every other child, holds the last scan's
    // tokens, and can be selected though it stands for no file.
    void lastScanNodeSortsLastAndListsTheScan()
    {
        StoreFixture store;
        addProject(store.main(), { QStringLiteral("zzz:Z.strings"), QStringLiteral(":A.strings") });
        File *file = File::findFileWithPath(QStringLiteral("A.strings"), store.main());
        // A token in A.strings gives setLastImportedStrings something to list.
        Token *token = Token::addTokenWithName(QStringLiteral("new"), file, store.main());
        XRLocalizationNavigationOutlineViewController navigation;
        navigation.setDocumentContext(store.main());
        // Must be set before refreshNavigation, which builds the node.
        navigation.setIncludeLastScan(true);
        QTreeView view;
        navigation.setNavigationOutlineView(&view);
        navigation.refreshNavigation();

        // By name "Last Scan" would sort before "zzz" since "L" precedes "z"; it ends the list
        // because of its higher weight, as nodesSortByWeightThenName shows. It is unbracketed, so
        // it can be selected.
        QCOMPARE(rows(*navigation.model()),
            (QStringList { "[]", "  A.strings", "  [zzz]", "    Z.strings", "  Last Scan" }));
        XRFolderNode *lastScan = navigation.lastImportedStringsNode();
        QCOMPARE(navigation.projectRootNode()->childNodes().back().get(), lastScan);

        // The tokens and languages are stored as a map in the node's represented object; the test
        // reads the tokens back under LastScanTokensKey.
        navigation.setLastImportedStrings({ token }, { file->languages().constFirst() });
        const QVariantMap listed = lastScan->representedObject().toMap();
        QCOMPARE(listed.value(XRLocalizationNavigationOutlineViewController::LastScanTokensKey).value<QSet<Token *>>(),
            QSet<Token *> { token });
        // Selected through the view's selection model, since selectNodeWithFile needs a File and
        // this node has none.
        view.selectionModel()->setCurrentIndex(
            navigation.model()->indexForNode(lastScan), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(navigation.selectedNodes(), QList<XRFolderNode *> { lastScan });
        // The node represents a map, not a File, so selectedFile is null while it is selected.
        QCOMPARE(navigation.selectedFile(), nullptr);

        // The export tree has no such node.
        XRExportNavigationOutlineViewController exportTree;
        // The export tree is built from the same store but without setIncludeLastScan, and has no
        // view attached.
        exportTree.setDocumentContext(store.main());
        exportTree.refreshNavigation();
        QCOMPARE(exportTree.lastImportedStringsNode(), nullptr);
        // No row is bracketed here: in the export tree every node, root and folders included, is
        // selectable.
        QCOMPARE(rows(*exportTree.model()), (QStringList { "", "  A.strings", "  zzz", "    Z.strings" }));
    }

    // Checks that the selection made by refreshNavigation is announced only after the document
    // posts its loading-finished notification, and that later selections are announced at once.
    void selectionIsAnnouncedOnceLoadingFinished()
    {
        StoreFixture store;
        addProject(store.main(), { QStringLiteral(":A.strings,B.strings"), QStringLiteral("Other:C.strings") });
        DerevireduvuZurevaDocument document;
        XRLocalizationNavigationOutlineViewController navigation;
        navigation.setDocumentContext(store.main());
        QTreeView view;
        navigation.setNavigationOutlineView(&view);
        // The observer links the document's notifications to the controller's selection; it is
        // created before the refresh whose selection it holds back.
        XRLocalizationNavigationFileChangedObservingController observer(&document, &navigation);
        QList<QList<XRFolderNode *>> announced;
        // Registered with this as owner, so removeObserver(this) at the end drops the callback,
        // which appends to the local list by reference.
        NotificationCenter::defaultCenter().addObserver(this, XRCurrentFileChangedNotification, nullptr,
            [&](const Notification &n) { announced.append(n.object().value<QList<XRFolderNode *>>()); });

        navigation.refreshNavigation();
        // The refresh has already selected a file, but nothing has been announced while the
        // document has not finished loading.
        QVERIFY(announced.isEmpty());
        NotificationCenter::defaultCenter().post(XRDerevireduvuZurevaDocumentLoadingFinishedNotification, &document);
        QCOMPARE(announced.size(), 1);
        // A.strings comes first in display order, so it is the file the refresh chose and the
        // loading-finished notification announced.
        QCOMPARE(announced.last().value(0)->name(), QStringLiteral("A.strings"));

        File *other = File::findFileWithPath(QStringLiteral("C.strings"), store.main());
        // Once loading has finished each successful selectNodeWithFile posts another announcement,
        // raising the count to 2.
        QVERIFY(navigation.selectNodeWithFile(other));
        QCOMPARE(announced.size(), 2);
        QCOMPARE(announced.last().value(0)->represented<File>(), other);
        // A null file selects nothing and returns false.
        QVERIFY(!navigation.selectNodeWithFile(nullptr));
        NotificationCenter::defaultCenter().removeObserver(this);
    }

    // Each click passes Qt::Checked to setData on a named node; the rows show it working as a
    // toggle: an Off or Mixed node turns On, an On node turns Off.
    void checkMarksFollowTheBranch_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("states");

        // States of: root, folder, A, B, top file C (1 on, 0 off, -1 mixed).
        QTest::newRow("one of two files") << QStringList { "A" } << QStringList { "-1", "-1", "1", "0", "0" };
        // With both A and B on, Folder becomes 1 because all its children are on, while the root
        // stays -1 because C is still off.
        QTest::newRow("both files") << QStringList { "A", "B" } << QStringList { "-1", "1", "1", "1", "0" };
        // All three files on makes Folder and the root on as well.
        QTest::newRow("everything") << QStringList { "A", "B", "C" } << QStringList { "1", "1", "1", "1", "1" };
        // A alone leaves Folder mixed; clicking Folder then turns it and both its files on.
        QTest::newRow("mixed folder turns on")
            << QStringList { "A", "Folder" } << QStringList { "-1", "1", "1", "1", "0" };
        // The first Folder click turns it and its files on, the second turns them off, and the
        // root follows back to 0.
        QTest::newRow("on folder turns off")
            << QStringList { "Folder", "Folder" } << QStringList { "0", "0", "0", "0", "0" };
        // C alone makes the root mixed; clicking the root then turns every node below it on.
        QTest::newRow("mixed root turns on") << QStringList { "C", "root" } << QStringList { "1", "1", "1", "1", "1" };
        // The root click turns everything on; the B click then turns B off, leaving Folder and the
        // root mixed while C stays on.
        QTest::newRow("file off again") << QStringList { "root", "B" } << QStringList { "-1", "-1", "1", "0", "1" };
    }

    // Besides the end states, checks that the model reports each state as the matching
    // Qt::CheckState and that every node, including root and folders, is user-checkable, tristate
    // and selectable.
    void checkMarksFollowTheBranch()
    {
        QFETCH(QStringList, clicks);
        StoreFixture store;
        addProject(store.main(), { QStringLiteral("Folder:A.strings,B.strings"), QStringLiteral(":C.strings") });
        XRExportNavigationOutlineViewController exportTree;
        exportTree.setDocumentContext(store.main());
        exportTree.refreshNavigation();
        XRNavigationTreeModel &model = *exportTree.model();
        XRFolderNode *root = exportTree.projectRootNode();
        XRFolderNode *folder = childNamed(root, QStringLiteral("Folder"));
        // Maps the words used in the data rows to nodes; folder files are looked up under Folder
        // and C under the root.
        const QHash<QString, XRFolderNode *> nodes { { "root", root }, { "Folder", folder },
            { "A", childNamed(folder, "A.strings") }, { "B", childNamed(folder, "B.strings") },
            { "C", childNamed(root, "C.strings") } };
        // The spy is created before the first click so that every dataChanged the clicks cause is
        // recorded.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        // setData must return true for every click, including clicks on folders and the root.
        for (const QString &click : clicks)
            QVERIFY(model.setData(model.indexForNode(nodes[click]), Qt::Checked, Qt::CheckStateRole));

        QStringList states;
        for (const char *name : { "root", "Folder", "A", "B", "C" }) {
            const QModelIndex index = model.indexForNode(nodes[name]);
            // selected() is recorded as its number: 1 on, 0 off, -1 mixed, as in the data rows.
            states.append(QString::number(nodes[name]->selected()));
            const auto expected = nodes[name]->selected() == 1 ? Qt::Checked
                : nodes[name]->selected() == 0                 ? Qt::Unchecked
                                                               : Qt::PartiallyChecked;
            QCOMPARE(index.data(Qt::CheckStateRole).value<Qt::CheckState>(), expected);
            QVERIFY(index.flags().testFlags(Qt::ItemIsUserCheckable | Qt::ItemIsUserTristate | Qt::ItemIsSelectable));
        }
        QTEST(states, "states");
        // The view hears of every node whose mark changed.
        QSet<XRFolderNode *> repainted;
        // The first argument of each dataChanged is its top-left index, mapped back to the node it
        // repaints.
        for (const QList<QVariant> &signal : changed)
            repainted.insert(model.nodeForIndex(signal.at(0).toModelIndex()));
        for (const char *name : { "root", "Folder", "A", "B", "C" }) {
            // Only nodes that end non-off are required: a node ending off may never have changed,
            // like C in "one of two files".
            if (nodes[name]->selected() != 0)
                QVERIFY2(repainted.contains(nodes[name]), name);
        }
    }

    // Works on nodes alone: a root with a folder holding one leaf, and a second childless child of
    // the root.
    void selectAllAndRemovingTheLastChild()
    {
        XRFolderNode root;
        // addChildNode takes ownership of the unique_ptr and returns a raw pointer to the node it
        // now holds.
        XRFolderNode *folder = root.addChildNode(std::make_unique<XRFolderNode>());
        XRFolderNode *leaf = folder->addChildNode(std::make_unique<XRFolderNode>());
        root.addChildNode(std::make_unique<XRFolderNode>());
        // Freshly built nodes start Off, so the root computed from them is Off as well.
        QCOMPARE(root.selected(), XRFolderNode::Off);

        // The second argument carries the state down to every descendant, so the leaf two levels
        // below becomes On.
        root.setSelected(XRFolderNode::On, true);
        QCOMPARE(leaf->selected(), XRFolderNode::On);
        root.setSelected(XRFolderNode::Off, true);
        QCOMPARE(folder->selected(), XRFolderNode::Off);

        // A folder without children counts as chosen.
        const std::unique_ptr<XRFolderNode> removed = folder->removeChildNode(leaf);
        QCOMPARE(removed.get(), leaf);
        QCOMPARE(removed->parentNode(), nullptr);
        // Left with no children, folder reads On while the root's other child is still Off, so the
        // root becomes Mixed.
        QCOMPARE(folder->selected(), XRFolderNode::On);
        QCOMPARE(root.selected(), XRFolderNode::Mixed);
    }

    // Children sort by weight first and by name second, whatever order they were added in.
    void nodesSortByWeightThenName()
    {
        XRFolderNode root;
        XRFolderNode *last = root.addChildNode(std::make_unique<XRFolderNode>());
        last->setName(QStringLiteral("Last Scan"));
        // The other children keep their default weight, which sorts ahead of 999.
        last->setWeight(999);
        for (const char *name : { "b", "Z", "a" }) {
            auto node = std::make_unique<XRFolderNode>();
            // No name is set; each node's name comes from the last component of its path, so
            // "/p/b" shows as "b".
            node->setAbsolutePath(QStringLiteral("/p/") + QLatin1String(name));
            root.addChildNode(std::move(node));
        }
        QStringList names;
        for (const auto &child : root.childNodes())
            names.append(child->name());
        // "Z" sorts before "a", so names compare case-sensitively with uppercase first; Last Scan
        // goes last despite being added first.
        QCOMPARE(names, (QStringList { "Z", "a", "b", "Last Scan" }));
        // row() reflects the sorted position, not the order of addition.
        QCOMPARE(last->row(), 3);
    }

    void contextMenuOfAFile()
    {
        StoreFixture store;
        addProject(store.main(), { QStringLiteral("Resources:Localizable.strings") });
        File *file = File::findFileWithPath(QStringLiteral("Localizable.strings"), store.main());
        // The file now has three languages, "de" from addProject plus "en" and "fr", each with its
        // own copy on disk.
        for (const char *name : { "en", "fr" })
            file->addLanguage(Language::findOrAddLanguageWithName(QLatin1String(name), store.main()));
        XRLocalizationNavigationOutlineViewController navigation;
        navigation.setDocumentContext(store.main());
        XRNavigationOutlineView view;
        navigation.setNavigationOutlineView(&view);
        navigation.refreshNavigation();
        XRFolderNode *folder = childNamed(navigation.projectRootNode(), QStringLiteral("Resources"));

        // Folder nodes get no menu; menuForNode returns an empty pointer for them.
        QVERIFY(!view.menuForNode(folder));
        // The menu is returned as a unique_ptr, so the caller owns it and deletes it when the test
        // ends.
        const std::unique_ptr<QMenu> menu = view.menuForNode(folder->childNodes().front().get());
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("File options"));
        const QList<QAction *> items = menu->actions();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->text(), QStringLiteral("Parse file"));
        QCOMPARE(items[1]->text(), QStringLiteral("Write file"));
        QCOMPARE(items[2]->text(), QStringLiteral("Show in File Manager"));
        QStringList languages;
        // The third item's submenu has one entry per language of the file, labelled "name
        // (language)".
        for (const QAction *item : items[2]->menu()->actions())
            languages.append(item->text());
        QCOMPARE(languages,
            (QStringList { "Localizable.strings (de)", "Localizable.strings (en)", "Localizable.strings (fr)" }));

        // Triggering "Parse file" emits parseFileTriggered with the menu's file as its first
        // argument.
        QSignalSpy parse(&view, &XRNavigationOutlineView::parseFileTriggered);
        items[0]->trigger();
        QCOMPARE(parse.value(0).value(0).value<File *>(), file);
    }

    // Each expected update is "+path" for an inserted row, "-path" for a row about to be removed
    // and "~path" for changed data; "selected" is the file selected afterwards.
    void changesUpdateOnlyTheirNodes_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("updates");
        QTest::addColumn<QString>("selected");

        QTest::newRow("file added") << "add Folder:D.strings" << QStringList { "+Folder/D.strings" } << "B.strings";
        // A file in a new nested directory inserts each missing folder, parent first, and then the
        // file, one insertion at a time.
        QTest::newRow("file added in a new directory")
            << "add New/Sub:E.strings" << QStringList { "+New", "+New/Sub", "+New/Sub/E.strings" } << "B.strings";
        // Removing a file removes only its row.
        QTest::newRow("file removed") << "remove A.strings" << QStringList { "-Folder/A.strings" } << "B.strings";
        // Changing the first language only updates the file's row in place, since its node now
        // stands for another copy.
        QTest::newRow("first language changed")
            << "language A.strings" << QStringList { "~Folder/A.strings" } << "B.strings";
        // A move is reported as a removal from the old folder and an insertion in the new one, not
        // as a reset.
        QTest::newRow("file moved") << "move C.strings Folder"
                                    << QStringList { "-Other/C.strings", "+Folder/C.strings" } << "B.strings";
        // Removing a directory removes its file's row first and then the folder's own row.
        QTest::newRow("directory removed")
            << "removedir Other" << QStringList { "-Other/C.strings", "-Other" } << "B.strings";
        // The table is not left empty.
        QTest::newRow("selected file removed")
            << "remove B.strings" << QStringList { "-Folder/B.strings" } << "A.strings";
        // The selected file keeps its selection when it moves; New is inserted before the file
        // leaves Folder and reappears under New.
        QTest::newRow("selected file moved")
            << "move B.strings New" << QStringList { "+New", "-Folder/B.strings", "+New/B.strings" } << "B.strings";
    }

    // Every case starts from Folder with A and B, Other with C, B selected and Other collapsed,
    // and checks that one change updates only the rows it touches.
    void changesUpdateOnlyTheirNodes()
    {
        QFETCH(QString, change);
        StoreFixture store;
        addProject(store.main(), { QStringLiteral("Folder:A.strings,B.strings"), QStringLiteral("Other:C.strings") });
        XRLocalizationNavigationOutlineViewController navigation;
        navigation.setDocumentContext(store.main());
        QTreeView view;
        navigation.setNavigationOutlineView(&view);
        navigation.refreshNavigation();
        XRNavigationTreeModel &model = *navigation.model();
        // B is selected first so each case can check where the selection ends up.
        QVERIFY(navigation.selectNodeWithFile(File::findFileWithPath(QStringLiteral("B.strings"), store.main())));
        // A persistent index stays correct as rows move and turns invalid if Other's node is
        // removed, which the "directory removed" case relies on.
        const QPersistentModelIndex other = model.indexForNode(childNamed(navigation.projectRootNode(), "Other"));
        view.collapse(other);
        QStringList updates;
        // rowsInserted fires after the insertion, so the index already names the new node;
        // rowsAboutToBeRemoved fires before removal, while the node can still be read. Only the
        // first row is logged, since each expected update covers one row.
        connect(&model, &QAbstractItemModel::rowsInserted, this,
            [&](const QModelIndex &parent, int first) { updates.append('+' + pathOf(model.index(first, 0, parent))); });
        connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [&](const QModelIndex &parent, int first) { updates.append('-' + pathOf(model.index(first, 0, parent))); });
        // Each dataChanged must cover a single index; a range would fail here.
        connect(&model, &QAbstractItemModel::dataChanged, this, [&](const QModelIndex &first, const QModelIndex &last) {
            QCOMPARE(first, last);
            updates.append('~' + pathOf(first));
        });
        // No reset may happen; every change has to arrive as row-level signals.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        changeProject(store.main(), change);

        QTEST(updates, "updates");
        QCOMPARE(resets.size(), 0);
        QTEST(navigation.selectedFile()->path(), "selected");
        // The view's current index must be the selected row, so keyboard navigation starts from
        // the selection.
        QCOMPARE(view.currentIndex(), view.selectionModel()->selectedIndexes().value(0));
        // The collapsed folder stays so; new folders open.
        for (QModelIndex index = model.index(0, 0); index.isValid(); index = view.indexBelow(index)) {
            if (model.hasChildren(index))
                QVERIFY2(view.isExpanded(index) == (index != other), qPrintable(pathOf(index)));
        }
        // In the "directory removed" case Other no longer exists and its persistent index is
        // invalid.
        if (other.isValid())
            QVERIFY(!view.isExpanded(other));
        // Each file's node stands for its first language's copy.
        for (QModelIndex index = model.index(0, 0); index.isValid(); index = view.indexBelow(index)) {
            // After "language A.strings" the first language is "fr", so A's node must point at the
            // French copy.
            if (const File *file = model.nodeForIndex(index)->represented<File>())
                QCOMPARE(model.nodeForIndex(index)->absolutePath(),
                    file->absolutePathForLanguage(file->languages().constFirst()));
        }
    }

    // Checks that refreshing an already built tree keeps its nodes: no reset, no selection signal,
    // the same selection, the same collapsed folder and the same Last Scan node.
    void refreshKeepsSelectionAndOpenBranches()
    {
        StoreFixture store;
        addProject(store.main(), { QStringLiteral("Folder:A.strings,B.strings"), QStringLiteral("Other:C.strings") });
        XRLocalizationNavigationOutlineViewController navigation;
        navigation.setDocumentContext(store.main());
        navigation.setIncludeLastScan(true);
        QTreeView view;
        navigation.setNavigationOutlineView(&view);
        navigation.refreshNavigation();
        QVERIFY(navigation.selectNodeWithFile(File::findFileWithPath(QStringLiteral("B.strings"), store.main())));
        // A plain index is used after the refresh; the test relies on the refresh neither
        // resetting the model nor moving Folder's row.
        const QModelIndex folder = navigation.model()->indexForNode(childNamed(navigation.projectRootNode(), "Folder"));
        view.collapse(folder);
        // The node pointer is kept so that the refresh can be checked to reuse this same node.
        XRFolderNode *lastScan = navigation.lastImportedStringsNode();
        QSignalSpy selectionChanged(&navigation, &XRLocalizationNavigationOutlineViewController::selectionChanged);
        QSignalSpy resets(navigation.model(), &QAbstractItemModel::modelReset);

        navigation.refreshNavigation();

        QCOMPARE(resets.size(), 0);
        QCOMPARE(selectionChanged.size(), 0);
        QCOMPARE(navigation.selectedFile()->path(), QStringLiteral("B.strings"));
        QVERIFY(!view.isExpanded(folder));
        QCOMPARE(navigation.lastImportedStringsNode(), lastScan);

        // A file the store gained behind the tree's back appears, the rest stays.
        File::addFileWithPath(QStringLiteral("D.strings"),
            LocalizedDirectory::findLocalizedDirectoryWithRelativePath(QStringLiteral("Other"), store.main()),
            store.main());
        // D.strings was added without processPendingChanges, so this refresh is what brings it in;
        // it appears after C.strings under Other, and Last Scan stays last.
        navigation.refreshNavigation();
        QCOMPARE(rows(*navigation.model()),
            (QStringList { "[]", "  [Folder]", "    A.strings", "    B.strings", "  [Other]", "    C.strings",
                "    D.strings", "  Last Scan" }));
        QCOMPARE(navigation.selectedFile()->path(), QStringLiteral("B.strings"));
        QVERIFY(!view.isExpanded(folder));
    }

    // Each row gives the click target, button and modifiers, and the file path expected to be
    // selected after the click.
    void clicksKeepAFileSelected_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("selected");

        QTest::newRow("another file") << "A.strings" << Qt::LeftButton << Qt::KeyboardModifiers() << "A.strings";
        // An empty target means a click in the empty space below the last row.
        QTest::newRow("empty space below the tree") << "" << Qt::LeftButton << Qt::KeyboardModifiers() << "B.strings";
        // Folders and the root cannot be selected, so clicking them leaves B.strings selected.
        QTest::newRow("a folder") << "Folder" << Qt::LeftButton << Qt::KeyboardModifiers() << "B.strings";
        QTest::newRow("the root") << "root" << Qt::LeftButton << Qt::KeyboardModifiers() << "B.strings";
        // Control-clicking the selected file still leaves it selected.
        QTest::newRow("control on the selected file")
            << "B.strings" << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << "B.strings";
        // The context menu's file is the clicked one; the table stays.
        QTest::newRow("right button on another file")
            << "A.strings" << Qt::RightButton << Qt::KeyboardModifiers() << "B.strings";
    }

    // Starts from B.strings selected in a shown view and checks that no click leaves the tree
    // without a selected file.
    void clicksKeepAFileSelected()
    {
        QFETCH(QString, target);
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        StoreFixture store;
        addProject(store.main(), { QStringLiteral("Folder:A.strings,B.strings") });
        XRLocalizationNavigationOutlineViewController navigation;
        navigation.setDocumentContext(store.main());
        XRNavigationOutlineView view;
        navigation.setNavigationOutlineView(&view);
        navigation.refreshNavigation();
        // The view is shown and exposed so visualRect returns real on-screen geometry and the
        // mouse click reaches the rows.
        view.resize(200, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(navigation.selectNodeWithFile(File::findFileWithPath(QStringLiteral("B.strings"), store.main())));
        XRFolderNode *root = navigation.projectRootNode();
        // "root" and "Folder" name nodes directly; any other non-empty target is a file under
        // Folder; an empty target gives no node.
        XRFolderNode *node = target == QLatin1String("root") ? root
            : target.isEmpty()                               ? nullptr
            : target == QLatin1String("Folder")              ? childNamed(root, target)
                                                             : childNamed(childNamed(root, "Folder"), target);
        const QRect row = view.visualRect(navigation.model()->indexForNode(node));
        // Without a node the click goes 20 px in and 5 px above the viewport's bottom edge, below
        // the four rows of this small tree in a 300 px high view.
        const QPoint point = node ? row.center() : QPoint(20, view.viewport()->height() - 5);
        // A target node must be laid out on screen, or the click would miss it.
        QVERIFY(!node || row.isValid());

        QTest::mouseClick(view.viewport(), button, modifiers, point);

        // A lost selection is compared as an empty string rather than dereferencing a null file.
        QTEST(navigation.selectedFile() ? navigation.selectedFile()->path() : QString(), "selected");
    }

    // Every row keeps its text and icon while a menu is up, also when the menu takes the
    // window's activation.
    void treeDrawsTheSameWhileAMenuIsOpen()
    {
        // The project has a folder with two files and one file at the top, so rows at two depths,
        // with text and icons, are drawn.
        StoreFixture store;
        addProject(store.main(), { QStringLiteral("Folder:A.strings,B.strings"), QStringLiteral(":Top.strings") });
        XRLocalizationNavigationOutlineViewController navigation;
        navigation.setDocumentContext(store.main());
        QWidget window;
        // The view is a child of window, which owns and deletes it.
        auto *view = new XRNavigationOutlineView(&window);
        view->setGeometry(0, 0, 200, 200);
        navigation.setNavigationOutlineView(view);
        navigation.refreshNavigation();
        QVERIFY(navigation.selectNodeWithFile(File::findFileWithPath(QStringLiteral("B.strings"), store.main())));
        // The keyboard is elsewhere, as in the table: a focused tree draws its focus frame
        // only while its window is active.
        auto *search = new QLineEdit(&window);
        // The line edit sits to the right of the view, so the focus it takes does not change the
        // view's area.
        search->setGeometry(220, 0, 150, 24);
        window.resize(400, 200);
        window.show();
        // The window must be active before the line edit takes focus, so the reference image is
        // drawn as an active window whose tree is unfocused.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        search->setFocus();
        // The reference image of the view's viewport.
        const QImage before = view->viewport()->grab().toImage();

        QMenu menu;
        menu.addAction(QStringLiteral("Validate"));
        // The menu opens over the line edit's side of the window, away from the view.
        menu.popup(window.mapToGlobal(QPoint(250, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // QImage comparison is pixel by pixel, so any change in text, icon or highlight fails.
        QCOMPARE(view->viewport()->grab().toImage(), before);
        menu.close();

        // A second window takes the activation away from the view's window; the view must still
        // draw exactly the reference image.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(view->viewport()->grab().toImage(), before);
    }

    // Checks that the project root row cannot be collapsed.
    void rootStaysExpanded()
    {
        StoreFixture store;
        addProject(store.main(), { QStringLiteral(":A.strings") });
        XRLocalizationNavigationOutlineViewController navigation;
        navigation.setDocumentContext(store.main());
        QTreeView view;
        navigation.setNavigationOutlineView(&view);
        navigation.refreshNavigation();
        // Row 0 at the top level is the project root node.
        const QModelIndex root = navigation.model()->index(0, 0);
        // A collapse request the tree is expected to refuse, leaving the root expanded.
        view.collapse(root);
        QVERIFY(view.isExpanded(root));
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot; the moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestNavigationTree)
#include "tst_navigationtree.moc"

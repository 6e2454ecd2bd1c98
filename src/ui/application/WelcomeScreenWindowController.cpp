/*
 * Builds the welcome window and sends every way of opening a document through the
 * WelcomeScreenDelegate. The delegate's recent URLs become one map per existing file, holding
 * name, icon, full path and short path. reloadList keeps these maps in m_recentDocuments and gives
 * each one to its list row under Qt::UserRole, where WelcomeScreenCell draws it by key. The Open
 * button, a double click, Return and a drop all pass a path to openDocumentWithURL, and the window
 * closes only when a document comes back. Open Other closes the window first and leaves the choice
 * to the delegate's open panel. Every close, whatever caused it, emits closed.
 */
#include "ui/application/WelcomeScreenWindowController.h"

#include "ui/application/MakerWebPages.h"
#include "ui/application/OpenPanel.h"
#include "ui/application/WelcomeScreenCell.h"
#include "ui/application/WelcomeScreenDelegate.h"
#include "ui/application/XRWelcomeButton.h"
#include "ui/widgets/PlainTextFormat.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileIconProvider>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// The keys of each entry map. The constructor gives the cell three of them as key paths, and
// openSelectedDocument reads the full path back, so a renamed key must change in both places.
const QString documentNameKey = QStringLiteral("documentName");
const QString documentImageKey = QStringLiteral("documentImage");
const QString documentFullPathKey = QStringLiteral("documentFullPath");
const QString documentShortPathKey = QStringLiteral("documentShortPath");

QIcon documentIcon(const QFileInfo &info)
{
    // A function-local static: it is built on the first call and reused by every later one.
    static const QFileIconProvider provider;
    // A project folder shows as a document, not as a folder.
    return info.isDir() ? provider.icon(QFileIconProvider::File) : provider.icon(info);
}

// Builds the fixed 300-pixel violet column with the icon, title and hint, and wires its two
// welcome buttons to the window's slots. The pane is created without a parent and becomes the
// window's child once the caller adds it to a layout.
QWidget *introPane(WelcomeScreenWindowController *window)
{
    auto *pane = new QWidget;
    pane->setAutoFillBackground(true);
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Window, QColor(58, 34, 80));
    palette.setColor(QPalette::WindowText, QColor(236, 226, 243));
    pane->setPalette(palette);
    pane->setFixedWidth(300);

    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(28, 36, 28, 28);
    auto *icon = new QLabel;
    icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(WelcomeScreenWindowController::tr("Welcome to DerevireduvuZureva"));
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 5);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    auto *hint = new QLabel(WelcomeScreenWindowController::tr(
        "Open an Xcode project, a translation .strings file or an XLIFF file, or drop one here."));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);

    auto *openOther = new XRWelcomeButton(WelcomeScreenWindowController::tr("Open Other..."));
    QObject::connect(openOther, &QPushButton::clicked, window, &WelcomeScreenWindowController::openDocument);
    auto *website = new XRWelcomeButton(WelcomeScreenWindowController::tr("Visit Our Website"));
    // The click goes to goToWebsite, which hands failures to the delegate's alert presenter.
    QObject::connect(website, &QPushButton::clicked, window, &WelcomeScreenWindowController::goToWebsite);
    MakerWebPages::configure(website, MakerWebPages::Page::Website);

    layout->addWidget(icon);
    layout->addSpacing(12);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(hint);
    layout->addStretch(1);
    layout->addWidget(openOther);
    layout->addWidget(website);
    return pane;
}

} // namespace

// The list and the Open button are created in the initializer list because the cell, the
// connections and reloadList below all use them. The layouts then make both children of the
// window. reloadList runs last because it sets the Open button's enabled state.
WelcomeScreenWindowController::WelcomeScreenWindowController(WelcomeScreenDelegate &delegate)
    : QWidget(nullptr, Qt::Window),
      m_delegate(delegate),
      m_projectTableView(new QListWidget),
      m_openButton(new QPushButton(tr("Open")))
{
    setWindowTitle(tr("Welcome to DerevireduvuZureva"));
    setAcceptDrops(true);

    // The cell is parented to the list, so it lives as long as the view that uses it. Its key
    // paths must match the keys that generateRecentDocuments writes, or the rows draw empty.
    auto *cell = new WelcomeScreenCell(m_projectTableView);
    cell->setIconKeyPath(documentImageKey);
    cell->setPrimaryTextKeyPath(documentNameKey);
    cell->setSecondaryTextKeyPath(documentShortPathKey);
    m_projectTableView->setItemDelegate(cell);
    // All rows are laid out at one size.
    m_projectTableView->setUniformItemSizes(true);
    m_projectTableView->setFrameShape(QFrame::NoFrame);
    connect(
        m_projectTableView, &QListWidget::itemDoubleClicked, this, &WelcomeScreenWindowController::doubleClickedRow);

    m_openButton->setDefault(true);
    connect(m_openButton, &QPushButton::clicked, this, &WelcomeScreenWindowController::openSelectedDocument);
    // A row of -1 means nothing is selected, as after clearing an empty list, and it disables
    // Open.
    connect(m_projectTableView, &QListWidget::currentRowChanged, m_openButton,
        [this](int row) { m_openButton->setEnabled(row >= 0); });
    auto *cancelButton = new QPushButton(tr("Cancel"));
    connect(cancelButton, &QPushButton::clicked, this, &WelcomeScreenWindowController::cancel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(m_openButton);
    auto *listSide = new QVBoxLayout;
    listSide->setContentsMargins(0, 0, 12, 12);
    listSide->addWidget(m_projectTableView, 1);
    listSide->addLayout(buttons);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(introPane(this));
    layout->addLayout(listSide, 1);
    resize(780, 460);
    reloadList();
}

// Compares the cleaned paths component by component and counts the leading components they share.
// Example: with home /home/u and path /home/u/Projects/App, equal reaches 2, which is home.size(),
// so the result is ~/Projects/App. With path /home/v/App, equal stops at 1, below 2, and the path
// comes back unchanged. A path equal to home gives "~/", and an empty home gives "~/" followed by
// the whole path. The comparison is case-sensitive.
QString WelcomeScreenWindowController::shortPath(const QString &path, const QString &homePath)
{
    const QStringList home = QDir::cleanPath(homePath).split(u'/', Qt::SkipEmptyParts);
    const QStringList components = QDir::cleanPath(path).split(u'/', Qt::SkipEmptyParts);
    qsizetype equal = 0;
    while (equal < home.size() && equal < components.size() && home.at(equal) == components.at(equal))
        ++equal;
    // The path shares fewer components than home has, so it is not under home. It is returned as
    // it was given, not cleaned.
    if (equal < home.size())
        return path;
    return QStringLiteral("~/") + components.mid(equal).join(u'/');
}

// Keeps the delegate's order and drops every URL whose local file is missing, so the result may be
// shorter than recentURLs.
QList<QVariantMap> WelcomeScreenWindowController::generateRecentDocuments(
    const QList<QUrl> &recentURLs, const QString &homePath)
{
    QList<QVariantMap> entries;
    for (const QUrl &url : recentURLs) {
        const QString path = url.toLocalFile();
        const QFileInfo info(path);
        // A URL that is not a local file gives an empty path and is skipped like a missing file.
        if (path.isEmpty() || !info.exists())
            continue;
        QVariantMap entry;
        // A root path such as / has an empty file name. The key is then left out, and the row's
        // text and tooltip name are empty.
        if (!info.fileName().isEmpty())
            entry.insert(documentNameKey, info.fileName());
        entry.insert(documentImageKey, documentIcon(info));
        entry.insert(documentFullPathKey, path);
        const QString shortened = shortPath(path, homePath);
        if (!shortened.isEmpty())
            entry.insert(documentShortPathKey, shortened);
        entries.append(entry);
    }
    return entries;
}

// Rebuilds the rows from the delegate on each call, so documents opened or deleted since the last
// call are taken into account. Each item carries its whole entry under Qt::UserRole, for the cell
// and for openSelectedDocument, and a tooltip with the name over the full path.
void WelcomeScreenWindowController::reloadList()
{
    m_recentDocuments = generateRecentDocuments(m_delegate.recentDocumentURLs(), QDir::homePath());
    m_projectTableView->clear();
    for (const QVariantMap &entry : std::as_const(m_recentDocuments)) {
        auto *item = new QListWidgetItem(entry.value(documentNameKey).toString(), m_projectTableView);
        item->setData(Qt::UserRole, entry);
        item->setToolTip(PlainTextFormat::toolTip(QStringLiteral("%1\n%2").arg(
            entry.value(documentNameKey).toString(), entry.value(documentFullPathKey).toString())));
    }
    // Selecting the first row lets Return and Open act on it at once.
    m_projectTableView->setCurrentRow(m_recentDocuments.isEmpty() ? -1 : 0);
    // An empty list changes no row, so the button would keep its last state.
    m_openButton->setEnabled(m_projectTableView->currentRow() >= 0);
}

// Reloads before showing, so a window that is shown again lists the current recent documents.
// raise and activateWindow bring it to the front if it was already open behind other windows.
void WelcomeScreenWindowController::showWindowWithRecentData()
{
    reloadList();
    show();
    raise();
    activateWindow();
}

// Reads the full path from the stored entry, because the item text holds only the name. When the
// delegate returns nullptr, the window stays open and the user is back at the list after the
// reported failure.
void WelcomeScreenWindowController::openSelectedDocument()
{
    const QListWidgetItem *item = m_projectTableView->currentItem();
    if (!item)
        return;
    const QString path = item->data(Qt::UserRole).toMap().value(documentFullPathKey).toString();
    if (m_delegate.openDocumentWithURL(QUrl::fromLocalFile(path)))
        close();
}

// Opens the current item, not item itself; item only guards against a null pointer.
void WelcomeScreenWindowController::doubleClickedRow(QListWidgetItem *item)
{
    if (item)
        openSelectedDocument();
}

// The window closes before the delegate shows its panel, so closed is emitted even if the user
// then cancels the panel.
void WelcomeScreenWindowController::openDocument()
{
    close();
    m_delegate.openDocument();
}

void WelcomeScreenWindowController::keyPressEvent(QKeyEvent *event)
{
    // Both the main Return key and keypad Enter open a document; any other key goes to the base
    // class unchanged.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_projectTableView->currentItem())
        openSelectedDocument();
    else
        openDocument();
}

void WelcomeScreenWindowController::closeEvent(QCloseEvent *event)
{
    // The base handler accepts the close. closed follows on every close: by Cancel, by the
    // window's close button or after a document opened.
    QWidget::closeEvent(event);
    emit closed();
}

void WelcomeScreenWindowController::cancel()
{
    close();
}

void WelcomeScreenWindowController::goToWebsite()
{
    MakerWebPages::open(MakerWebPages::Page::Website, m_delegate.alertPresenter());
}

// Keeps local paths that OpenPanel::accepts approves, plus directories; URLs that are not local
// files give an empty path and are dropped. dragEnterEvent and dropEvent both call this, so a drag
// is accepted exactly when its drop has something to open.
QStringList WelcomeScreenWindowController::droppedPaths(const QMimeData *mimeData)
{
    QStringList paths;
    for (const QUrl &url : mimeData->urls()) {
        const QString path = url.toLocalFile();
        // A plain project folder may be dropped, though the open panel offers none.
        if (!path.isEmpty() && (OpenPanel::accepts(path) || QFileInfo(path).isDir()))
            paths.append(path);
    }
    return paths;
}

void WelcomeScreenWindowController::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag that is not accepted is refused, so a drop made only of unsupported items never
    // reaches dropEvent.
    if (!droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void WelcomeScreenWindowController::dropEvent(QDropEvent *event)
{
    bool opened = false;
    // Every path is tried, even after a success, because opened is on the right of ||. Written the
    // other way round, the delegate would not be called again after the first success.
    for (const QString &path : droppedPaths(event->mimeData()))
        opened = m_delegate.openDocumentWithURL(QUrl::fromLocalFile(path)) || opened;
    event->acceptProposedAction();
    // When nothing opened, the window stays open so the user can try again.
    if (opened)
        close();
}

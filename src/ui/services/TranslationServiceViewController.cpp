/*
 * Shows the translation providers in a table where one row can be chosen, and puts the chosen
 * provider's service page after this one in the wizard. The list is read from a file on a worker
 * thread at once; a background download refreshes the cached copy and reads it again when done,
 * and only the newest read is shown. Selecting a row saves it as the preferred provider and makes
 * a new service page. The wizard gets that page at once while this page is showing, or on the next
 * pageWillAppear otherwise. willTransitionTo hands the languages, the XLIFF text and the token
 * stats to that page.
 */
#include "ui/services/TranslationServiceViewController.h"

#include "platform/Preferences.h"
#include "services/DownloadOperation.h"
#include "services/ProviderList.h"
#include "services/ServiceReply.h"
#include "ui/services/NativyViewController.h"
#include "ui/services/TethrasViewController.h"
#include "ui/widgets/WizardViewController.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QThreadPool>
#include <QVBoxLayout>

// Rows are selected whole and one at a time, and cells cannot be edited. The selection signal is
// connected before viewDidLoad, so the preferred row selected after the first read creates its
// service page.
TranslationServiceViewController::TranslationServiceViewController(QWidget *parent)
    : QWidget(parent), m_tableView(new QTableWidget(0, 2, this))
{
    m_tableView->setHorizontalHeaderLabels({ tr("Provider"), tr("Web Site") });
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->verticalHeader()->hide();
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    connect(m_tableView, &QTableWidget::itemSelectionChanged, this,
        &TranslationServiceViewController::tableViewSelectionDidChange);
    viewDidLoad();
}

QString TranslationServiceViewController::titleForPage(WizardViewController *)
{
    return tr("Choose a Translation Service");
}

void TranslationServiceViewController::viewDidLoad()
{
    loadProviders();
    startRefresh();
}

void TranslationServiceViewController::startRefresh()
{
    // A failed mkpath is only logged; the download starts anyway.
    if (!QDir().mkpath(ProviderList::supportFolderPath()))
        ServiceReply::printLine(QStringLiteral("Unable to create support folder"));
    auto *download = new DownloadOperation(ProviderList::refreshURL(), ProviderList::cachedCopyPath());
    download->setLimits({ ProviderList::MaximumListSize, std::chrono::minutes(1), std::chrono::seconds(30) });
    download->setValidator(&ProviderList::isAcceptable);
    QPointer<TranslationServiceViewController> page(this);
    // The completion may come after this page is gone. The QPointer check and the queued call make
    // the reread run later, on this page's thread, not inside the completion.
    download->setCompletionBlock([page] {
        if (page)
            QMetaObject::invokeMethod(page, &TranslationServiceViewController::loadProviders, Qt::QueuedConnection);
    });
    m_operationQueue.addOperation(download);
}

void TranslationServiceViewController::loadProviders()
{
    // The cached copy holds whatever was stored there, by another program or an older
    // version: it is read on a worker, and only the latest read is shown.
    const quint64 load = ++m_lastLoad;
    // Example: the first read gets 1. If the finished download starts read 2 before read 1
    // returns, read 1's list is dropped when it arrives, even if it arrives last.
    QPointer<TranslationServiceViewController> page(this);
    // The path is taken on this thread. The list is posted to the application object's thread and
    // checked there against the page and the counter.
    QThreadPool::globalInstance()->start([page, load, path = ProviderList::currentPath()] {
        const QList<Provider> providers = ProviderList::loadProviders(path);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [page, load, providers] {
                if (page && page->m_lastLoad == load)
                    page->showProviders(providers);
            },
            Qt::QueuedConnection);
    });
}

void TranslationServiceViewController::showProviders(const QList<Provider> &providers)
{
    m_providers = providers;
    const QString preferred = Preferences::sharedInstance().preferredProvider();
    qsizetype preferredRow = -1;
    {
        // Refilling the table is not a choice of the user's.
        const QSignalBlocker blocker(m_tableView);
        // Clearing first with signals blocked keeps tableViewSelectionDidChange from removing the
        // current service page while the rows are replaced.
        m_tableView->clearSelection();
        m_tableView->setRowCount(int(m_providers.size()));
        for (int row = 0; row < m_providers.size(); ++row) {
            m_tableView->setItem(row, 0, new QTableWidgetItem(m_providers[row].name));
            m_tableView->setItem(row, 1, new QTableWidgetItem(m_providers[row].url));
            // If several providers share the preferred code, the first row wins; an empty
            // preference matches no row.
            if (preferredRow < 0 && !preferred.isEmpty() && m_providers[row].code == preferred)
                preferredRow = row;
        }
        // The page already made for this provider stays.
        if (preferredRow >= 0 && preferred == m_nextPageProviderCode && m_nextPageViewController)
            m_tableView->selectRow(int(preferredRow));
    }
    // When no silent reselection happened, this selection runs with signals on, so
    // tableViewSelectionDidChange makes the page. A preferred code missing from the list leaves
    // the table unselected.
    if (preferredRow >= 0 && m_tableView->selectionModel()->selectedRows().isEmpty())
        m_tableView->selectRow(int(preferredRow));
    emit providersLoaded();
}

void TranslationServiceViewController::tableViewSelectionDidChange()
{
    // The old page goes first. It is taken out of the wizard and deleted only while the wizard is
    // known; otherwise only the pointers are dropped.
    if (m_nextPageViewController) {
        if (m_wizardViewController) {
            m_wizardViewController->removeWizardPage(m_nextPageViewController);
            m_nextPageViewController->deleteLater();
        }
        m_nextPageViewController.clear();
        m_nextPageProviderCode.clear();
    }
    const QModelIndexList selected = m_tableView->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // The preference is saved even for a provider that has no page.
    const Provider &provider = m_providers.at(selected.first().row());
    Preferences::sharedInstance().setPreferredProvider(provider.code);
    TranslationServicePage *page = viewControllerForProvider(provider);
    if (!page)
        return;
    m_nextPageViewController = page;
    m_nextPageProviderCode = provider.code;
    if (m_wizardViewController)
        m_wizardViewController->addWizardPage(page);
}

TranslationServicePage *TranslationServiceViewController::viewControllerForProvider(const Provider &provider)
{
    // A child of this page until the wizard takes it, so that a page never added is freed.
    TranslationServicePage *page = nullptr;
    // Only the codes nativy and tethras have pages. Any other code gives nullptr, and the
    // selection then adds no page.
    if (provider.code == QLatin1String("nativy"))
        page = new NativyViewController(this);
    else if (provider.code == QLatin1String("tethras"))
        page = new TethrasViewController(this);
    if (page)
        page->setTokenStats(m_tokenStats);
    return page;
}

void TranslationServiceViewController::pageWillAppear(WizardViewController *wizard)
{
    m_wizardViewController = wizard;
    // The preferred provider was chosen while the list loaded before the page showed.
    if (m_nextPageViewController && !wizard->pages().contains(m_nextPageViewController))
        wizard->addWizardPage(m_nextPageViewController);
    m_tableView->setFocus();
}

void TranslationServiceViewController::pageWillDisappear(WizardViewController *)
{
    m_wizardViewController.clear();
}

void TranslationServiceViewController::willTransitionTo(QWidget *nextPage, WizardViewController *)
{
    // Pages that are not service pages get nothing.
    if (auto *servicePage = qobject_cast<TranslationServicePage *>(nextPage)) {
        servicePage->setSourceLanguage(m_sourceLanguage);
        servicePage->setTargetLanguage(m_targetLanguage);
        servicePage->setXliffContent(m_xliffContent);
        // The page may have been made before the export page counted the ticked files.
        servicePage->setTokenStats(m_tokenStats);
    }
}

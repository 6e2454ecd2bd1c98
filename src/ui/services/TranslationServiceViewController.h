#pragma once

#include "model/TokenStats.h"
#include "services/OperationQueue.h"
#include "services/Provider.h"
#include "ui/services/TranslationServicePage.h"
#include "ui/widgets/WizardPageController.h"

#include <QPointer>
#include <QWidget>

class QTableWidget;

// The export wizard's page that lists the translation providers, remembers the chosen
// one and puts that service's page after itself. The list comes from the cached or
// shipped copy at once and is refreshed from the maker's API in the background.
class TranslationServiceViewController : public QWidget, public WizardPageController
{
    Q_OBJECT
public:
    explicit TranslationServiceViewController(QWidget *parent = nullptr);

    void setSourceLanguage(const QString &language) { m_sourceLanguage = language; }
    QString sourceLanguage() const { return m_sourceLanguage; }
    void setTargetLanguage(const QString &language) { m_targetLanguage = language; }
    QString targetLanguage() const { return m_targetLanguage; }
    void setXliffContent(const QString &xliff) { m_xliffContent = xliff; }
    QString xliffContent() const { return m_xliffContent; }
    void setTokenStats(const TokenStats &tokenStats) { m_tokenStats = tokenStats; }
    TokenStats tokenStats() const { return m_tokenStats; }

    const QList<Provider> &providers() const { return m_providers; }
    QTableWidget *tableView() const { return m_tableView; }
    TranslationServicePage *nextPageViewController() const { return m_nextPageViewController; }

    void pageWillAppear(WizardViewController *wizard) override;
    void pageWillDisappear(WizardViewController *wizard) override;
    void willTransitionTo(QWidget *nextPage, WizardViewController *wizard) override;
    // A bare list of providers under an empty title line does not say what it is for.
    QString titleForPage(WizardViewController *wizard) override;

    // Reads the list again, fills the table and selects the preferred provider.
    // Reads the list off the window's thread; providersLoaded() follows.
    void loadProviders();

signals:
    void providersLoaded();

private:
    void showProviders(const QList<Provider> &providers);
    void viewDidLoad();
    void startRefresh();
    void tableViewSelectionDidChange();
    TranslationServicePage *viewControllerForProvider(const Provider &provider);

    QTableWidget *m_tableView;
    QList<Provider> m_providers;
    QPointer<WizardViewController> m_wizardViewController;
    QPointer<TranslationServicePage> m_nextPageViewController;
    QString m_nextPageProviderCode;
    TokenStats m_tokenStats;
    QString m_sourceLanguage;
    QString m_targetLanguage;
    QString m_xliffContent;
    OperationQueue m_operationQueue;
    quint64 m_lastLoad = 0;
};

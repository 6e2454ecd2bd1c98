/*
 * Tests the provider-choice page, which fills a table from a cached list file or from its shipped
 * list and then fetches a fresh copy from the provider-list address. Selecting a row stores that
 * provider's code as the preferred one and makes the matching service page the wizard's next page.
 * An unknown code or an empty selection leaves only the choice page. Language, XLIFF text and
 * token counts set on the choice page reach the service page each time Next is pressed.
 */
#include "ServiceFixture.h"
#include "platform/Preferences.h"
#include "services/ProviderList.h"
#include "ui/services/NativyViewController.h"
#include "ui/services/TethrasViewController.h"
#include "ui/services/TranslationServiceViewController.h"
#include "ui/widgets/WizardViewController.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

namespace {

// Row 0 is Tethras and row 1 Nativy, which have pages; row 2's code has none.
const QByteArray threeProviders = "{\"providers\":["
                                  "{\"code\":\"tethras\",\"name\":\"Tethras\",\"url\":\"https://t\"},"
                                  "{\"code\":\"nativy\",\"name\":\"Nativy\",\"url\":\"https://n\"},"
                                  "{\"code\":\"acme\",\"name\":\"Acme\",\"url\":\"https://a\"}]}";

void writeCachedList(const QByteArray &json)
{
    // The folder is made first, since opening a file for writing does not create missing folders.
    QDir().mkpath(ProviderList::supportFolderPath());
    QFile file(ProviderList::cachedCopyPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file closes when it leaves scope, so the JSON is on disk before the page reads it.
    file.write(json);
}

QStringList pageClasses(const WizardViewController &wizard)
{
    QStringList classes;
    for (QWidget *page : wizard.pages())
        classes << page->metaObject()->className();
    return classes;
}

} // namespace

class TestTranslationServiceViewController : public QObject
{
    Q_OBJECT
private slots:
    void choosingAProviderPutsItsPageNext();
    void preferredProviderIsSelectedOnLoad();
    void refreshReplacesTheListWhenComplete();
    void handsLanguagesTextAndCountsOnAtEveryMove();
};

void TestTranslationServiceViewController::choosingAProviderPutsItsPageNext()
{
    ServiceFixture fixture;
    writeCachedList(threeProviders);
    QWidget window; // outlives the wizard, which becomes its child
    WizardViewController wizard;
    auto *providers = new TranslationServiceViewController;
    providers->setTokenStats({ 5, 6 });
    wizard.setPages({ providers });
    wizard.beginSheetModalForWindow(&window);
    // The rows may fill after a delay, so the count is polled.
    QTRY_COMPARE(providers->tableView()->rowCount(), 3);
    QCOMPARE(wizard.titleTextView()->text(), QStringLiteral("Choose a Translation Service"));

    providers->tableView()->selectRow(1);
    QCOMPARE(pageClasses(wizard), QStringList({ "TranslationServiceViewController", "NativyViewController" }));
    QCOMPARE(Preferences::sharedInstance().preferredProvider(), QString("nativy"));
    // The stats set on the choice page are passed on to the page it creates.
    QCOMPARE(providers->nextPageViewController()->tokenStats(), TokenStats({ 5, 6 }));

    providers->tableView()->selectRow(0);
    QCOMPARE(pageClasses(wizard), QStringList({ "TranslationServiceViewController", "TethrasViewController" }));

    // An unknown service adds no page but is remembered.
    providers->tableView()->selectRow(2);
    QCOMPARE(pageClasses(wizard), QStringList({ "TranslationServiceViewController" }));
    QCOMPARE(Preferences::sharedInstance().preferredProvider(), QString("acme"));

    // Selecting Nativy and then clearing the selection drops its page but keeps nativy as the
    // preferred provider.
    providers->tableView()->selectRow(1);
    providers->tableView()->clearSelection();
    QCOMPARE(pageClasses(wizard), QStringList({ "TranslationServiceViewController" }));
    QCOMPARE(Preferences::sharedInstance().preferredProvider(), QString("nativy"));
}

void TestTranslationServiceViewController::preferredProviderIsSelectedOnLoad()
{
    ServiceFixture fixture;
    // Two rows share the code nativy to show which one gets selected.
    writeCachedList(R"({"providers":[{"code":"nativy","name":"A","url":"u"},{"code":"nativy","name":"B","url":"v"}]})");
    Preferences::sharedInstance().setPreferredProvider("nativy");
    QWidget window; // outlives the wizard, which becomes its child
    WizardViewController wizard;
    auto *providers = new TranslationServiceViewController;
    // The list is read before the page shows, as while the export page is up.
    QTRY_COMPARE(providers->tableView()->rowCount(), 2);
    const QModelIndexList selected = providers->tableView()->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().row(), 0); // the first of two with that code
    QVERIFY(qobject_cast<NativyViewController *>(providers->nextPageViewController()));

    // The chosen provider's page follows at once: Next leads there.
    wizard.setPages({ providers });
    wizard.beginSheetModalForWindow(&window);
    // The preselected provider's page is already in place when the wizard starts.
    QCOMPARE(pageClasses(wizard), QStringList({ "TranslationServiceViewController", "NativyViewController" }));
}

void TestTranslationServiceViewController::refreshReplacesTheListWhenComplete()
{
    ServiceFixture fixture;
    // Late enough for the shipped list to be shown first.
    fixture.replies.insert("/providers.json", { 200, "application/json", threeProviders, 500 });
    TranslationServiceViewController providers; // no cache yet: the shipped list of two
    QTRY_COMPARE(providers.tableView()->rowCount(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(providers.tableView()->rowCount(), 3, 5000);
    // Column 1 holds the url, so row 2 shows Acme's address after the refresh.
    QCOMPARE(providers.tableView()->item(2, 1)->text(), QString("https://a"));
    // The page asks for the list exactly once.
    QCOMPARE(fixture.requestsTo("/providers.json").size(), 1);
}

void TestTranslationServiceViewController::handsLanguagesTextAndCountsOnAtEveryMove()
{
    ServiceFixture fixture;
    writeCachedList(threeProviders);
    QWidget window; // outlives the wizard, which becomes its child
    WizardViewController wizard;
    auto *providers = new TranslationServiceViewController;
    wizard.setPages({ providers });
    wizard.beginSheetModalForWindow(&window);
    QTRY_COMPARE(providers->tableView()->rowCount(), 3);
    providers->tableView()->selectRow(1);
    for (const QString &target : { QStringLiteral("de"), QStringLiteral("fr") }) {
        // The export page counts anew for each target.
        const TokenStats counts { target.size() + 1, 7 };
        providers->setSourceLanguage("en");
        providers->setTargetLanguage(target);
        providers->setXliffContent("<xliff>" + target + "</xliff>");
        providers->setTokenStats(counts);
        // Next hands the current values to the Nativy page chosen by row 1.
        wizard.nextClicked();
        auto *service = qobject_cast<NativyViewController *>(wizard.currentPage());
        QVERIFY(service);
        QCOMPARE(service->targetLanguage(), target);
        QCOMPARE(service->xliffContent(), "<xliff>" + target + "</xliff>");
        QCOMPARE(service->tokenStats(), counts);
        // Going back lets the second pass set new values and check that they reach the service
        // page too.
        wizard.previousClicked();
    }
}

QTEST_MAIN(TestTranslationServiceViewController)
#include "tst_translationserviceviewcontroller.moc"

#include "ui/widgets/WizardPageController.h"
#include "ui/widgets/WizardViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// A page that records what the wizard tells it, with the final button state the wizard
// showed when each call came, and optionally asks for a final title of its own.
class RecordingPage : public QWidget, public WizardPageController
{
public:
    explicit RecordingPage(QString name, QStringList *journal, QString finalTitle = {})
        : m_name(std::move(name)), m_journal(journal), m_finalTitle(std::move(finalTitle))
    { }

    void pageWillAppear(WizardViewController *wizard) override
    {
        record(QStringLiteral("appear(%1,%2)")
                   .arg(wizard->finalButtonTitle(), wizard->finalButtonEnabled() ? "on" : "off"));
        if (!m_finalTitle.isEmpty()) {
            wizard->setFinalButtonTitle(m_finalTitle);
            wizard->setFinalButtonEnabled(true);
        }
    }
    void pageWillDisappear(WizardViewController *) override { record(QStringLiteral("disappear")); }
    void willTransitionTo(QWidget *next, WizardViewController *) override
    {
        record(QStringLiteral("transition->") + static_cast<RecordingPage *>(next)->m_name);
    }
    void finalButtonClicked(WizardViewController *) override { record(QStringLiteral("final")); }
    QString titleForPage(WizardViewController *) override { return QStringLiteral("Title ") + m_name; }

private:
    void record(const QString &call) { m_journal->append(m_name + QLatin1Char(' ') + call); }

    QString m_name;
    QStringList *m_journal;
    QString m_finalTitle;
};

struct Buttons
{
    bool previousEnabled;
    QString nextTitle;
    bool nextEnabled;
};

Buttons buttons(const WizardViewController &wizard)
{
    return { wizard.previousButton()->isEnabled(), wizard.nextButton()->text(), wizard.nextButton()->isEnabled() };
}
} // namespace

class WizardViewControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void everyPageSwitchResetsTheFinalButtonBeforeThePageAppears();
    void aPageWithoutHooksLeavesTheTitleAndGetsAPlainNext();
    void addingAndRemovingPagesMovesTheFinalButton();
    void removingThePageOnShowLeavesNextWithNowhereToGo();
    void cancelAndCloseEndTheSheetOnce();
};

void WizardViewControllerTest::everyPageSwitchResetsTheFinalButtonBeforeThePageAppears()
{
    QWidget host;
    QStringList journal;
    auto *first = new RecordingPage(QStringLiteral("A"), &journal, QStringLiteral("Export"));
    auto *second = new RecordingPage(QStringLiteral("B"), &journal, QStringLiteral("Send"));
    WizardViewController wizard;
    wizard.setPages({ first, second });
    QCOMPARE(wizard.finalButtonTitle(), QStringLiteral("Final"));

    wizard.beginSheetModalForWindow(&host);
    QCOMPARE(wizard.currentPage(), first);
    QCOMPARE(wizard.titleTextView()->text(), QStringLiteral("Title A"));
    Buttons shown = buttons(wizard);
    QVERIFY(!shown.previousEnabled);
    QCOMPARE(shown.nextTitle, QStringLiteral("Next"));
    QVERIFY(shown.nextEnabled);

    journal.clear();
    wizard.nextClicked();
    QCOMPARE(journal, (QStringList { "A transition->B", "A disappear", "B appear(Next,off)" }));
    QCOMPARE(wizard.currentPage(), second);
    QCOMPARE(wizard.titleTextView()->text(), QStringLiteral("Title B"));
    shown = buttons(wizard);
    QVERIFY(shown.previousEnabled);
    QCOMPARE(shown.nextTitle, QStringLiteral("Send"));
    QVERIFY(shown.nextEnabled);

    // Going back resets the final button too, before the earlier page appears.
    journal.clear();
    wizard.previousClicked();
    QCOMPARE(journal, (QStringList { "B transition->A", "B disappear", "A appear(Next,off)" }));
    QCOMPARE(wizard.finalButtonTitle(), QStringLiteral("Export"));

    // Previous on the first page and Next on the last page switch nothing.
    journal.clear();
    wizard.previousClicked();
    QVERIFY(journal.isEmpty());
    wizard.nextClicked();
    wizard.nextClicked();
    QCOMPARE(journal.last(), QStringLiteral("B final"));
    QCOMPARE(wizard.currentPage(), second);
    QVERIFY(wizard.isVisible());
}

void WizardViewControllerTest::aPageWithoutHooksLeavesTheTitleAndGetsAPlainNext()
{
    QWidget host;
    WizardViewController wizard;
    wizard.titleTextView()->setText(QStringLiteral("as it was"));
    auto *plain = new QLabel(QStringLiteral("plain page"));
    wizard.setPages({ plain });
    wizard.beginSheetModalForWindow(&host);

    QCOMPARE(wizard.currentPage(), plain);
    QVERIFY(plain->isVisibleTo(&wizard));
    QCOMPARE(wizard.titleTextView()->text(), QStringLiteral("as it was"));
    const Buttons shown = buttons(wizard);
    QVERIFY(!shown.previousEnabled);
    QCOMPARE(shown.nextTitle, QStringLiteral("Next"));
    QVERIFY(!shown.nextEnabled);
}

void WizardViewControllerTest::addingAndRemovingPagesMovesTheFinalButton()
{
    QWidget host;
    QStringList journal;
    auto *first = new RecordingPage(QStringLiteral("A"), &journal, QStringLiteral("Export"));
    WizardViewController wizard;
    wizard.setPages({ first });
    wizard.beginSheetModalForWindow(&host);
    QCOMPARE(wizard.nextButton()->text(), QStringLiteral("Export"));

    // A page added behind the one on show turns the final button back into Next.
    auto *added = new RecordingPage(QStringLiteral("B"), &journal);
    wizard.addWizardPage(added);
    QCOMPARE(wizard.currentPage(), first);
    Buttons shown = buttons(wizard);
    QCOMPARE(shown.nextTitle, QStringLiteral("Next"));
    QVERIFY(shown.nextEnabled);
    QCOMPARE(wizard.pages(), (QList<QWidget *> { first, added }));

    wizard.removeWizardPage(added);
    shown = buttons(wizard);
    QCOMPARE(shown.nextTitle, QStringLiteral("Export"));
    QVERIFY(shown.nextEnabled);
    journal.clear();
    wizard.nextClicked();
    QCOMPARE(journal, QStringList { "A final" });

    // A page its owner deletes leaves the order as well.
    auto *deleted = new RecordingPage(QStringLiteral("C"), &journal);
    wizard.addWizardPage(deleted);
    delete deleted;
    QCOMPARE(wizard.pages(), QList<QWidget *> { first });
    wizard.setFinalButtonEnabled(false);
    QCOMPARE(wizard.nextButton()->text(), QStringLiteral("Export"));
    QVERIFY(!wizard.nextButton()->isEnabled());
}

void WizardViewControllerTest::removingThePageOnShowLeavesNextWithNowhereToGo()
{
    QWidget host;
    QStringList journal;
    auto *first = new RecordingPage(QStringLiteral("A"), &journal);
    auto *second = new RecordingPage(QStringLiteral("B"), &journal);
    WizardViewController wizard;
    wizard.setPages({ first, second });
    wizard.beginSheetModalForWindow(&host);
    wizard.nextClicked();

    wizard.removeWizardPage(second);
    QCOMPARE(wizard.currentPage(), second);
    const Buttons shown = buttons(wizard);
    QVERIFY(!shown.previousEnabled);
    QCOMPARE(shown.nextTitle, QStringLiteral("Next"));
    QVERIFY(shown.nextEnabled);

    journal.clear();
    wizard.nextClicked();
    wizard.previousClicked();
    QVERIFY(journal.isEmpty());
    QCOMPARE(wizard.currentPage(), second);
}

void WizardViewControllerTest::cancelAndCloseEndTheSheetOnce()
{
    QWidget host;
    host.show();
    QStringList journal;
    WizardViewController wizard;
    wizard.setPages({ new RecordingPage(QStringLiteral("A"), &journal) });

    // Closing before the sheet began does nothing.
    wizard.closeWizard();
    QVERIFY(!wizard.isVisible());

    QList<int> responses;
    wizard.beginSheetModalForWindow(&host, [&](int response) { responses.append(response); });
    QVERIFY(wizard.isVisible());
    QCOMPARE(wizard.windowModality(), Qt::WindowModal);
    QCOMPARE(wizard.hostWindow(), &host);

    QTest::mouseClick(wizard.cancelButton(), Qt::LeftButton);
    QVERIFY(!wizard.isVisible());
    QCOMPARE(responses, QList<int> { 0 });
    QCOMPARE(wizard.hostWindow(), nullptr);
    wizard.closeWizard();
    QCOMPARE(responses, QList<int> { 0 });

    // Escape cancels as well; no page hears about closing.
    wizard.beginSheetModalForWindow(&host, [&](int response) { responses.append(response); });
    journal.clear();
    QTest::keyClick(&wizard, Qt::Key_Escape);
    QVERIFY(!wizard.isVisible());
    QCOMPARE(responses, (QList<int> { 0, 0 }));
    QVERIFY(journal.isEmpty());
}

QTEST_MAIN(WizardViewControllerTest)
#include "tst_wizardviewcontroller.moc"

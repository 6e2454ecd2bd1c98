/*
 * A dialog that shows its pages one at a time in a stacked widget. It keeps their order as guarded
 * pointers and steps through them with Previous and Next. showPage() resets the final button,
 * tells the leaving and the arriving page through WizardPageController, and switches the stack.
 * updateButtons() then sets the title and the buttons from the current page's position.
 * beginSheetModalForWindow() shows the first page on first use before opening window-modal.
 * closeWizard() ends it with code 0.
 */
#include "ui/widgets/WizardViewController.h"

#include "ui/widgets/WizardPageController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
WizardPageController *pageController(QWidget *page)
{
    // Null both for a null page and for a page that does not derive from WizardPageController;
    // callers then send nothing.
    return dynamic_cast<WizardPageController *>(page);
}
} // namespace

WizardViewController::WizardViewController(QWidget *parent)
    : QDialog(parent),
      m_titleTextView(new QLabel(this)),
      m_childBox(new QStackedWidget(this)),
      m_previousButton(new QPushButton(tr("Previous"), this)),
      m_nextButton(new QPushButton(tr("Next"), this)),
      m_cancelButton(new QPushButton(tr("Cancel"), this)),
      m_finalButtonTitle(tr("Final"))
{
    QFont titleFont = m_titleTextView->font();
    titleFont.setBold(true);
    // For example, a 10 pt font becomes 12 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    m_titleTextView->setFont(titleFont);
    m_titleTextView->setTextFormat(Qt::PlainText);
    m_childBox->setFrameShape(QFrame::StyledPanel);
    m_nextButton->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_previousButton);
    buttons->addWidget(m_nextButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_titleTextView);
    layout->addWidget(m_childBox, 1);
    layout->addLayout(buttons);

    connect(m_cancelButton, &QPushButton::clicked, this, &WizardViewController::cancelClicked);
    connect(m_previousButton, &QPushButton::clicked, this, &WizardViewController::previousClicked);
    connect(m_nextButton, &QPushButton::clicked, this, &WizardViewController::nextClicked);
    // Both stay disabled until a page is shown and updateButtons() sets them.
    m_previousButton->setEnabled(false);
    m_nextButton->setEnabled(false);
}

QList<QWidget *> WizardViewController::pages() const
{
    QList<QWidget *> pages;
    for (const QPointer<QWidget> &page : m_pages) {
        // A page deleted elsewhere leaves a null pointer; skipping it means indices count only
        // live pages.
        if (page)
            pages.append(page);
    }
    return pages;
}

void WizardViewController::setPages(const QList<QWidget *> &pages)
{
    m_pages.clear();
    for (QWidget *page : pages) {
        // Reparented into the stack and hidden until showPage() brings it up. The page on show, if
        // any, is left as it is.
        page->setParent(m_childBox);
        page->hide();
        m_pages.append(page);
    }
    // Before the first show, viewDidLoad() updates the buttons instead.
    if (m_viewLoaded)
        updateButtons();
}

void WizardViewController::addWizardPage(QWidget *page)
{
    // A page already in the stack, such as one removed earlier, is not hidden again, so a page on
    // show stays visible.
    if (page->parentWidget() != m_childBox) {
        page->setParent(m_childBox);
        page->hide();
    }
    m_pages.append(page);
    updateButtons();
}

void WizardViewController::removeWizardPage(QWidget *page)
{
    // The page stays a child of the stack. If it is on show, its index becomes -1 and
    // updateButtons() takes its not-in-order branch.
    m_pages.removeAll(page);
    updateButtons();
}

void WizardViewController::setFinalButtonTitle(const QString &title)
{
    m_finalButtonTitle = title;
    if (m_viewLoaded)
        updateButtons();
}

void WizardViewController::setFinalButtonEnabled(bool enabled)
{
    m_finalButtonEnabled = enabled;
    if (m_viewLoaded)
        updateButtons();
}

void WizardViewController::beginSheetModalForWindow(QWidget *window, std::function<void(int)> completionHandler)
{
    m_hostWindow = window;
    // setParent() replaces the window flags, so the current ones are passed back with Qt::Sheet
    // added.
    setParent(window, windowFlags() | Qt::Sheet);
    setWindowModality(Qt::WindowModal);
    if (!m_viewLoaded)
        viewDidLoad();
    // Drops the handler of an earlier run, so a reused wizard does not call it again.
    disconnect(m_completion);
    if (completionHandler)
        m_completion = connect(this, &QDialog::finished, this, std::move(completionHandler));
    m_sheetOpen = true;
    open();
}

void WizardViewController::closeWizard()
{
    if (!m_sheetOpen || !m_hostWindow)
        return;
    m_hostWindow = nullptr;
    m_sheetOpen = false;
    // done(0) emits finished(0), which reaches the stored completion handler.
    done(0);
}

void WizardViewController::cancelClicked()
{
    closeWizard();
}

void WizardViewController::reject()
{
    // While the sheet is open, Escape and the close button go through the same path as Cancel.
    if (m_sheetOpen)
        cancelClicked();
    else
        QDialog::reject();
}

void WizardViewController::nextClicked()
{
    const qsizetype index = indexOfCurrentPage();
    // A current page that is no longer in the order makes Next do nothing.
    if (index < 0)
        return;
    const QList<QWidget *> pages = this->pages();
    // With three pages, index 1 shows page 2. At index 2 the page is the last one, and its
    // controller decides what happens.
    if (index < pages.size() - 1) {
        showPage(pages[index + 1]);
        return;
    }
    // A last page without a controller leaves Next without effect.
    if (WizardPageController *controller = pageController(m_currentPage))
        controller->finalButtonClicked(this);
}

void WizardViewController::previousClicked()
{
    const qsizetype index = indexOfCurrentPage();
    if (index > 0)
        showPage(pages()[index - 1]);
}

void WizardViewController::viewDidLoad()
{
    m_viewLoaded = true;
    const QList<QWidget *> pages = this->pages();
    if (!pages.isEmpty())
        showPage(pages.first());
    updateButtons();
}

void WizardViewController::showPage(QWidget *page)
{
    // Showing the current page again sends no notifications and keeps the final button as the page
    // set it.
    if (m_currentPage && m_currentPage == page)
        return;
    // Every page starts with a plain, disabled Next; a last page that wants more says so
    // in its pageWillAppear().
    setFinalButtonTitle(tr("Next"));
    setFinalButtonEnabled(false);
    // The leaving page hears willTransitionTo() and then pageWillDisappear(), both before the
    // stack switches.
    if (WizardPageController *leaving = pageController(m_currentPage)) {
        leaving->willTransitionTo(page, this);
        leaving->pageWillDisappear(this);
    }
    if (WizardPageController *appearing = pageController(page))
        appearing->pageWillAppear(this);
    // Reparenting into the stack does not add a page to its list, so a page first shown here is
    // added now.
    if (m_childBox->indexOf(page) < 0)
        m_childBox->addWidget(page);
    m_childBox->setCurrentWidget(page);
    m_currentPage = page;
    updateButtons();
}

void WizardViewController::updateButtons()
{
    if (!m_currentPage) {
        m_previousButton->setEnabled(false);
        m_nextButton->setEnabled(false);
        return;
    }
    if (WizardPageController *controller = pageController(m_currentPage))
        m_titleTextView->setText(controller->titleForPage(this));
    const qsizetype index = indexOfCurrentPage();
    // A current page outside the order gets no Previous and a plain, enabled Next.
    if (index < 0) {
        m_previousButton->setEnabled(false);
        m_nextButton->setText(tr("Next"));
        m_nextButton->setEnabled(true);
        return;
    }
    // With three pages, index 0 disables Previous. Index 2 is last, so Next shows the final title
    // and is enabled only by m_finalButtonEnabled.
    const bool last = index == pages().size() - 1;
    m_previousButton->setEnabled(index > 0);
    m_nextButton->setText(last ? m_finalButtonTitle : tr("Next"));
    m_nextButton->setEnabled(!last || m_finalButtonEnabled);
}

qsizetype WizardViewController::indexOfCurrentPage() const
{
    if (!m_currentPage)
        return -1;
    // The position among the live pages, or -1 if the page has been removed from the order.
    return pages().indexOf(m_currentPage.data());
}

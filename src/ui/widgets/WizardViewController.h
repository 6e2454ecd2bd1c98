#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;

// A sheet that shows its pages one at a time under a title line, above Previous,
// Next (the final button on the last page) and Cancel. It knows nothing of what the
// pages do: pages talk to it through WizardPageController and its public operations.
// The wizard owns its pages as child widgets; a page removed from the order stays its
// child until its owner deletes it.
class WizardViewController : public QDialog
{
    Q_OBJECT

public:
    explicit WizardViewController(QWidget *parent = nullptr);

    // The pages in the order they are shown. Set before the sheet begins.
    QList<QWidget *> pages() const;
    void setPages(const QList<QWidget *> &pages);
    // Appends a page after the others; the page on show stays.
    void addWizardPage(QWidget *page);
    // Takes a page out of the order; the page on show stays on show even when removed.
    void removeWizardPage(QWidget *page);
    QWidget *currentPage() const { return m_currentPage; }

    // Title and enabled state of the Next button while the last page is on show.
    QString finalButtonTitle() const { return m_finalButtonTitle; }
    void setFinalButtonTitle(const QString &title);
    bool finalButtonEnabled() const { return m_finalButtonEnabled; }
    void setFinalButtonEnabled(bool enabled);

    QPushButton *nextButton() const { return m_nextButton; }
    QPushButton *previousButton() const { return m_previousButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QLabel *titleTextView() const { return m_titleTextView; }
    // The window the sheet is shown on, null once the wizard closed.
    QWidget *hostWindow() const { return m_hostWindow; }

    // Shows the first page and opens the wizard window-modal on the window; the
    // completion handler receives the code the sheet ended with (0 from closeWizard()).
    void beginSheetModalForWindow(QWidget *window, std::function<void(int response)> completionHandler = {});
    // Ends the sheet with code 0; does nothing when no sheet is open. No page is told.
    void closeWizard();

    void cancelClicked();
    void nextClicked();
    void previousClicked();

protected:
    // Escape and the window's close button act as Cancel while the sheet is open.
    void reject() override;

private:
    void viewDidLoad();
    void showPage(QWidget *page);
    void updateButtons();
    qsizetype indexOfCurrentPage() const;

    QLabel *m_titleTextView;
    QStackedWidget *m_childBox;
    QPushButton *m_previousButton;
    QPushButton *m_nextButton;
    QPushButton *m_cancelButton;
    QList<QPointer<QWidget>> m_pages;
    QPointer<QWidget> m_currentPage;
    QPointer<QWidget> m_hostWindow;
    QMetaObject::Connection m_completion;
    QString m_finalButtonTitle;
    bool m_finalButtonEnabled = false;
    bool m_viewLoaded = false;
    bool m_sheetOpen = false;
};

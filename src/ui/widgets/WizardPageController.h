#pragma once

#include <QString>

class QWidget;
class WizardViewController;

// What a wizard page can hear from its wizard. Pages are QWidgets that also derive
// from this class and override the calls they care about; the rest do nothing. A page
// that does not derive from it is shown all the same and hears nothing.
class WizardPageController
{
public:
    virtual ~WizardPageController() = default;

    // The page is about to be shown; the final button was just reset to "Next", disabled.
    virtual void pageWillAppear(WizardViewController *wizard) { Q_UNUSED(wizard); }
    // The page on show is about to be replaced.
    virtual void pageWillDisappear(WizardViewController *wizard) { Q_UNUSED(wizard); }
    // Sent to the page on show before pageWillDisappear(), with the page about to appear.
    virtual void willTransitionTo(QWidget *nextPage, WizardViewController *wizard)
    {
        Q_UNUSED(nextPage);
        Q_UNUSED(wizard);
    }
    // Next was clicked on the last page; the page decides whether the wizard closes.
    virtual void finalButtonClicked(WizardViewController *wizard) { Q_UNUSED(wizard); }
    // The title line while the page is on show.
    virtual QString titleForPage(WizardViewController *wizard)
    {
        Q_UNUSED(wizard);
        return {};
    }
};

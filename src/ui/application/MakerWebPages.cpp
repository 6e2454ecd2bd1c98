/*
 * Maps each maker page to a user-defaults key and reads the page's address from that setting.
 * Commands are enabled or disabled by whether the address is set. The page opens in the desktop
 * browser, and when that fails an alert shows the address instead.
 */
#include "ui/application/MakerWebPages.h"

#include "platform/UserDefaults.h"
#include "project/AlertPresenter.h"

#include <QAbstractButton>
#include <QAction>
#include <QDesktopServices>

QString MakerWebPages::settingKey(Page page)
{
    switch (page) {
    case Page::UserGuide:
        return QStringLiteral("userGuideURL");
    case Page::Feedback:
        return QStringLiteral("feedbackURL");
    case Page::Website:
        return QStringLiteral("makerWebsiteURL");
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

QUrl MakerWebPages::url(Page page)
{
    // Whitespace around the stored text is trimmed, so a setting holding only spaces counts as
    // unset.
    return QUrl(UserDefaults::standardUserDefaults().stringForKey(settingKey(page)).trimmed());
}

QString MakerWebPages::unsetToolTip(Page page)
{
    if (!url(page).isEmpty())
        return {};
    return tr("Set the \"%1\" setting to the page's address to use this command.").arg(settingKey(page));
}

void MakerWebPages::configure(QAction *command, Page page)
{
    const QString tip = unsetToolTip(page);
    // The empty tip doubles as the enabled flag, so the enabled state and the tooltip always
    // agree.
    command->setEnabled(tip.isEmpty());
    command->setToolTip(tip);
}

void MakerWebPages::configure(QAbstractButton *command, Page page)
{
    const QString tip = unsetToolTip(page);
    command->setEnabled(tip.isEmpty());
    command->setToolTip(tip);
}

void MakerWebPages::open(Page page, AlertPresenter &alertPresenter)
{
    const QUrl address = url(page);
    // When no browser could be launched, the alert shows the address so it can be opened by hand.
    if (QDesktopServices::openUrl(address))
        return;
    alertPresenter.runModal({ tr("No web browser could be started."),
        tr("Please open %1 in a web browser.").arg(address.toDisplayString()), { tr("OK") }, {} });
}

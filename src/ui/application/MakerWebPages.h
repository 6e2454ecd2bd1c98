#pragma once

#include <QCoreApplication>
#include <QString>
#include <QUrl>

class AlertPresenter;
class QAbstractButton;
class QAction;

// The maker's pages the application opens in the browser. Each address is a setting
// with a registered default: the user guide that ships beside the application, and no
// feedback page or web site, whose commands stay disabled until their setting is set.
class MakerWebPages
{
    Q_DECLARE_TR_FUNCTIONS(MakerWebPages)

public:
    enum class Page { UserGuide, Feedback, Website };

    static QString settingKey(Page page);
    // The setting's address; empty while the setting is.
    static QUrl url(Page page);
    // Enabled while the page has an address; otherwise the tooltip names its setting.
    static void configure(QAction *command, Page page);
    static void configure(QAbstractButton *command, Page page);
    // Opens the page in the browser; when none can be started, an alert gives the address.
    static void open(Page page, AlertPresenter &alertPresenter);

private:
    // Empty when the page has an address.
    static QString unsetToolTip(Page page);
};

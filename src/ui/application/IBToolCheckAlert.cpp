/*
 * Builds the alert shown when the interface-file tool fails to work. It has a fixed message, an
 * explanation that names the tool and gives advice for the platform, three buttons, and a check
 * box for turning the question off when the caller asks for one.
 */
#include "ui/application/IBToolCheckAlert.h"

#include <QCoreApplication>

Alert IBToolCheckAlert::alert(bool withSuppressionButton, const QString &toolPath)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("IBToolCheckAlert", text); };
    Alert alert;
    alert.messageText = tr("Please configure your Xcode commandline tools for xib translation to work properly");
    // The tool the settings name, and advice that fits where the application runs.
#ifdef Q_OS_MACOS
    const QString advice = tr("Please make sure your Xcode is configured using e.g. \"sudo /usr/bin/xcode-select  "
                              "-switch /Applications/Xcode.app/Contents/Developer\" .");
#else
    const QString advice = tr("Please choose the ibtool that came with this application in the preferences, or "
                              "leave its path empty to use it.");
#endif
    // An empty path shows the bare name ibtool; %2 takes the platform advice chosen above.
    alert.informativeText = tr("For translating XIBs the tool \"%1\" is essential, but it does not work. %2\nUntil "
                               "the problem is resolved XIB translation will be disabled.")
                                .arg(toolPath.isEmpty() ? QStringLiteral("ibtool") : toolPath, advice);
    // The order matters: a caller casts runModal's buttonIndex to IBToolCheckAlert::Answer, so
    // index 0 is continue, 1 is configure and 2 is check again.
    alert.buttonTitles = { tr("Continue without IB support"), tr("Configure IB"), tr("Check IB again") };
    if (withSuppressionButton)
        alert.suppressionButtonTitle = tr("Do not show this message again");
    return alert;
}

/*
 * Builds the alert about the Xcode command-line tools that XIB translation needs. It has three
 * buttons in a fixed order and, when asked, a checkbox to stop showing it again. Every text is
 * translated under the "IBToolCheckAlert" context.
 */
#include "ui/IBToolCheckAlert.h"

#include <QCoreApplication>

Alert IBToolCheckAlert::alert(bool withSuppressionButton)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("IBToolCheckAlert", text); };
    Alert alert;
    alert.messageText = tr("Please configure your Xcode commandline tools for xib translation to work properly");
    alert.informativeText = tr(
        "For translating XIBs the xcode commandline tool \"/usr/bin/ibtool\" is essential to work properly. Please "
        "make sure your Xcode is configured using e.g. \"sudo /usr/bin/xcode-select  -switch "
        "/Applications/Xcode.app/Contents/Developer\" .\nUntil the problem is resolved XIB translation will be "
        "disabled.");
    alert.buttonTitles = { tr("Continue without IB support"), tr("Configure IB"), tr("Check IB again") };
    if (withSuppressionButton)
        alert.suppressionButtonTitle = tr("Do not show this message again");
    return alert;
}

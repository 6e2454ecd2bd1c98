/*
 * Starts the application. It names the application and builds the delegate with a widget-based
 * alert presenter. Quitting is left to the delegate. It then opens the paths given on the command
 * line, or an untitled document when none ends up open.
 */
#include "app/DerevireduvuZurevaDocumentController.h"
#include "ui/application/DerevireduvuZurevaAppDelegate.h"
#include "ui/widgets/WidgetAlertPresenter.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DerevireduvuZureva"));
    QApplication::setOrganizationName(QStringLiteral("DerevireduvuZureva"));
    QApplication::setApplicationVersion(QStringLiteral(XR_SHORT_VERSION_STRING));

    WidgetAlertPresenter alertPresenter;
    DerevireduvuZurevaAppDelegate delegate(alertPresenter);
    // The delegate decides: between the windows (welcome, open panel, document) none may be shown.
    QApplication::setQuitOnLastWindowClosed(false);
    // Queued, so quit runs only after the code that asked for termination has returned to the
    // event loop.
    QObject::connect(&delegate, &DerevireduvuZurevaAppDelegate::terminationRequested, &application, &QApplication::quit,
        Qt::QueuedConnection);
    QObject::connect(
        &application, &QApplication::aboutToQuit, &delegate, &DerevireduvuZurevaAppDelegate::applicationWillTerminate);
    delegate.applicationDidFinishLaunching();

    // The first argument is the program itself; the rest are paths to open.
    const QStringList paths = QApplication::arguments().mid(1);
    delegate.openPaths(paths);
    if (delegate.documentController().documents().isEmpty())
        delegate.applicationOpenUntitledFile();
    return application.exec();
}

// startupbench PATH: starts the application on PATH as its main() does and prints,
// as JSON, the time from the process's start to the document window painted with the
// project loaded, and the loading sheet's paints and progress texts on the way.
#include "StartupBenchmark.h"

#include "app/DerevireduvuZurevaDocumentController.h"
#include "ui/application/DerevireduvuZurevaAppDelegate.h"
#include "ui/widgets/WidgetAlertPresenter.h"
#include "ui/window/DocumentWindowDisplay.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (QApplication::arguments().size() != 2) {
        std::fprintf(stderr, "usage: startupbench PATH\n");
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("DerevireduvuZureva"));
    QApplication::setOrganizationName(QStringLiteral("DerevireduvuZureva"));

    WidgetAlertPresenter alertPresenter;
    DerevireduvuZurevaAppDelegate delegate(alertPresenter);
    StartupBenchmark benchmark;
    QObject::connect(&delegate.documentDisplay(), &DocumentWindowDisplay::windowControllerMade, &benchmark,
        &StartupBenchmark::watch);
    delegate.applicationDidFinishLaunching();
    delegate.openPaths({ QApplication::arguments().at(1) });
    if (delegate.documentController().documents().isEmpty())
        return 1;
    return application.exec();
}

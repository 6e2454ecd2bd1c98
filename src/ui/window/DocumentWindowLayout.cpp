/*
 * Builds a document window's panes in dependency order: the table first, then the navigation that
 * needs it, then the file-change observer and the statistics that need the navigation. The log
 * pane goes to the controller through setLog, which also hands it to the import presenter, and the
 * window's actions get the table, navigation and log. Signals then run from the log, the
 * controller and the import presenter to the navigation and the table. The panes come back to the
 * caller, while the observer and the actions are not returned.
 */
#include "ui/window/DocumentWindowLayout.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "ui/frame/XRDocumentWindow.h"
#include "ui/languages/LanguagesListModel.h"
#include "ui/languages/StatisticsController.h"
#include "ui/log/LoggingController.h"
#include "ui/navigation/XRLocalizationNavigationFileChangedObservingController.h"
#include "ui/navigation/XRLocalizationNavigationOutlineViewController.h"
#include "ui/table/XRTokenLocalizationTableViewController.h"
#include "ui/window/DocumentWindowActions.h"
#include "ui/window/DocumentWindowController.h"
#include "ui/window/WidgetStringsImportPresenter.h"

DocumentWindowLayout::Panes DocumentWindowLayout::layOut(DocumentWindowController &controller)
{
    DerevireduvuZurevaDocument &document = controller.document();
    XRDocumentWindow *window = controller.window();
    auto *table = XRTokenLocalizationTableViewController::createInWindow(window, &document);
    auto *navigation = XRLocalizationNavigationOutlineViewController::createInWindow(window, &document, table);
    // Not kept in Panes; it gets the document, the navigation and the window.
    new XRLocalizationNavigationFileChangedObservingController(&document, navigation, window);
    LanguagesListModel *languages = LanguagesListModel::createInWindow(window, &document);
    StatisticsController *statistics = StatisticsController::createInWindow(window, &document, navigation);
    LoggingController *log = LoggingController::createInWindow(window, document.managedObjectContext());
    // From here on, failures that the document and its imports log go to the log pane.
    controller.setLog(log);
    new DocumentWindowActions(controller, table, navigation, log);

    QObject::connect(
        log, &LoggingController::tokenChosen, navigation, &XRLocalizationNavigationOutlineViewController::presentToken);
    QObject::connect(
        &controller, &DocumentWindowController::navigationInvalidated, navigation, [navigation](bool includeLastScan) {
            // The flag is set before the rebuild, so the new tree shows or leaves out "Last Scan"
            // as the controller asked.
            navigation->setIncludeLastScan(includeLastScan);
            navigation->refreshNavigation();
        });
    WidgetStringsImportPresenter &scanPresenter = controller.widgetStringsImportPresenter();
    QObject::connect(&scanPresenter, &WidgetStringsImportPresenter::lastImportedStringsChanged, navigation,
        &XRLocalizationNavigationOutlineViewController::setLastImportedStrings);
    // After an import, the table rebuilds its language columns.
    QObject::connect(&scanPresenter, &WidgetStringsImportPresenter::languageColumnsInvalidated, table,
        &XRTokenLocalizationController::rebuildLanguageColumns);
    return { table, navigation, log, languages, statistics };
}

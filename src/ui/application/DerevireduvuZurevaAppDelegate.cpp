/*
 * Drives the application: it holds the document controller, the global menu actions and the
 * welcome, About and Preferences windows, and decides when to quit. The constructor publishes a
 * shared pointer to itself, wires every command action to a slot, and watches document windows so
 * the welcome window returns once the last one closes. At launch, the ibtool check narrows or
 * widens the openable file types. The flags m_openPending and m_terminating keep an open panel, or
 * a deliberate quit, from triggering a welcome window or an early termination.
 */
#include "ui/application/DerevireduvuZurevaAppDelegate.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "app/DerevireduvuZurevaDocumentController.h"
#include "formats/XRIBToolTask.h"
#include "platform/CrashReporter.h"
#include "platform/Error.h"
#include "platform/UserDefaults.h"
#include "project/AlertPresenter.h"
#include "ui/application/AboutScreenWindowController.h"
#include "ui/application/IBToolCheckAlert.h"
#include "ui/application/MakerWebPages.h"
#include "ui/application/OpenPanel.h"
#include "ui/application/PreferencesWindowController.h"
#include "ui/application/WelcomeScreenWindowController.h"
#include "ui/frame/ApplicationActions.h"
#include "ui/widgets/WidgetAlertPresenter.h"
#include "ui/window/DocumentWindowController.h"
#include "ui/window/DocumentWindowDisplay.h"
#include "ui/window/DocumentWindowLayout.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

// The identifier is passed unchanged to the crash reporter at launch.
const QString DerevireduvuZurevaAppDelegate::CrashReporterIdentifier
    = QStringLiteral("7b2f7a1c4a2f66a6b5a2a0e6d4b17b04");

namespace {
// Set by the constructor, and cleared by the destructor only while it still points to that
// delegate.
DerevireduvuZurevaAppDelegate *sharedDelegate = nullptr;

// When this is on at launch, xib and storyboard files are allowed and the ibtool check runs.
const QString enableXIBSupportKey = QStringLiteral("enableXIBSupport");
const QString suppressIBToolCheckKey = QStringLiteral("suppressIBToolCheck");
// Removed whenever ibtool is found not to work.
const QString ibtoolPathKey = QStringLiteral("ibtoolPath");
const QString showWelcomeScreenKey = QStringLiteral("showWelcomeScreen");
} // namespace

DerevireduvuZurevaAppDelegate *DerevireduvuZurevaAppDelegate::derevireduvuZurevaAppDelegate()
{
    return sharedDelegate;
}

DerevireduvuZurevaAppDelegate::DerevireduvuZurevaAppDelegate(AlertPresenter &alertPresenter, QObject *parent)
    : QObject(parent),
      m_alertPresenter(alertPresenter),
      m_documentController(DerevireduvuZurevaDocumentController::sharedDocumentController()),
      m_allowedFileTypes(
          { QStringLiteral("strings"), QStringLiteral("xib"), QStringLiteral("storyboard"), QStringLiteral("xliff") }),
      m_applicationActions(new ApplicationActions(this)),
      m_documentDisplay(std::make_unique<DocumentWindowDisplay>(m_documentController, m_applicationActions))
{
    // From here on, derevireduvuZurevaAppDelegate() returns this object.
    sharedDelegate = this;
    // Registering defaults first gives every later boolForKey a defined value.
    UserDefaults::standardUserDefaults().registerDefaultPreferences();
    // The types start with all four; applicationDidFinishLaunching narrows them to match the
    // preference.
    m_documentController.setAllowedFileTypes(m_allowedFileTypes);
    connect(m_documentDisplay.get(), &DocumentWindowDisplay::windowControllerMade, this,
        [](DocumentWindowController *controller) { DocumentWindowLayout::layOut(*controller); });
    // As on start, the welcome window takes over from the last document.
    connect(m_documentDisplay.get(), &DocumentWindowDisplay::lastWindowClosed, this, [this] {
        // m_terminating is true while terminate closes all windows, so quitting does not bring up
        // the welcome window.
        if (!m_terminating)
            applicationShouldHandleReopen();
    });
    connectApplicationActions();
}

DerevireduvuZurevaAppDelegate::~DerevireduvuZurevaAppDelegate()
{
    // All documents are closed before the windows that might refer to them are deleted.
    applicationWillTerminate();
    delete m_welcomeScreenController;
    delete m_aboutScreenController;
    delete m_preferencesController;
    // A newer delegate that has replaced the pointer is left in place.
    if (sharedDelegate == this)
        sharedDelegate = nullptr;
}

void DerevireduvuZurevaAppDelegate::connectApplicationActions()
{
    const auto connectCommand = [this](ApplicationCommand command, void (DerevireduvuZurevaAppDelegate::*slot)()) {
        // Each command's action triggers one member slot of this delegate.
        connect(m_applicationActions->action(command), &QAction::triggered, this, slot);
    };
    connectCommand(ApplicationCommand::NewDocument, &DerevireduvuZurevaAppDelegate::newDocument);
    connectCommand(ApplicationCommand::OpenDocument, &DerevireduvuZurevaAppDelegate::openDocument);
    connectCommand(ApplicationCommand::ShowWelcomeScreen, &DerevireduvuZurevaAppDelegate::showWelcomeScreen);
    connectCommand(ApplicationCommand::ShowAboutScreen, &DerevireduvuZurevaAppDelegate::showAboutScreen);
    connectCommand(ApplicationCommand::ShowPreferences, &DerevireduvuZurevaAppDelegate::showPreferences);
    connectCommand(ApplicationCommand::ShowHelp, &DerevireduvuZurevaAppDelegate::showHelpPDF);
    connectCommand(ApplicationCommand::ShowFeedbackDialog, &DerevireduvuZurevaAppDelegate::showFeedbackDialog);
    MakerWebPages::configure(
        m_applicationActions->action(ApplicationCommand::ShowHelp), MakerWebPages::Page::UserGuide);
    MakerWebPages::configure(
        m_applicationActions->action(ApplicationCommand::ShowFeedbackDialog), MakerWebPages::Page::Feedback);
    connectCommand(ApplicationCommand::Quit, &DerevireduvuZurevaAppDelegate::terminate);
    // The provider is called each time, so the menu shows only recent paths that still exist.
    m_applicationActions->setRecentDocumentsProvider([this] { return recentDocumentPaths(); });
    connect(m_applicationActions, &ApplicationActions::recentDocumentChosen, this,
        [this](const QString &path) { openDocumentWithURL(QUrl::fromLocalFile(path)); });
}

// Builds the allowed file types from the preference, then starts the crash reporter.
void DerevireduvuZurevaAppDelegate::applicationDidFinishLaunching()
{
    // The outside feedback framework's tracking report and issue reporter have no
    // stand-in: nothing goes over the network at start-up.
    if (UserDefaults::standardUserDefaults().boolForKey(enableXIBSupportKey)) {
        // The types widen first, so a suppressed check leaves xib and storyboard allowed without
        // testing ibtool.
        updateAllowedFileTypesWithIBToolWorking(true);
        checkIBToolInstallation();
    } else {
        updateAllowedFileTypesWithIBToolWorking(false);
    }
    CrashReporter &crashReporter = CrashReporter::sharedCrashReporter();
    // The reporter is configured with the identifier before it is started.
    crashReporter.configureWithIdentifier(CrashReporterIdentifier);
    crashReporter.startManager();
}

void DerevireduvuZurevaAppDelegate::applicationOpenUntitledFile()
{
#ifdef Q_OS_MACOS
    const bool menuBarWithoutWindows = true;
#else
    const bool menuBarWithoutWindows = false;
#endif
    // Where menus live in windows, an application without one could not be used.
    if (UserDefaults::standardUserDefaults().boolForKey(showWelcomeScreenKey) || !menuBarWithoutWindows)
        showWelcomeScreen();
}

void DerevireduvuZurevaAppDelegate::applicationShouldHandleReopen()
{
    // Any open document suppresses the welcome window.
    if (m_documentController.documents().isEmpty())
        showWelcomeScreen();
}

void DerevireduvuZurevaAppDelegate::applicationWillTerminate()
{
    m_documentController.closeAllDocuments();
}

void DerevireduvuZurevaAppDelegate::terminate()
{
    m_terminating = true;
    // A window may refuse to close, for example with unsaved changes, and then its document stays
    // open.
    QApplication::closeAllWindows();
    m_terminating = false;
    // Termination is requested only when every document is closed.
    if (m_documentController.documents().isEmpty())
        emit terminationRequested();
}

void DerevireduvuZurevaAppDelegate::terminateWhenNothingIsShown()
{
    const bool welcomeShown = m_welcomeScreenController && m_welcomeScreenController->isVisible();
    // The open panel, the welcome window or any document keeps the application running.
    if (!m_openPending && !welcomeShown && m_documentController.documents().isEmpty())
        emit terminationRequested();
}

void DerevireduvuZurevaAppDelegate::updateAllowedFileTypesWithIBToolWorking(bool working)
{
    // strings and xliff are always allowed; xib and storyboard only while ibtool works.
    QSet<QString> types { QStringLiteral("strings"), QStringLiteral("xliff") };
    if (working)
        types.unite({ QStringLiteral("storyboard"), QStringLiteral("xib") });
    else
        UserDefaults::standardUserDefaults().removeObjectForKey(ibtoolPathKey);
    // The delegate's copy and the document controller's list are set together, so they stay in
    // step.
    m_allowedFileTypes = types;
    m_documentController.setAllowedFileTypes(types);
}

void DerevireduvuZurevaAppDelegate::checkIBToolInstallation()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (defaults.boolForKey(suppressIBToolCheckKey))
        return;
    // The loop repeats only on the CheckIBAgain answer; every other path returns.
    for (;;) {
        // Before a failed check removes it.
        const QString toolPath = defaults.stringForKey(ibtoolPathKey);
        // A task can be made only from a usable tool path; nullptr means the check failed.
        const bool working = XRIBToolTask::taskWithIBToolPath(toolPath) != nullptr;
        updateAllowedFileTypesWithIBToolWorking(working);
        if (working)
            return;
        const AlertPresenter::Response response = m_alertPresenter.runModal(IBToolCheckAlert::alert(true, toolPath));
        // The suppression box is saved whatever button was chosen, so later launches skip the
        // check.
        if (response.suppressionChecked)
            defaults.setObject(true, suppressIBToolCheckKey);
        switch (IBToolCheckAlert::Answer(response.buttonIndex)) {
        case IBToolCheckAlert::Answer::ConfigureIB:
            showPreferences();
            return;
        case IBToolCheckAlert::Answer::CheckIBAgain:
            continue;
        case IBToolCheckAlert::Answer::ContinueWithoutIBSupport:
            break;
        }
        updateAllowedFileTypesWithIBToolWorking(false);
        // Turning the preference off keeps later launches from running the check at all.
        defaults.setObject(false, enableXIBSupportKey);
        return;
    }
}

void DerevireduvuZurevaAppDelegate::newDocument()
{
    // New documents are started from the welcome window.
    showWelcomeScreen();
}

void DerevireduvuZurevaAppDelegate::showWelcomeScreen()
{
    // The window is made once and reused; only this first call connects its closed signal.
    if (!m_welcomeScreenController) {
        m_welcomeScreenController = new WelcomeScreenWindowController(*this);
        // Once the window is gone from the screen, and after anything it started.
        connect(m_welcomeScreenController, &WelcomeScreenWindowController::closed, this,
            [this] { QTimer::singleShot(0, this, &DerevireduvuZurevaAppDelegate::terminateWhenNothingIsShown); });
    }
    m_welcomeScreenController->showWindowWithRecentData();
}

void DerevireduvuZurevaAppDelegate::showAboutScreen()
{
    // The window is made once, without a parent, and kept until the destructor deletes it.
    if (!m_aboutScreenController)
        m_aboutScreenController = new AboutScreenWindowController(m_alertPresenter);
    m_aboutScreenController->show();
    m_aboutScreenController->raise();
}

void DerevireduvuZurevaAppDelegate::showPreferences()
{
    if (!m_preferencesController)
        m_preferencesController = new PreferencesWindowController(*this, m_alertPresenter);
    m_preferencesController->show();
    m_preferencesController->raise();
    m_preferencesController->activateWindow();
}

void DerevireduvuZurevaAppDelegate::showHelpPDF()
{
    MakerWebPages::open(MakerWebPages::Page::UserGuide, m_alertPresenter);
}

void DerevireduvuZurevaAppDelegate::showFeedbackDialog()
{
    MakerWebPages::open(MakerWebPages::Page::Feedback, m_alertPresenter);
}

void DerevireduvuZurevaAppDelegate::openDocument()
{
    // While the panel is up, closing the welcome window must not quit the application.
    m_openPending = true;
    const QStringList recent = recentDocumentPaths();
    // The panel starts in the folder of the most recent existing document, or in the home folder.
    const QString path = OpenPanel::chooseDocument(
        nullptr, recent.isEmpty() ? QDir::homePath() : QFileInfo(recent.constFirst()).path());
    if (path.isEmpty()) {
        m_openPending = false;
        // When cancelling leaves no document open, the welcome window comes back.
        applicationShouldHandleReopen();
        return;
    }
    // Once the panel is gone.
    QTimer::singleShot(0, this, [this, path] {
        openDocumentWithURL(QUrl::fromLocalFile(path));
        m_openPending = false;
        // If the open failed, no document exists and the welcome window comes back.
        applicationShouldHandleReopen();
    });
}

DerevireduvuZurevaDocument *DerevireduvuZurevaAppDelegate::openDocumentWithURL(const QUrl &url)
{
    DerevireduvuZurevaDocument *opened = nullptr;
    // The result is the document the completion handler set before this call returned, or nullptr
    // if none was set.
    m_documentController.openDocumentWithContentsOfURL(
        url, true, [this, &opened](DerevireduvuZurevaDocument *document, bool, const Error &error) {
            opened = document;
            // No error: the user cancelled the load.
            if (!document && !error.isNull())
                m_alertPresenter.runModal(WidgetAlertPresenter::alertWithError(error));
        });
    return opened;
}

void DerevireduvuZurevaAppDelegate::openPaths(const QStringList &paths)
{
    for (const QString &path : paths)
        openDocumentWithURL(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

QStringList DerevireduvuZurevaAppDelegate::recentDocumentPaths() const
{
    QStringList paths;
    for (const QUrl &url : m_documentController.recentDocumentURLs()) {
        // Recent entries whose files no longer exist are skipped.
        if (QFileInfo::exists(url.toLocalFile()))
            paths.append(url.toLocalFile());
    }
    return paths;
}

QList<QUrl> DerevireduvuZurevaAppDelegate::recentDocumentURLs() const
{
    // Unlike recentDocumentPaths, this list keeps entries whose files no longer exist.
    return m_documentController.recentDocumentURLs();
}

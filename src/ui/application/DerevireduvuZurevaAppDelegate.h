#pragma once

#include "ui/application/PreferencesWindowDelegate.h"
#include "ui/application/WelcomeScreenDelegate.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <memory>

class AboutScreenWindowController;
class AlertPresenter;
class ApplicationActions;
class DerevireduvuZurevaDocument;
class DerevireduvuZurevaDocumentController;
class DocumentWindowDisplay;
class PreferencesWindowController;
class WelcomeScreenWindowController;

// The application: registers the default settings, decides which resource types the
// scanners accept (interface files only with a working ibtool), opens documents from
// the Open command, the command line, the recent list and the welcome window, and
// owns the welcome, About and preferences windows.
class DerevireduvuZurevaAppDelegate : public QObject, public WelcomeScreenDelegate, public PreferencesWindowDelegate
{
    Q_OBJECT

public:
    static const QString CrashReporterIdentifier;

    // The one delegate of the running application (nullptr before it is made).
    static DerevireduvuZurevaAppDelegate *derevireduvuZurevaAppDelegate();

    // Questions go through the presenter: message boxes in the application, a script in tests.
    DerevireduvuZurevaAppDelegate(AlertPresenter &alertPresenter, QObject *parent = nullptr);
    ~DerevireduvuZurevaAppDelegate() override;

    void applicationDidFinishLaunching();
    // At start without a document: the welcome window, when the user wants it (always
    // where the menus live in windows).
    void applicationOpenUntitledFile();
    // The welcome window when no document is open.
    void applicationShouldHandleReopen();
    // Closes the open documents.
    void applicationWillTerminate();
    // The Quit command: closes every window (a document with unsaved edits may refuse),
    // then asks to end when no document is left.
    void terminate();

    const QSet<QString> &allowedFileTypes() const { return m_allowedFileTypes; }
    void updateAllowedFileTypesWithIBToolWorking(bool working) override;
    // Asks about a tool that does not work, unless the user turned the question off.
    void checkIBToolInstallation();

    void newDocument();
    void showWelcomeScreen();
    void showAboutScreen();
    void showPreferences();
    void showHelpPDF();
    void showFeedbackDialog();

    // The Open command: the open panel, then the chosen document on the next pass of
    // the event loop; cancelled or failed with no document open, the welcome window
    // comes back.
    void openDocument() override;
    // Opens and shows the document; a failure is reported in an alert. The document or nullptr.
    DerevireduvuZurevaDocument *openDocumentWithURL(const QUrl &url) override;
    // Paths given on the command line or dropped on the application.
    void openPaths(const QStringList &paths);
    // The recent documents that still exist, most recent first.
    QStringList recentDocumentPaths() const;
    QList<QUrl> recentDocumentURLs() const override;

    ApplicationActions &applicationActions() const { return *m_applicationActions; }
    DocumentWindowDisplay &documentDisplay() const { return *m_documentDisplay; }
    DerevireduvuZurevaDocumentController &documentController() const { return m_documentController; }
    WelcomeScreenWindowController *welcomeScreenController() const { return m_welcomeScreenController; }
    PreferencesWindowController *preferencesController() const { return m_preferencesController; }
    AboutScreenWindowController *aboutScreenController() const { return m_aboutScreenController; }
    AlertPresenter &alertPresenter() const override { return m_alertPresenter; }

signals:
    // Nothing is left to show: no document, no welcome window, no document on its way
    // (main() ends the application).
    void terminationRequested();

private:
    void connectApplicationActions();
    // After the welcome window closed: ends the application unless something is shown.
    void terminateWhenNothingIsShown();

    AlertPresenter &m_alertPresenter;
    DerevireduvuZurevaDocumentController &m_documentController;
    QSet<QString> m_allowedFileTypes;
    ApplicationActions *m_applicationActions;
    std::unique_ptr<DocumentWindowDisplay> m_documentDisplay;
    // Made on first use, kept until the application ends.
    WelcomeScreenWindowController *m_welcomeScreenController = nullptr;
    AboutScreenWindowController *m_aboutScreenController = nullptr;
    PreferencesWindowController *m_preferencesController = nullptr;
    // While the open panel runs and its choice waits to be opened.
    bool m_openPending = false;
    bool m_terminating = false;
};

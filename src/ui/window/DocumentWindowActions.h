#pragma once

#include "ui/frame/DocumentCommand.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class DerevireduvuZurevaDocument;
class DocumentWindowController;
class Error;
class File;
class LoggingController;
class TranslationWizardController;
class WidgetStringsImportPresenter;
class XRDocumentWindow;
class XRLocalizationController;
class XRXIBEditCycle;
class XRLocalizationNavigationOutlineViewController;
class XRTokenLocalizationTableViewController;

// Runs the document window's commands: each forwards to the document, its localization
// controller, the token table or the navigation tree, and logs what fails. Keeps the
// commands enabled as the document, the focus, the selection and the cell cursor allow.
class DocumentWindowActions : public QObject
{
    Q_OBJECT

public:
    DocumentWindowActions(DocumentWindowController &windowController, XRTokenLocalizationTableViewController *table,
        XRLocalizationNavigationOutlineViewController *navigation, LoggingController *log);
    ~DocumentWindowActions() override;

    // Each file through the controller's import; failures go to the log.
    void importTranslationFiles(const QStringList &paths);
    void validateProject();
    // The language the translation assistant starts with: the one under the cell cursor,
    // else none, and the assistant takes the first translation the table shows.
    QString translationTargetLanguageName() const;

public slots:
    void updateCommandStates();

private:
    void connectCommands();
    void connectCommand(DocumentCommand command, void (DocumentWindowActions::*slot)());
    void connectStateUpdates();
    bool isTableCommandAvailable() const;
    bool isCursorCellEditable() const;
    File *selectedFile() const;
    XRLocalizationController &localizationController() const;

    void saveDocument();
    void saveCurrentFile();
    void parseFile(File *file);
    void writeFile(File *file);
    void startImport();
    void startExport();
    void showTranslationWizard();
    void scanProjectForMissingTranslations();
    void showInFileManager();
    void removeSelectedTokens();
    void editXIB();
    void synchronizeXIB();
    XRXIBEditCycle &xibEditCycle();

    // Gone once the document closes, while its window waits to be deleted.
    QPointer<DerevireduvuZurevaDocument> m_document;
    XRDocumentWindow *m_window;
    // The window's HUD messages.
    WidgetStringsImportPresenter &m_importPresenter;
    XRTokenLocalizationTableViewController *m_table;
    XRLocalizationNavigationOutlineViewController *m_navigation;
    LoggingController *m_log;
    QPointer<TranslationWizardController> m_translationWizard;
    std::unique_ptr<XRXIBEditCycle> m_xibEditCycle;
};

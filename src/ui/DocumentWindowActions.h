#pragma once

#include "ui/DocumentCommand.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class DerevireduvuZurevaDocument;
class DocumentWindowController;
class Error;
class File;
class Language;
class Token;
class TranslationWizardController;
class XRDocumentWindow;
class XRLocalizationController;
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
        XRLocalizationNavigationOutlineViewController *navigation);

    // Each file through the controller's import; failures go to the log.
    void importTranslationFiles(const QStringList &paths);
    void validateProject();
    // Selects the token's file in the navigation, the token in the table, and focuses the table.
    void presentToken(Token *token);
    // The language the translation assistant starts with: the one under the cell cursor,
    // else the last language whose cell in the cursor row is empty.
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
    void logError(const Error &error);
    void logParsingErrors(const Error &error);
    XRLocalizationController &localizationController() const;

    void saveDocument();
    void saveCurrentFile();
    void parseFile();
    void writeFile();
    void startImport();
    void startExport();
    void showTranslationWizard();
    void scanProjectForMissingTranslations();
    void showInFileManager();
    void removeSelectedTokens();

    DocumentWindowController &m_windowController;
    // Gone once the document closes, while its window waits to be deleted.
    QPointer<DerevireduvuZurevaDocument> m_document;
    XRDocumentWindow *m_window;
    XRTokenLocalizationTableViewController *m_table;
    XRLocalizationNavigationOutlineViewController *m_navigation;
    QPointer<TranslationWizardController> m_translationWizard;
};

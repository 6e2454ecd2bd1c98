/*
 * Ties the window's command actions to document operations and keeps their enabled states current.
 * The constructor first connects each action's trigger. It then connects every signal that can
 * change availability (focus, undo stack, navigation selection, table selection and cursor column)
 * to updateCommandStates, and runs that once. Most commands act on the file selected in the
 * navigation outline or on the table's cursor, and their errors go to the logging controller.
 * Commands for particular document kinds check the document with qobject_cast and do nothing for
 * other kinds.
 */
#include "ui/window/DocumentWindowActions.h"

#include "formats/FileKindTable.h"

#include "app/DerevireduvuZurevaTranslationDocument.h"
#include "app/DerevireduvuZurevaXcodeProjectDocument.h"
#include "model/File.h"
#include "model/Language.h"
#include "platform/Error.h"
#include "platform/ManagedObjectContext.h"
#include "platform/UndoStack.h"
#include "project/XRLocalizationController.h"
#include "project/XRXIBEditCycle.h"
#include "ui/frame/XRDocumentWindow.h"
#include "ui/log/LoggingController.h"
#include "ui/navigation/XRLocalizationNavigationOutlineViewController.h"
#include "ui/navigation/XRNavigationOutlineView.h"
#include "ui/table/FilteredTokenArrayController.h"
#include "ui/table/XRLocalizationTableView.h"
#include "ui/table/XRTokenLocalizationTableViewController.h"
#include "ui/table/XRTokenLocalizationTableViewDataSource.h"
#include "ui/widgets/FileRevealer.h"
#include "ui/window/DocumentWindowController.h"
#include "ui/window/WidgetStringsImportPresenter.h"
#include "ui/wizard/ExportViewController.h"
#include "ui/wizard/TranslationWizardController.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QUrl>

// Parented to the window, so it is deleted together with the window.
DocumentWindowActions::DocumentWindowActions(DocumentWindowController &windowController,
    XRTokenLocalizationTableViewController *table, XRLocalizationNavigationOutlineViewController *navigation,
    LoggingController *log)
    : QObject(windowController.window()),
      m_document(&windowController.document()),
      m_window(windowController.window()),
      m_importPresenter(windowController.widgetStringsImportPresenter()),
      m_table(table),
      m_navigation(navigation),
      m_log(log)
{
    connectCommands();
    connectStateUpdates();
    // Run once here because no tracked signal has fired yet.
    updateCommandStates();
}

DocumentWindowActions::~DocumentWindowActions() = default;

void DocumentWindowActions::connectCommand(DocumentCommand command, void (DocumentWindowActions::*slot)())
{
    // For actions whose slot takes no argument. Commands that need arguments are connected
    // separately.
    connect(m_window->action(command), &QAction::triggered, this, slot);
}

void DocumentWindowActions::connectCommands()
{
    connectCommand(DocumentCommand::SaveDocument, &DocumentWindowActions::saveDocument);
    connectCommand(DocumentCommand::SaveCurrentFile, &DocumentWindowActions::saveCurrentFile);
    // Parse and Write from the menu or a shortcut act on the file selected at trigger time.
    connect(
        m_window->action(DocumentCommand::ParseFile), &QAction::triggered, this, [this] { parseFile(selectedFile()); });
    connect(
        m_window->action(DocumentCommand::WriteFile), &QAction::triggered, this, [this] { writeFile(selectedFile()); });
    // The tree's context menu acts on the clicked file and leaves the selection alone.
    if (auto *tree = qobject_cast<XRNavigationOutlineView *>(m_navigation->navigationOutlineView())) {
        connect(tree, &XRNavigationOutlineView::parseFileTriggered, this, &DocumentWindowActions::parseFile);
        connect(tree, &XRNavigationOutlineView::writeFileTriggered, this, &DocumentWindowActions::writeFile);
    }
    connectCommand(DocumentCommand::StartImport, &DocumentWindowActions::startImport);
    connectCommand(DocumentCommand::StartExport, &DocumentWindowActions::startExport);
    connectCommand(DocumentCommand::ValidateProject, &DocumentWindowActions::validateProject);
    connectCommand(DocumentCommand::ShowTranslationWizard, &DocumentWindowActions::showTranslationWizard);
    connectCommand(
        DocumentCommand::ScanProjectForMissingTranslations, &DocumentWindowActions::scanProjectForMissingTranslations);
    connectCommand(DocumentCommand::ShowInFinder, &DocumentWindowActions::showInFileManager);
    connectCommand(DocumentCommand::Delete, &DocumentWindowActions::removeSelectedTokens);
    connectCommand(DocumentCommand::EditXIB, &DocumentWindowActions::editXIB);
    connectCommand(DocumentCommand::SynchronizeXIB, &DocumentWindowActions::synchronizeXIB);
    // These commands go straight to the table controller without passing through this class.
    connect(m_window->action(DocumentCommand::AddToken), &QAction::triggered, m_table,
        &XRTokenLocalizationTableViewController::addToken);
    connect(m_window->action(DocumentCommand::Copy), &QAction::triggered, m_table,
        &XRTokenLocalizationTableViewController::copySelection);
    connect(m_window->action(DocumentCommand::Paste), &QAction::triggered, m_table,
        &XRTokenLocalizationTableViewController::pasteTextToSelectedCell);
    connect(m_window->action(DocumentCommand::JumpToNextWarning), &QAction::triggered, m_table,
        &XRTokenLocalizationTableViewController::jumpToNextWarning);
    connect(m_window->action(DocumentCommand::JumpToPreviousWarning), &QAction::triggered, m_table,
        &XRTokenLocalizationTableViewController::jumpToPreviousWarning);
}

void DocumentWindowActions::connectStateUpdates()
{
    // Focus matters because Copy, Paste and Delete require the table to have the focus.
    connect(qApp, &QApplication::focusChanged, this, &DocumentWindowActions::updateCommandStates);
    // Save follows the clean index too: changes outside the history move it alone.
    const UndoStack *undoStack = m_document->managedObjectContext()->undoStack();
    connect(undoStack, &UndoStack::indexChanged, this, &DocumentWindowActions::updateCommandStates);
    connect(undoStack, &UndoStack::cleanChanged, this, &DocumentWindowActions::updateCommandStates);
    connect(m_navigation, &XRLocalizationNavigationOutlineViewController::selectionChanged, this,
        &DocumentWindowActions::updateCommandStates);
    XRLocalizationTableView *tableView = m_table->localizationTableView();
    connect(tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &DocumentWindowActions::updateCommandStates);
    connect(
        tableView, &XRLocalizationTableView::cursorColumnChanged, this, &DocumentWindowActions::updateCommandStates);
}

void DocumentWindowActions::updateCommandStates()
{
    // If the document is gone, the actions keep their last state.
    if (!m_document)
        return;
    const auto enable
        = [this](DocumentCommand command, bool enabled) { m_window->action(command)->setEnabled(enabled); };
    const File *file = selectedFile();
    const bool fileSelected = file != nullptr;
    // Edit and Synchronize apply only to XIB and storyboard files.
    const bool interfaceFile = file && (file->fileType() == XRFileTypeXIB || file->fileType() == XRFileTypeStoryboard);
    const bool tableCommands = isTableCommandAvailable();
    // A cell counts as editable only where table commands are available at all.
    const bool editableCell = tableCommands && isCursorCellEditable();
    enable(DocumentCommand::SaveDocument, m_document->isDocumentEdited());
    enable(DocumentCommand::SaveCurrentFile, fileSelected);
    enable(DocumentCommand::ParseFile, fileSelected);
    enable(DocumentCommand::WriteFile, fileSelected);
    enable(DocumentCommand::ShowInFinder, fileSelected);
    enable(DocumentCommand::EditXIB, interfaceFile);
    enable(DocumentCommand::SynchronizeXIB, interfaceFile);
    enable(DocumentCommand::StartImport, true);
    enable(DocumentCommand::StartExport, true);
    enable(DocumentCommand::ValidateProject, true);
    enable(DocumentCommand::ShowTranslationWizard, true);
    // Offered only when the document is an Xcode project document.
    enable(DocumentCommand::ScanProjectForMissingTranslations,
        qobject_cast<DerevireduvuZurevaXcodeProjectDocument *>(m_document.data()) != nullptr);
    enable(DocumentCommand::Copy, tableCommands);
    enable(DocumentCommand::Delete, editableCell);
    enable(DocumentCommand::Paste, editableCell);
    enable(DocumentCommand::AddToken, true);
    enable(DocumentCommand::JumpToNextWarning, true);
    enable(DocumentCommand::JumpToPreviousWarning, true);
}

bool DocumentWindowActions::isTableCommandAvailable() const
{
    // The search field's own copy and paste run while it has the focus.
    const XRLocalizationTableView *tableView = m_table->localizationTableView();
    // The table must have the focus, have a selected row, and not have the last-scan entry
    // selected.
    return tableView->hasFocus() && tableView->selectedRow() >= 0 && !m_table->isLastScanSelected();
}

bool DocumentWindowActions::isCursorCellEditable() const
{
    const XRLocalizationTableView *tableView = m_table->localizationTableView();
    // If the cursor row or column is out of range, for example -1, the index is invalid and the
    // cell counts as not editable.
    const QModelIndex cell = tableView->model()->index(tableView->cursorRow(), tableView->cursorColumn());
    return cell.isValid() && (cell.flags() & Qt::ItemIsEditable);
}

XRLocalizationController &DocumentWindowActions::localizationController() const
{
    return m_document->localizationController();
}

File *DocumentWindowActions::selectedFile() const
{
    return m_navigation->selectedFile();
}

void DocumentWindowActions::saveDocument()
{
    m_document->saveDocument();
    // Refreshed at once, so that Save is disabled as soon as the document is no longer edited.
    updateCommandStates();
}

void DocumentWindowActions::saveCurrentFile()
{
    // A translation document has its own save. Other documents write the selected file.
    if (auto *translationDocument = qobject_cast<DerevireduvuZurevaTranslationDocument *>(m_document.data())) {
        translationDocument->saveCurrentFile();
        return;
    }
    writeFile(selectedFile());
}

void DocumentWindowActions::parseFile(File *file)
{
    // The road of a reload after another program's change: no undo step, no edit.
    if (file)
        m_document->reloadFile(file);
}

void DocumentWindowActions::writeFile(File *file)
{
    Error error;
    // A null file does nothing; a failed write is logged.
    if (file && !localizationController().writeFile(file, &error))
        m_log->logError(error);
}

void DocumentWindowActions::startImport()
{
    // The dialog is window-modal and opened with open(), so it returns at once and reports through
    // filesSelected; it deletes itself on close.
    auto *dialog = new QFileDialog(m_window, tr("Select Translation File"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    QStringList patterns;
    // Only importable kinds are listed. For extensions "a" and "b" the filter reads "Translation
    // files (*.a *.b)".
    for (const FileKind &kind : FileKindTable::kinds()) {
        if (kind.importable)
            patterns.append(QStringLiteral("*.") + kind.extension);
    }
    dialog->setNameFilter(tr("Translation files (%1)").arg(patterns.join(u' ')));
    dialog->setLabelText(QFileDialog::Accept, tr("Select"));
    connect(dialog, &QFileDialog::filesSelected, this, &DocumentWindowActions::importTranslationFiles);
    dialog->open();
}

void DocumentWindowActions::importTranslationFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        Error error;
        QList<Error> notices;
        // Each file is imported on its own, so one failure does not stop the others. A failure
        // with a null error logs nothing, while notices are logged whether or not the import
        // succeeded.
        if (!m_document->edits().importTranslationFile(path, &error, &notices) && !error.isNull())
            m_log->logError(error);
        for (const Error &notice : notices)
            m_log->logError(notice);
    }
    m_window->update();
}

void DocumentWindowActions::startExport()
{
    ExportViewController::beginExportSheet(m_document.data(), selectedFile(), m_window);
}

void DocumentWindowActions::validateProject()
{
    // The log starts empty so that it shows only this run's result.
    m_log->clearLog();
    Error error;
    const bool valid = localizationController().validateProject(&error);
    if (valid) {
        m_log->clearLog();
        m_log->displaySuccessfulValidation();
    } else {
        m_log->logError(error);
    }
    // A HUD message reports the outcome either way, with the check image on success and the error
    // image on failure.
    m_importPresenter.showHUDMessage(valid ? tr("Validation successful") : tr("Validation failed"),
        valid ? XRLocalizationController::CheckMessageImage : XRLocalizationController::ErrorMessageImage);
    // Asks the table's array controller to rearrange its rows after validation.
    m_table->tokenArrayController()->rearrangeObjects();
}

QString DocumentWindowActions::translationTargetLanguageName() const
{
    const XRLocalizationTableView *tableView = m_table->localizationTableView();
    // The column identifier comes from the header through the data source's custom role.
    const QString target = tableView->model()
                               ->headerData(tableView->cursorColumn(), Qt::Horizontal,
                                   XRTokenLocalizationTableViewDataSource::ColumnIdentifierRole)
                               .toString();
    // On the key or comment column the assistant starts on the first translation.
    return XRTokenLocalizationTableViewDataSource::isFixedColumnIdentifier(target) ? QString() : target;
}

void DocumentWindowActions::showTranslationWizard()
{
    // If the table has no arranged keys, a HUD message is shown and no wizard opens.
    if (m_table->tokenArrayController()->arrangedObjects().isEmpty()) {
        m_importPresenter.showHUDMessage(tr("There are no keys to translate."), QString());
        return;
    }
    // The wizard is created once and reused, so filterLocalizationTable is connected to sheetEnded
    // only once.
    if (!m_translationWizard) {
        m_translationWizard = new TranslationWizardController(m_window);
        connect(m_translationWizard, &TranslationWizardController::sheetEnded, m_table,
            &XRTokenLocalizationTableViewController::filterLocalizationTable);
    }
    // The wizard receives the keys in their arranged order, the selected row as the starting
    // point, and the cursor column's language, which is empty on a fixed column.
    m_translationWizard->beginSheet(m_document.data(), m_table->tokenArrayController()->arrangedObjects(),
        m_table->localizationTableView()->selectedRow(), translationTargetLanguageName(), m_window);
}

void DocumentWindowActions::scanProjectForMissingTranslations()
{
    if (auto *xcodeDocument = qobject_cast<DerevireduvuZurevaXcodeProjectDocument *>(m_document.data()))
        xcodeDocument->scanProjectForMissingTranslations();
}

void DocumentWindowActions::showInFileManager()
{
    // Reveals the file's path for its first language. A file with no languages does nothing.
    if (const File *file = selectedFile(); file && !file->languages().isEmpty())
        FileRevealer::revealFile(file->absolutePathForLanguage(file->languages().constFirst()));
}

void DocumentWindowActions::removeSelectedTokens()
{
    m_table->removeSelectedTokens();
}

XRXIBEditCycle &DocumentWindowActions::xibEditCycle()
{
    // Created on the first XIB command. The callback opens a path as a local file URL with the
    // desktop's default application and returns whether that worked.
    if (!m_xibEditCycle) {
        m_xibEditCycle = std::make_unique<XRXIBEditCycle>(localizationController(), *m_document, *m_log,
            [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    }
    return *m_xibEditCycle;
}

void DocumentWindowActions::editXIB()
{
    File *file = selectedFile();
    // If there is no file, or no source language is found for it, nothing is done and nothing is
    // logged.
    Language *mainLanguage
        = file ? XRXIBEditCycle::sourceLanguageOfFile(file, m_document->managedObjectContext()) : nullptr;
    Error error;
    if (mainLanguage && !xibEditCycle().editXIBWithFile(file, mainLanguage, &error))
        m_log->logError(error);
}

void DocumentWindowActions::synchronizeXIB()
{
    File *file = selectedFile();
    Language *mainLanguage
        = file ? XRXIBEditCycle::sourceLanguageOfFile(file, m_document->managedObjectContext()) : nullptr;
    Error error;
    // Same guard as editXIB: without a source language nothing is synchronized.
    if (mainLanguage && !xibEditCycle().synchronizeXIBWithFile(file, mainLanguage, &error))
        m_log->logError(error);
}

#include "ui/window/DocumentWindowController.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "app/HeadlessDocumentLog.h"
#include "platform/ManagedObjectContext.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoStack.h"
#include "ui/frame/XRDocumentWindow.h"
#include "ui/navigation/XRNavigationOutlineView.h"
#include "ui/widgets/PlainTextFormat.h"
#include "ui/widgets/WidgetAlertPresenter.h"
#include "ui/window/LoadingSheet.h"
#include "ui/window/WidgetStringsImportPresenter.h"

#include <QCloseEvent>
#include <QMessageBox>

#include <algorithm>

DocumentWindowController::DocumentWindowController(
    DerevireduvuZurevaDocument &document, ApplicationActions *applicationActions)
    : m_document(document),
      m_window(new XRDocumentWindow(applicationActions)),
      m_loadingSheet(new LoadingSheet(m_window)),
      m_keptLog(std::make_unique<HeadlessDocumentLog>(document.managedObjectContext())),
      m_log(m_keptLog.get()),
      m_alertPresenter(std::make_unique<WidgetAlertPresenter>(m_window)),
      m_importPresenter(std::make_unique<WidgetStringsImportPresenter>(m_window, m_loadingSheet, m_log))
{
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->installEventFilter(this);
    UndoStack *undoStack = document.managedObjectContext()->undoStack();
    m_window->bindUndoStack(undoStack);
    // The document counts its changes from the same stack.
    connect(undoStack, &UndoStack::indexChanged, this, &DocumentWindowController::updateWindowTitle);
    connect(undoStack, &UndoStack::cleanChanged, this, &DocumentWindowController::updateWindowTitle);
    connect(m_loadingSheet, &LoadingSheet::cancelRequested, this, [this] { m_document.cancelLoading(); });
    m_document.setWindow(this);
    m_document.setAlertPresenter(m_alertPresenter.get());
    // A Save chosen while a question about a changed file is up goes on after its answer.
    m_alertPresenter->setSheetActions({ m_window->action(DocumentCommand::SaveDocument) });
    updateWindowTitle();
}

DocumentWindowController::~DocumentWindowController()
{
    detach();
    delete m_window;
}

void DocumentWindowController::detach()
{
    if (m_detached)
        return;
    m_detached = true;
    m_document.setWindow(nullptr);
    m_document.setAlertPresenter(nullptr);
    m_window->removeEventFilter(this);
    m_window->hide();
}

void DocumentWindowController::setLog(DocumentLog *log)
{
    m_log = log ? log : m_keptLog.get();
    m_importPresenter->setLog(m_log);
}

StringsImportPresenter &DocumentWindowController::stringsImportPresenter()
{
    return *m_importPresenter;
}

void DocumentWindowController::showLoadingSheet(const QString &text)
{
    m_loadingSheet->showWithText(text);
}

void DocumentWindowController::hideLoadingSheet()
{
    const bool sheetWasUp = m_loadingSheet->isVisible();
    m_loadingSheet->hideSheet();
    updateWindowTitle();
    // The keyboard goes back to the window the sheet covered.
    if (sheetWasUp && m_window->isVisible())
        m_window->activateWindow();
}

void DocumentWindowController::updateLoadingProgress(
    qsizetype filesRead, qsizetype fileCount, const QString &currentFile)
{
    m_loadingSheet->updateProgress(filesRead, fileCount, currentFile);
}

void DocumentWindowController::refreshNavigation(bool includeLastScan)
{
    emit navigationInvalidated(includeLastScan);
}

void DocumentWindowController::setNavigationWidth(double width)
{
    // The first width shows the names of the project's folders and of the files in them,
    // as far as a third of the window allows; the width the user gave the pane outlives
    // its window.
    int fitting = qRound(width);
    if (const auto *tree = qobject_cast<const XRNavigationOutlineView *>(m_window->navigationPane()))
        fitting = std::clamp(tree->widthShowingNames(2), fitting, std::max(fitting, m_window->width() / 3));
    m_window->setNavigationWidth(m_window->savedNavigationWidth(fitting));
}

void DocumentWindowController::collapseNavigation()
{
    m_window->collapseNavigation();
}

void DocumentWindowController::showWindow()
{
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void DocumentWindowController::updateWindowTitle()
{
    // The platform's marker of unsaved edits.
    m_window->setWindowTitle(m_document.displayName() + QStringLiteral("[*]"));
    m_window->setWindowModified(m_document.isDocumentEdited());
}

bool DocumentWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::WindowActivate) {
        NotificationCenter::defaultCenter().post(XRCurrentDocumentChangedNotification, &m_document);
        return false;
    }
    if (event->type() != QEvent::Close)
        return false;
    // The project is being read under its sheet; the window stays until it is open.
    if (m_loadingSheet->isVisible() || !windowShouldClose()) {
        event->ignore();
        return true;
    }
    NotificationCenter::defaultCenter().post(XRCurrentDocumentChangedNotification);
    emit windowClosed();
    return false;
}

bool DocumentWindowController::windowShouldClose()
{
    if (!m_document.isDocumentEdited())
        return true;
    // The question goes in the box, not in its title bar, where a long name is cut.
    QMessageBox question(m_window);
    question.setIcon(QMessageBox::Warning);
    question.setText(tr("Do you want to save the changes made to the document \"%1\"?").arg(m_document.displayName()));
    question.setInformativeText(tr("Your changes will be lost if you don't save them."));
    question.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    question.setWindowModality(Qt::WindowModal);
    question.setDefaultButton(QMessageBox::Save);
    PlainTextFormat::apply(question);
    switch (question.exec()) {
    case QMessageBox::Save:
        m_document.saveDocument();
        // A failed write leaves the document edited and its window open.
        return !m_document.isDocumentEdited();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

/*
 * Builds and runs the first page of the export wizard. viewDidLoad fills the file tree and the
 * language pop-ups, then restores the remembered destination and export type. Check-mark changes
 * are gathered by a zero-interval timer into one recount, which also decides whether the final
 * button is enabled. Clicking Export turns the controls into ProjectExporter choices, renders the
 * text, and writes it to a path picked in a save dialog. While the destination is a translation
 * service, a provider page is inserted after this one, and willTransitionTo fills it with the
 * languages, the XLIFF text and the counts.
 */
#include "ui/wizard/ExportViewController.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "app/DocumentWindow.h"
#include "formats/XliffFileWriter.h"
#include "model/File.h"
#include "model/Language.h"
#include "platform/ManagedObjectContext.h"
#include "platform/Preferences.h"
#include "project/DocumentLog.h"
#include "ui/navigation/XRExportNavigationOutlineViewController.h"
#include "ui/navigation/XRFolderNode.h"
#include "ui/navigation/XRNavigationTreeModel.h"
#include "ui/services/TranslationServiceViewController.h"
#include "ui/widgets/PlainTextFormat.h"
#include "ui/widgets/WizardViewController.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The node and its descendants, depth first, each node before its children.
void collectFiles(const XRFolderNode *node, QList<File *> &files)
{
    // Only a node whose mark is fully on, and that represents a File, is collected. Mixed and
    // unticked nodes contribute nothing themselves.
    if (node->selected() == XRFolderNode::On) {
        if (File *file = node->represented<File>())
            files.append(file);
    }
    // Children are visited whatever the parent's mark is, so the ticked files inside a mixed
    // folder are still found.
    for (const auto &child : node->childNodes())
        collectFiles(child.get(), files);
}

QLabel *countLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    QPalette gray = label->palette();
    // Uses the palette's disabled text colour, so the counts look gray beside the radio buttons.
    gray.setColor(QPalette::WindowText, gray.color(QPalette::Disabled, QPalette::WindowText));
    label->setPalette(gray);
    return label;
}

QString countText(qint64 count)
{
    // The leading space separates the count from the button title. For example, 12 gives " (12)".
    return QStringLiteral(" (%1)").arg(count);
}
} // namespace

ExportViewController::ExportViewController(QWidget *parent)
    : QWidget(parent),
      m_navigationOutlineViewController(new XRExportNavigationOutlineViewController(this)),
      m_exportDestinationPopUpButton(new QComboBox(this)),
      m_exportTypeMatrix(new QButtonGroup(this)),
      m_missingTokensCount(::countLabel(this)),
      m_translatedTokensCount(::countLabel(this)),
      m_totalTokensCount(::countLabel(this)),
      m_navigationOutlineView(new QTreeView(this)),
      m_selectAllButton(new QPushButton(tr("Select All"), this)),
      m_selectNoneButton(new QPushButton(tr("Select None"), this)),
      m_targetLanguagePopUpButton(new QComboBox(this)),
      m_sourceLanguageCheckBox(new QCheckBox(tr("Include source language:"), this)),
      m_sourceLanguageTextField(new QLabel(tr("Source language:"), this)),
      m_sourceLanguagePopUpButton(new QComboBox(this))
{
    // Each item's data is its destination tag. findData and currentData use it to convert between
    // the pop-up row and the value kept in Preferences.
    m_exportDestinationPopUpButton->addItem(tr("Translation Service"), TranslationServiceDestination);
    m_exportDestinationPopUpButton->addItem(tr("Translation .strings File"), TranslationStringsDestination);
    m_exportDestinationPopUpButton->addItem(tr("XLIFF File"), XliffDestination);
    m_navigationOutlineView->setHeaderHidden(true);
    m_navigationOutlineViewController->setNavigationOutlineView(m_navigationOutlineView);
    // A single-shot timer with zero interval fires once, after control returns to the event loop.
    // Restarting it on every dataChanged turns a burst of check-mark changes into one
    // selectionChanged.
    m_checkMarksChangedTimer.setSingleShot(true);
    m_checkMarksChangedTimer.setInterval(0);
    createLayout();

    connect(
        m_exportDestinationPopUpButton, &QComboBox::activated, this, &ExportViewController::exportDestinationChanged);
    connect(m_exportTypeMatrix, &QButtonGroup::idClicked, this, &ExportViewController::exportTypeChanged);
    connect(m_sourceLanguageCheckBox, &QCheckBox::clicked, this, &ExportViewController::sourceLanguageCheckBoxPressed);
    connect(m_targetLanguagePopUpButton, &QComboBox::currentIndexChanged, this,
        &ExportViewController::recalculateTokenStats);
    connect(m_selectAllButton, &QPushButton::clicked, this, &ExportViewController::selectAll);
    connect(m_selectNoneButton, &QPushButton::clicked, this, &ExportViewController::selectNone);
    connect(m_navigationOutlineViewController->model(), &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) { checkMarksChanged(roles); });
    // The timer's timeout counts the selection once the burst of check-mark changes has settled.
    connect(&m_checkMarksChangedTimer, &QTimer::timeout, this, &ExportViewController::selectionChanged);
}

ExportViewController::~ExportViewController() = default;

void ExportViewController::createLayout()
{
    auto *types = new QGridLayout;
    // The tag decides both the button id and the grid row (tag - 1). MissingTokensType = 1 goes to
    // row 0, and AllTokensType = 3 goes to row 2.
    const std::pair<ExportTypeTag, QString> typeTitles[] = {
        { MissingTokensType, tr("Missing Tokens") },
        { TranslatedTokensType, tr("Translated Tokens") },
        { AllTokensType, tr("All Tokens") },
    };
    for (const auto &[tag, title] : typeTitles) {
        auto *button = new QRadioButton(title, this);
        m_exportTypeMatrix->addButton(button, tag);
        types->addWidget(button, tag - 1, 0);
        // Inside the class, this countLabel is the member lookup that returns an existing label.
        // It is not the namespace helper the constructor used to create the labels.
        types->addWidget(countLabel(tag), tag - 1, 1);
    }
    // The empty third column takes the extra width, so the buttons and counts stay packed to the
    // left.
    types->setColumnStretch(2, 1);

    auto *selectionButtons = new QHBoxLayout;
    selectionButtons->addWidget(m_selectAllButton);
    selectionButtons->addWidget(m_selectNoneButton);
    selectionButtons->addStretch();

    // The check box and the plain label take turns in front of the source language.
    auto *sourceTitle = new QWidget(this);
    auto *source = new QHBoxLayout(sourceTitle);
    source->setContentsMargins(0, 0, 0, 0);
    source->addWidget(m_sourceLanguageCheckBox);
    source->addWidget(m_sourceLanguageTextField);
    // Wide enough for either, so the label column (and the fields) keep their place when they swap.
    sourceTitle->setMinimumWidth(
        std::max(m_sourceLanguageCheckBox->sizeHint().width(), m_sourceLanguageTextField->sizeHint().width()));

    auto *form = new QFormLayout;
    form->addRow(tr("Destination:"), m_exportDestinationPopUpButton);
    form->addRow(tr("Export:"), types);
    form->addRow(tr("Target language:"), m_targetLanguagePopUpButton);
    form->addRow(sourceTitle, m_sourceLanguagePopUpButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("Files:"), this));
    layout->addWidget(m_navigationOutlineView, 1);
    layout->addLayout(selectionButtons);
}

void ExportViewController::beginExportSheet(
    DerevireduvuZurevaDocument *document, File *currentlySelectedFile, QWidget *window)
{
    auto *page = new ExportViewController;
    page->setDocument(document);
    page->setCurrentlySelectedFile(currentlySelectedFile);
    auto *wizard = new WizardViewController;
    // The wizard frees itself when it closes. Nothing else keeps a pointer to it here.
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->setPages({ page });
    wizard->resize(560, 640);
    wizard->beginSheetModalForWindow(window);
}

void ExportViewController::setDocument(DerevireduvuZurevaDocument *document)
{
    m_document = document;
    // The context is cached. With no document it is null, and selectedLanguage then returns null
    // for every pop-up.
    m_documentContext = document ? document->managedObjectContext() : nullptr;
}

QLabel *ExportViewController::countLabel(ExportTypeTag type) const
{
    // AllTokensType, and any value outside the enum, fall through to the total label.
    switch (type) {
    case MissingTokensType:
        return m_missingTokensCount;
    case TranslatedTokensType:
        return m_translatedTokensCount;
    case AllTokensType:
        break;
    }
    return m_totalTokensCount;
}

void ExportViewController::pageWillAppear(WizardViewController *wizard)
{
    wizard->setFinalButtonTitle(tr("Export"));
    m_wizardViewController = wizard;
    // The tree, pop-ups and ticks are set up only on the first appearance. Coming back to this
    // page keeps the user's choices.
    if (!m_viewLoaded)
        viewDidLoad();
    // The wizard disabled the final button on the page change; the ticked files still stand.
    wizard->setFinalButtonEnabled(!selectedFiles().isEmpty());
}

void ExportViewController::pageWillDisappear(WizardViewController *)
{
    m_wizardViewController = nullptr;
}

QString ExportViewController::titleForPage(WizardViewController *)
{
    return tr("Export");
}

void ExportViewController::finalButtonClicked(WizardViewController *)
{
    startExport();
}

void ExportViewController::viewDidLoad()
{
    m_viewLoaded = true;
    m_navigationOutlineViewController->setDocumentContext(m_documentContext);
    m_navigationOutlineViewController->setDocument(m_document);
    m_navigationOutlineViewController->refreshNavigation();
    // The file the user was looking at stays in sight among the ticked ones.
    if (m_currentlySelectedFile)
        m_navigationOutlineViewController->selectNodeWithFile(m_currentlySelectedFile);
    fillLanguagePopUps();

    const qint64 remembered = Preferences::sharedInstance().lastExportDestination();
    // A remembered tag with no pop-up item, for example 7, falls back to XLIFF.
    const bool known = m_exportDestinationPopUpButton->findData(int(remembered)) >= 0;
    m_exportDestination = known ? int(remembered) : XliffDestination;
    m_exportDestinationPopUpButton->setCurrentIndex(m_exportDestinationPopUpButton->findData(m_exportDestination));

    {
        // The first column's language (the development language) is the source, the
        // first other language the target.
        const QSignalBlocker blockTarget(m_targetLanguagePopUpButton);
        // Walks the target items until one differs from the first source item, stopping at the
        // last item. With source [English, …] and target [English, German], it picks index 1. With
        // target [English] alone, it stays at 0. The blocker keeps this from recounting before
        // selectAll does.
        const QVariant source = m_sourceLanguagePopUpButton->itemData(0);
        int target = 0;
        while (target + 1 < m_targetLanguagePopUpButton->count()
            && m_targetLanguagePopUpButton->itemData(target) == source)
            ++target;
        m_targetLanguagePopUpButton->setCurrentIndex(target);
    }
    // Ticks every file and counts the tokens for the chosen target.
    selectAll();
    configureUIForExportType();

    // If no button exists for the remembered id, button() returns null and All Tokens is checked
    // instead. setChecked does not emit idClicked, so Preferences is not rewritten here.
    QAbstractButton *type = m_exportTypeMatrix->button(int(Preferences::sharedInstance().lastExportType()));
    (type ? type : m_exportTypeMatrix->button(AllTokensType))->setChecked(true);
}

void ExportViewController::fillLanguagePopUps()
{
    const QList<Language *> languages = Language::findLanguagesInColumnOrder(m_documentContext);
    // Blocked so that the first addItem, which makes index 0 current, does not trigger a recount
    // before the view is ready.
    const QSignalBlocker blockTarget(m_targetLanguagePopUpButton);
    for (const Language *language : languages) {
        const QVariant id = QVariant::fromValue(language->objectID());
        // The target list holds only languages the XLIFF writer accepts, while the source list
        // holds all of them. The same row number can therefore name different languages in the two
        // pop-ups, so both carry object IDs.
        if (XliffFileWriter::canBeTargetLanguage(language))
            m_targetLanguagePopUpButton->addItem(language->longName(), id);
        m_sourceLanguagePopUpButton->addItem(language->longName(), id);
    }
}

void ExportViewController::exportDestinationChanged()
{
    // activated fires only on a user choice, so the setCurrentIndex call in viewDidLoad does not
    // store a preference.
    m_exportDestination = m_exportDestinationPopUpButton->currentData().toInt();
    Preferences::sharedInstance().setLastExportDestination(m_exportDestination);
    configureUIForExportType();
}

void ExportViewController::exportTypeChanged()
{
    Preferences::sharedInstance().setLastExportType(exportType());
}

void ExportViewController::configureUIForExportType()
{
    configureProviderPage();
    const bool strings = m_exportDestination == TranslationStringsDestination;
    // XLIFF always carries the source language; only a .strings export may leave it out.
    m_sourceLanguageCheckBox->setChecked(!strings || Preferences::sharedInstance().lastIncludeSourceLanguage());
    m_sourceLanguageCheckBox->setVisible(strings);
    m_sourceLanguageCheckBox->setEnabled(strings);
    m_sourceLanguageTextField->setVisible(!strings);
    m_sourceLanguagePopUpButton->setEnabled(m_sourceLanguageCheckBox->isChecked());
}

void ExportViewController::configureProviderPage()
{
    const bool toService = m_exportDestination == TranslationServiceDestination;
    // The provider page is created on switching to a service and removed on switching away. Before
    // pageWillAppear there is no wizard, so the page is created but not yet added.
    if (toService && !m_translationServiceViewController) {
        m_translationServiceViewController = new TranslationServiceViewController(this);
        m_translationServiceViewController->hide();
        if (m_wizardViewController)
            m_wizardViewController->addWizardPage(m_translationServiceViewController);
    } else if (!toService && m_translationServiceViewController) {
        if (m_wizardViewController)
            m_wizardViewController->removeWizardPage(m_translationServiceViewController);
        // deleteLater because this can run inside a signal from the page's own controls. Clearing
        // the pointer makes the next switch to a service create a fresh page.
        m_translationServiceViewController->deleteLater();
        m_translationServiceViewController.clear();
    }
}

void ExportViewController::willTransitionTo(QWidget *nextPage, WizardViewController *)
{
    // Only a transition to the provider page gets the data. Any other page returns at once.
    if (!m_translationServiceViewController || nextPage != m_translationServiceViewController)
        return;
    const Language *source = selectedLanguage(m_sourceLanguagePopUpButton);
    const Language *target = selectedLanguage(m_targetLanguagePopUpButton);
    // A language that cannot be resolved is passed on as an empty code.
    m_translationServiceViewController->setSourceLanguage(source ? source->languageCode() : QString());
    m_translationServiceViewController->setTargetLanguage(target ? target->languageCode() : QString());
    m_translationServiceViewController->setXliffContent(exportContent(ProjectExporter::Format::Xliff));
    m_translationServiceViewController->setTokenStats(m_tokenStats);
}

void ExportViewController::sourceLanguageCheckBoxPressed()
{
    const bool include = m_sourceLanguageCheckBox->isChecked();
    m_sourceLanguagePopUpButton->setEnabled(include);
    Preferences::sharedInstance().setLastIncludeSourceLanguage(include);
}

void ExportViewController::selectAll()
{
    m_navigationOutlineViewController->projectRootNode()->setSelected(XRFolderNode::On, false);
    // Counts at once rather than waiting for the timer. selectionChanged stops the timer, so the
    // marks changed here are not counted a second time.
    selectionChanged();
}

void ExportViewController::selectNone()
{
    m_navigationOutlineViewController->projectRootNode()->setSelected(XRFolderNode::Off, false);
    selectionChanged();
}

void ExportViewController::checkMarksChanged(const QList<int> &roles)
{
    // Only check-state changes count. Other roles, such as display or decoration, leave the timer
    // alone, and each start() pushes the timeout back.
    if (roles.contains(Qt::CheckStateRole))
        m_checkMarksChangedTimer.start();
}

void ExportViewController::selectionChanged()
{
    // A change that selectAll() or selectNone() already handled needs no second count.
    m_checkMarksChangedTimer.stop();
    // With no wizard yet, the button is left alone; pageWillAppear sets it from the same test.
    if (m_wizardViewController)
        m_wizardViewController->setFinalButtonEnabled(!selectedFiles().isEmpty());
    recalculateTokenStats();
}

QList<File *> ExportViewController::selectedFiles() const
{
    QList<File *> files;
    if (const XRFolderNode *root = m_navigationOutlineViewController->projectRootNode())
        collectFiles(root, files);
    return files;
}

void ExportViewController::recalculateTokenStats()
{
    // The counts depend on both the ticked files and the target language, which is why the target
    // pop-up's change also lands here.
    m_tokenStats = TokenStats::countTokens(selectedFiles(), selectedLanguage(m_targetLanguagePopUpButton));
    m_missingTokensCount->setText(countText(m_tokenStats.missingCount));
    m_translatedTokensCount->setText(countText(m_tokenStats.translatedCount));
    m_totalTokensCount->setText(countText(m_tokenStats.totalCount()));
}

ProjectExporter::Choices ExportViewController::exportChoices(ProjectExporter::Format format) const
{
    ProjectExporter::Choices choices;
    choices.format = format;
    choices.files = selectedFiles();
    // A translation .strings file carries the source only when asked; XLIFF always does.
    const bool withSource = format == ProjectExporter::Format::Xliff || m_sourceLanguageCheckBox->isChecked();
    // A null source language tells the exporter to leave the source out.
    choices.sourceLanguage = withSource ? selectedLanguage(m_sourceLanguagePopUpButton) : nullptr;
    choices.targetLanguage = selectedLanguage(m_targetLanguagePopUpButton);
    choices.exportType = exportType();
    return choices;
}

QString ExportViewController::exportContent(ProjectExporter::Format format) const
{
    QList<Error> warnings;
    const QString content = ProjectExporter::content(exportChoices(format), &warnings);
    // Warnings go to the document window's log only while the document still exists. Otherwise
    // they are dropped and the text is still returned.
    if (m_document) {
        for (const Error &warning : std::as_const(warnings))
            m_document->window().log().logError(warning);
    }
    return content;
}

void ExportViewController::startExport()
{
    const bool strings = m_exportDestination == TranslationStringsDestination;
    const QString content
        = exportContent(strings ? ProjectExporter::Format::TranslationStrings : ProjectExporter::Format::Xliff);
    // An empty text opens no save dialog. The user stays on the page to change the choices.
    if (content.isEmpty()) {
        auto *alert = new QMessageBox(QMessageBox::Warning, tr("Export content empty"), tr("Export content empty"),
            QMessageBox::NoButton, window());
        alert->setInformativeText(
            tr("Export settings resulted in an empty file. Please adjust your settings and try again."));
        alert->addButton(tr("Ok"), QMessageBox::AcceptRole);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
        return;
    }
    const QString suffix = strings ? QStringLiteral("strings") : QStringLiteral("xliff");
    auto *savePanel = new QFileDialog(window(), tr("Select Export File"), suggestedExportPath(suffix));
    savePanel->setAcceptMode(QFileDialog::AcceptSave);
    savePanel->setFileMode(QFileDialog::AnyFile);
    savePanel->setNameFilter(QStringLiteral("*.") + suffix);
    savePanel->setDefaultSuffix(suffix);
    savePanel->setAttribute(Qt::WA_DeleteOnClose);
    // The text is rendered before the dialog opens, so the file gets the choices as they were when
    // Export was clicked. Cancelling the dialog closes the whole wizard.
    connect(savePanel, &QFileDialog::finished, this, [this, savePanel, content](int result) {
        const QStringList chosen = savePanel->selectedFiles();
        if (result == QDialog::Accepted && !chosen.isEmpty())
            writeExport(chosen.first(), content);
        else if (m_wizardViewController)
            m_wizardViewController->closeWizard();
    });
    savePanel->open();
}

QString ExportViewController::suggestedExportPath(const QString &suffix) const
{
    // With no document the path is empty, and the dialog opens in its default folder.
    if (!m_document)
        return {};
    const Language *target = selectedLanguage(m_targetLanguagePopUpButton);
    // completeBaseName drops only the last suffix. For a document "App.project", target code "de"
    // and suffix "xliff", the name is "App-de.xliff". With no target it is "App.xliff".
    const QString name = QFileInfo(m_document->displayName()).completeBaseName()
        + (target ? QLatin1Char('-') + target->languageCode() : QString()) + QLatin1Char('.') + suffix;
    return QDir(m_document->projectDirectoryPath()).filePath(name);
}

void ExportViewController::writeExport(const QString &path, const QString &content)
{
    Error error;
    // A successful write ends the wizard.
    if (ProjectExporter::write(path, content, &error)) {
        if (m_wizardViewController)
            m_wizardViewController->closeWizard();
        return;
    }
    // The wizard stays open, so that another place can be tried with the same choices.
    auto *alert = new QMessageBox(QMessageBox::Critical, tr("Export failed"),
        tr("The export file could not be written."), QMessageBox::Ok, window());
    alert->setInformativeText(error.localizedDescription());
    PlainTextFormat::apply(*alert);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
}

Language *ExportViewController::selectedLanguage(const QComboBox *popUp) const
{
    // An empty pop-up has current index -1, which gives no language.
    if (!m_documentContext || popUp->currentIndex() < 0)
        return nullptr;
    // The item data is an object ID and is resolved in the document's context. An ID no longer in
    // the context yields null.
    return static_cast<Language *>(m_documentContext->existingObjectWithID(popUp->currentData().value<ObjectID>()));
}

int ExportViewController::exportType() const
{
    // checkedId gives -1 while no type button is checked.
    return m_exportTypeMatrix->checkedId();
}

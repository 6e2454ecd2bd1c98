#pragma once

#include "model/TokenStats.h"
#include "project/ProjectExporter.h"
#include "ui/widgets/WizardPageController.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class DerevireduvuZurevaDocument;
class File;
class Language;
class ManagedObjectContext;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeView;
class TranslationServiceViewController;
class XRExportNavigationOutlineViewController;
class XRFolderNode;

// The first page of the export wizard: the user picks a destination, the kind of keys,
// the files (a tree with check marks) and the languages; the page counts the missing and
// translated keys of the ticked files and has ProjectExporter write the translation
// .strings or XLIFF file chosen in a save dialog. The choices are remembered in Preferences.
class ExportViewController : public QWidget, public WizardPageController
{
    Q_OBJECT

public:
    // Tags of the destinations, as remembered in Preferences.
    enum ExportDestination {
        TranslationServiceDestination = 0,
        TranslationStringsDestination = 1,
        XliffDestination = 2
    };
    // Tags of the export types; the writers take the same numbers.
    enum ExportTypeTag { MissingTokensType = 1, TranslatedTokensType = 2, AllTokensType = 3 };

    explicit ExportViewController(QWidget *parent = nullptr);
    ~ExportViewController() override;

    // The export command: a wizard with this page for the document, shown as a sheet on
    // the window; it deletes itself when it closes.
    static void beginExportSheet(DerevireduvuZurevaDocument *document, File *currentlySelectedFile, QWidget *window);

    // Set before the page is first shown; the file is the one selected in the document
    // window's tree, selected (not ticked) in the page's tree as well.
    void setDocument(DerevireduvuZurevaDocument *document);
    void setCurrentlySelectedFile(File *file) { m_currentlySelectedFile = file; }

    void pageWillAppear(WizardViewController *wizard) override;
    void pageWillDisappear(WizardViewController *wizard) override;
    QString titleForPage(WizardViewController *wizard) override;
    void finalButtonClicked(WizardViewController *wizard) override;
    // Hands the languages, the XLIFF text and the counts to the provider page.
    void willTransitionTo(QWidget *nextPage, WizardViewController *wizard) override;

    int exportDestination() const { return m_exportDestination; }
    // The Files whose check mark is on, in the tree's order (a mixed folder is not a file).
    QList<File *> selectedFiles() const;
    // What the page's controls say, for the exporter.
    ProjectExporter::Choices exportChoices(ProjectExporter::Format format) const;
    const TokenStats &tokenStats() const { return m_tokenStats; }

    void selectAll();
    void selectNone();
    // Writes the chosen text into a file picked in a save dialog; an empty text is refused.
    void startExport();

    QComboBox *exportDestinationPopUpButton() const { return m_exportDestinationPopUpButton; }
    QButtonGroup *exportTypeMatrix() const { return m_exportTypeMatrix; }
    QComboBox *targetLanguagePopUpButton() const { return m_targetLanguagePopUpButton; }
    QCheckBox *sourceLanguageCheckBox() const { return m_sourceLanguageCheckBox; }
    QLabel *sourceLanguageTextField() const { return m_sourceLanguageTextField; }
    QComboBox *sourceLanguagePopUpButton() const { return m_sourceLanguagePopUpButton; }
    QTreeView *navigationOutlineView() const { return m_navigationOutlineView; }
    // The count shown beside the export type's button, "(n)".
    QLabel *countLabel(ExportTypeTag type) const;

private:
    void createLayout();
    void viewDidLoad();
    void fillLanguagePopUps();
    void exportDestinationChanged();
    void exportTypeChanged();
    void sourceLanguageCheckBoxPressed();
    void selectionChanged();
    void checkMarksChanged(const QList<int> &roles);
    void configureUIForExportType();
    // The provider page follows this page exactly while the destination is a service.
    void configureProviderPage();
    void recalculateTokenStats();
    // "<project>-<target>.<suffix>" in the project folder.
    QString suggestedExportPath(const QString &suffix) const;
    // The export's text; what the writer left out goes to the document's log.
    QString exportContent(ProjectExporter::Format format) const;
    void writeExport(const QString &path, const QString &content);
    Language *selectedLanguage(const QComboBox *popUp) const;
    int exportType() const;

    QPointer<DerevireduvuZurevaDocument> m_document;
    ManagedObjectContext *m_documentContext = nullptr;
    File *m_currentlySelectedFile = nullptr;
    QPointer<WizardViewController> m_wizardViewController;
    QPointer<TranslationServiceViewController> m_translationServiceViewController;
    XRExportNavigationOutlineViewController *m_navigationOutlineViewController;
    int m_exportDestination = XliffDestination;
    TokenStats m_tokenStats;
    bool m_viewLoaded = false;
    // Ticking a folder changes many check marks; the counts follow once.
    QTimer m_checkMarksChangedTimer;

    QComboBox *m_exportDestinationPopUpButton;
    QButtonGroup *m_exportTypeMatrix;
    QLabel *m_missingTokensCount;
    QLabel *m_translatedTokensCount;
    QLabel *m_totalTokensCount;
    QTreeView *m_navigationOutlineView;
    QPushButton *m_selectAllButton;
    QPushButton *m_selectNoneButton;
    QComboBox *m_targetLanguagePopUpButton;
    QCheckBox *m_sourceLanguageCheckBox;
    QLabel *m_sourceLanguageTextField;
    QComboBox *m_sourceLanguagePopUpButton;
};

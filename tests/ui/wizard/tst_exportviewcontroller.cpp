/*
 * Drives the export wizard page through its own widgets on a small project written to a temporary
 * folder, then reads each written export file back into a separate store to check what was
 * exported. ExportSheet writes the project, opens it, puts the page into a wizard and shows it as
 * a modal sheet on a window of its own. Its helpers change the target, the type, the destination
 * and the ticked files the way a user would. ReadBack is a store fixture that the format readers
 * fill, and its lookups turn what was read into plain strings and sorted key lists. Settings given
 * to a sheet go to TestDefaults, which is built before the project, so they are in place before
 * the document opens.
 */
#include "ui/wizard/ExportViewController.h"

#include "app/DocumentWindow.h"
#include "app/HeadlessDocumentLog.h"
#include "formats/XRTranslationStringsFileReader.h"
#include "formats/XliffFileReader.h"
#include "model/Language.h"
#include "model/LocalizedString.h"
#include "platform/Preferences.h"
#include "ui/navigation/XRFolderNode.h"
#include "ui/navigation/XRNavigationTreeModel.h"
#include "ui/services/TranslationServiceViewController.h"
#include "ui/widgets/WizardViewController.h"

#include "OpenProject.h"
#include "StoreFixture.h"
#include "TestDefaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {
// These names serve twice: as the display text the navigation tree shows for each file, and as the
// path ReadBack looks files up by.
const QString Localizable = QStringLiteral("Localizable.strings");
const QString Other = QStringLiteral("Other.strings");

// English has every key; German lacks "ok" and has "bye" empty; French has only "ok".
// Other.strings lies one folder deeper, in English and German only.
void writeProject(const ProjectFolder &folder)
{
    // With German as the target, hello and title count as translated and bye and ok as missing.
    // With French, only ok is translated in Localizable, and Other has no French at all.
    folder.writeStrings(QStringLiteral("en"), Localizable, { { "hello", "Hello" }, { "bye", "Bye" }, { "ok", "OK" } });
    folder.writeStrings(QStringLiteral("de"), Localizable, { { "hello", "Hallo" }, { "bye", "" } });
    folder.writeStrings(QStringLiteral("fr"), Localizable, { { "ok", "D'accord" } });
    folder.writeStrings(QStringLiteral("Sub/en"), Other, { { "title", "Title" } });
    folder.writeStrings(QStringLiteral("Sub/de"), Other, { { "title", "Titel" } });
}

// The export wizard of an open project, on a window of its own.
struct ExportSheet
{
    // Extra files are pairs of a path in the project folder and the file's text.
    explicit ExportSheet(const QVariantMap &settings = {}, const QList<QPair<QString, QString>> &extraFiles = {})
        : defaults(settings)
    {
        // The files must be on disk before open() reads the folder, so both the base project and
        // the extra files are written first.
        writeProject(project.folder);
        for (const auto &[path, text] : extraFiles)
            project.folder.write(path, text);
        QVERIFY(project.open());
        page->setDocument(&project.document);
        // Other.strings becomes the current row of the navigation tree, which the first test
        // checks.
        page->setCurrentlySelectedFile(project.texts.file(Other));
        wizard->setPages({ page });
        // Showing the window first gives the sheet a visible parent, and tests later read the
        // wizard's visibility to tell whether it closed.
        window.show();
        wizard->beginSheetModalForWindow(&window);
    }

    // The label beside a type's radio button holds its count in the form " (2)".
    QString count(ExportViewController::ExportTypeTag type) const { return page->countLabel(type)->text(); }
    void chooseTarget(const QString &name) const
    {
        // findText gives -1 for a name not in the list, and setCurrentIndex(-1) then clears the
        // selection instead of failing.
        page->targetLanguagePopUpButton()->setCurrentIndex(page->targetLanguagePopUpButton()->findText(name));
    }
    void chooseType(ExportViewController::ExportTypeTag type) const { page->exportTypeMatrix()->button(type)->click(); }
    void chooseDestination(ExportViewController::ExportDestination destination) const
    {
        QComboBox *popUp = page->exportDestinationPopUpButton();
        // Entries are found by their item data, which is the destination enum value, not by their
        // text.
        popUp->setCurrentIndex(popUp->findData(destination));
        // setCurrentIndex alone does not emit activated, because Qt sends that signal only for
        // user choices. It is emitted by hand so the page reacts as it does to a picked
        // destination.
        emit popUp->activated(popUp->currentIndex());
    }
    // A click on the check box of the file's node.
    void tick(const QString &fileName) const
    {
        // The static_cast assumes the outline view's model is the navigation tree model itself,
        // with no proxy in between.
        auto *model = static_cast<XRNavigationTreeModel *>(page->navigationOutlineView()->model());
        // Searches the whole tree from the first root row for an exact display-name match and
        // keeps at most one hit, so with two nodes of the same name only the first is ticked.
        const QModelIndexList found
            = model->match(model->index(0, 0), Qt::DisplayRole, fileName, 1, Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        // Setting Qt::Checked through the check-state role is what a click on the box does, so the
        // page's selection and counts update the same way.
        model->setData(found.first(), Qt::Checked, Qt::CheckStateRole);
    }
    // Clicks the final button and answers the save dialog with the path.
    void exportTo(const QString &path) const
    {
        // With no later page, the final button is Export. It opens the save dialog as a child of
        // the wizard, where findChild locates it.
        wizard->nextButton()->click();
        auto *savePanel = wizard->findChild<QFileDialog *>();
        QVERIFY(savePanel);
        savePanel->selectFile(path);
        // Accepting hands the chosen path back as if Save was pressed. The tests read the file
        // right after this returns.
        static_cast<QDialog *>(savePanel)->accept();
    }

    // Declared first, so its settings are in place before the project opens, and destroyed last.
    TestDefaults defaults;
    OpenProject project;
    // Declared after the project, so the window and the wizard it owns as a child are destroyed
    // before the document they show.
    QWidget window;
    WizardViewController *wizard = new WizardViewController(&window);
    ExportViewController *page = new ExportViewController;
};

// A store apart from the open project, so the checks see only what the export file carried.
struct ReadBack : StoreFixture
{
    QString text(const QString &filePath, const QString &key, const QString &language)
    {
        const File *file = File::findFileWithPath(filePath, main());
        // Each lookup is skipped once an earlier one found nothing. The const_cast is there only
        // because the token search takes a non-const file.
        const Token *token = file ? Token::findTokenWithName(key, const_cast<File *>(file), main()) : nullptr;
        const Language *found = Language::findLanguageWithName(language, main());
        const LocalizedString *text = token && found ? token->localizedStringForLanguage(found) : nullptr;
        return text ? text->localizedString() : QStringLiteral("<none>");
    }
    QStringList keys(const QString &filePath, const QString &language)
    {
        QStringList keys;
        const Language *found = Language::findLanguageWithName(language, main());
        if (const File *file = File::findFileWithPath(filePath, main())) {
            // A key counts only if it has a string in the language, so keys that the export left
            // out for that language do not appear.
            for (const Token *token : file->tokens()) {
                if (token->localizedStringForLanguage(found))
                    keys.append(token->name());
            }
        }
        // Sorted so that comparisons do not depend on the order the reader stored keys in. The
        // data rows list their keys alphabetically.
        keys.sort();
        return keys;
    }
};
} // namespace

// Each slot builds its own sheet and project. Only the data home set in initTestCase is shared
// between them.
class ExportViewControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensWithEveryFileTickedAndTheSecondLanguageAsTarget();
    void targetsLeaveOutBaseTextsAndUnlocalizedFiles();
    void savePanelSuggestsAFileInTheProjectFolder();
    void sourceIsTheDevelopmentLanguageTargetTheFirstOther_data();
    void sourceIsTheDevelopmentLanguageTargetTheFirstOther();
    void countsAndExportFollowTypeFilesAndLanguage_data();
    void countsAndExportFollowTypeFilesAndLanguage();
    void exportedTextsReadBackUnchanged_data();
    void exportedTextsReadBackUnchanged();
    void destinationsRememberTheirSettings();
    void theFormKeepsItsPlaceAcrossDestinations();
    void theProviderPageGetsLanguagesTextAndCounts();
    void comingBackToThePageKeepsExportEnabledForTheTickedFiles();
    void charactersXmlCannotCarryAreLogged();
    void anEmptyExportIsRefused();
    void aFailedWriteShowsTheErrorAndLeavesNoFile();
    void cancellingTheSaveDialogClosesTheWizard();

private:
    // The provider page's cache folder, away from the user's.
    QTemporaryDir m_dataHome;
};

void ExportViewControllerTest::initTestCase()
{
    // Set before any sheet is built, so the data location that Qt's standard paths derive from
    // XDG_DATA_HOME points into the temporary folder.
    qputenv("XDG_DATA_HOME", m_dataHome.path().toLocal8Bit());
}

void ExportViewControllerTest::opensWithEveryFileTickedAndTheSecondLanguageAsTarget()
{
    ExportSheet sheet;
    QCOMPARE(sheet.wizard->titleTextView()->text(), QStringLiteral("Export"));
    QCOMPARE(sheet.wizard->nextButton()->text(), QStringLiteral("Export"));
    QVERIFY(sheet.wizard->nextButton()->isEnabled());
    // Both strings files start ticked.
    QCOMPARE(sheet.page->selectedFiles().size(), 2);
    QCOMPARE(sheet.page->navigationOutlineView()->currentIndex().data().toString(), Other);
    // German is the second language of the list. English comes first and is the source.
    QCOMPARE(sheet.page->targetLanguagePopUpButton()->currentText(), QStringLiteral("German (de)"));
    QCOMPARE(sheet.page->sourceLanguagePopUpButton()->currentText(), QStringLiteral("English (en)"));
    // hello and title are translated; bye (empty) and ok (no text) are missing.
    QCOMPARE(sheet.count(ExportViewController::MissingTokensType), QStringLiteral(" (2)"));
    QCOMPARE(sheet.count(ExportViewController::TranslatedTokensType), QStringLiteral(" (2)"));
    QCOMPARE(sheet.count(ExportViewController::AllTokensType), QStringLiteral(" (4)"));
    // Registered defaults: an XLIFF file of all keys.
    QCOMPARE(sheet.page->exportDestination(), int(ExportViewController::XliffDestination));
    QCOMPARE(sheet.page->exportTypeMatrix()->checkedId(), int(ExportViewController::AllTokensType));

    // With nothing ticked, Export is disabled and every count drops to zero.
    sheet.page->selectNone();
    QVERIFY(!sheet.wizard->nextButton()->isEnabled());
    for (auto type : { ExportViewController::MissingTokensType, ExportViewController::TranslatedTokensType,
             ExportViewController::AllTokensType })
        QCOMPARE(sheet.count(type), QStringLiteral(" (0)"));
}

// Nobody translates into the base texts of interface files or into files outside the
// language folders.
void ExportViewControllerTest::targetsLeaveOutBaseTextsAndUnlocalizedFiles()
{
    // Base.lproj holds base texts, and Settings.strings lies outside any language folder. Neither
    // may add a target language.
    ExportSheet sheet({},
        { { QStringLiteral("Base.lproj/Localizable.strings"), QStringLiteral("\"hello\" = \"Hello\";\n") },
            { QStringLiteral("Settings.strings"), QStringLiteral("\"title\" = \"Settings\";\n") } });
    QStringList targets;
    for (int i = 0; i < sheet.page->targetLanguagePopUpButton()->count(); ++i)
        targets.append(sheet.page->targetLanguagePopUpButton()->itemText(i));
    QCOMPARE(targets,
        (QStringList { QStringLiteral("English (en)"), QStringLiteral("German (de)"), QStringLiteral("French (fr)") }));
    // The source list still holds five entries while the target list holds three, so the exclusion
    // applies to targets only.
    QCOMPARE(sheet.page->sourceLanguagePopUpButton()->count(), 5);
    QCOMPARE(sheet.page->targetLanguagePopUpButton()->currentText(), QStringLiteral("German (de)"));
}

void ExportViewControllerTest::savePanelSuggestsAFileInTheProjectFolder()
{
    ExportSheet sheet;
    sheet.chooseTarget(QStringLiteral("French (fr)"));
    sheet.wizard->nextButton()->click();
    auto *savePanel = sheet.wizard->findChild<QFileDialog *>();
    QVERIFY(savePanel);
    // The suggestion is the document's display name up to its last suffix, plus "-" and the target
    // code, in the project folder. A display name "Sample.proj" with French gives
    // "Sample-fr.xliff".
    const QString expected
        = QDir(sheet.project.folder.path())
              .filePath(QFileInfo(sheet.project.document.displayName()).completeBaseName() + "-fr.xliff");
    QCOMPARE(savePanel->selectedFiles(), QStringList { expected });
    // Rejecting closes the dialog without writing anything.
    savePanel->reject();
}

void ExportViewControllerTest::sourceIsTheDevelopmentLanguageTargetTheFirstOther_data()
{
    QTest::addColumn<QString>("development");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    // The target is the second list entry unless that entry is the source. English and French
    // sources both get German, while a German source falls back to English.
    QTest::newRow("English") << "en"
                             << "English (en)"
                             << "German (de)";
    QTest::newRow("French") << "fr"
                            << "French (fr)"
                            << "German (de)";
    QTest::newRow("German") << "de"
                            << "German (de)"
                            << "English (en)";
}

void ExportViewControllerTest::sourceIsTheDevelopmentLanguageTargetTheFirstOther()
{
    QFETCH(QString, development);
    // defaultImportLanguage sets the development language that the source pop-up starts on.
    ExportSheet sheet({ { QStringLiteral("defaultImportLanguage"), development } });
    QTEST(sheet.page->sourceLanguagePopUpButton()->currentText(), "source");
    QTEST(sheet.page->targetLanguagePopUpButton()->currentText(), "target");
}

void ExportViewControllerTest::countsAndExportFollowTypeFilesAndLanguage_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<qint64>("missing");
    QTest::addColumn<qint64>("translated");
    QTest::addColumn<QStringList>("localizableKeys");
    QTest::addColumn<QStringList>("otherKeys");

    const QStringList both { Localizable, Other };
    // Types 1, 2 and 3 stand for missing, translated and all, as the row names say. German over
    // both files: bye and ok are missing, and hello and title are translated, so a missing-only
    // export writes bye and ok and nothing from Other.
    QTest::newRow("missing, German, both files")
        << 1 << "German (de)" << both << qint64(2) << qint64(2) << QStringList { "bye", "ok" } << QStringList();
    // With only Localizable ticked, Other's title drops out, leaving 2 missing and 1 translated.
    QTest::newRow("translated, German, one file") << 2 << "German (de)" << QStringList { Localizable } << qint64(2)
                                                  << qint64(1) << QStringList { "hello" } << QStringList();
    // French has only ok, so hello and bye are missing in Localizable, and title is missing in
    // Other, which has no French. That makes 3 missing plus 1 translated, and every key is
    // exported.
    QTest::newRow("all, French, both files") << 3 << "French (fr)" << both << qint64(3) << qint64(1)
                                             << QStringList { "bye", "hello", "ok" } << QStringList { "title" };
    // Other alone with French: its one key, title, is missing.
    QTest::newRow("missing, French, the deeper file") << 1 << "French (fr)" << QStringList { Other } << qint64(1)
                                                      << qint64(0) << QStringList() << QStringList { "title" };
}

void ExportViewControllerTest::countsAndExportFollowTypeFilesAndLanguage()
{
    QFETCH(int, type);
    QFETCH(QString, target);
    QFETCH(QStringList, ticked);
    QFETCH(qint64, missing);
    QFETCH(qint64, translated);
    QFETCH(QStringList, localizableKeys);
    QFETCH(QStringList, otherKeys);
    ExportSheet sheet;
    // The .strings destination shows the source-language box. Unticking it keeps the English block
    // out of the file, which is checked at the end.
    sheet.chooseDestination(ExportViewController::TranslationStringsDestination);
    sheet.page->sourceLanguageCheckBox()->click();
    QVERIFY(!sheet.page->sourceLanguageCheckBox()->isChecked());
    sheet.chooseType(ExportViewController::ExportTypeTag(type));
    sheet.chooseTarget(target);
    // Clearing first makes the ticked column the whole selection.
    sheet.page->selectNone();
    for (const QString &file : ticked)
        sheet.tick(file);

    // QTRY_COMPARE keeps the event loop running until the count matches or time runs out, so a
    // recount that arrives after the ticks is still seen.
    QTRY_COMPARE(sheet.page->tokenStats().missingCount, missing);
    QCOMPARE(sheet.page->tokenStats().translatedCount, translated);
    // The all-keys label is the sum of both counts, for example " (4)" for 2 missing and 2
    // translated.
    QCOMPARE(sheet.count(ExportViewController::AllTokensType), QStringLiteral(" (%1)").arg(missing + translated));
    QVERIFY(sheet.wizard->nextButton()->isEnabled());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.strings"));
    sheet.exportTo(path);
    // A finished export closes the wizard.
    QVERIFY(!sheet.wizard->isVisible());
    ReadBack store;
    XRTranslationStringsFileReader reader;
    reader.setMainContext(store.main());
    // The reader needs both the store's context and a document to attach the texts it reads.
    reader.setDocument(&store);
    Error error;
    QVERIFY2(reader.readTranslationFileWithPath(path, &error), qPrintable(error.localizedDescription()));
    // Turns the pop-up text into a language code. "German (de)" cut after '(' is "de)", and
    // chopping the last character leaves "de".
    const QString language = target.section(QLatin1Char('('), 1).chopped(1);
    QCOMPARE(store.keys(Localizable, language), localizableKeys);
    QCOMPARE(store.keys(Other, language), otherKeys);
    // Without the source language, no English block was written.
    QCOMPARE(store.keys(Localizable, QStringLiteral("en")), QStringList());
    // The chosen type is stored as the last export type.
    QCOMPARE(Preferences::sharedInstance().lastExportType(), type);
}

void ExportViewControllerTest::exportedTextsReadBackUnchanged_data()
{
    QTest::addColumn<int>("destination");
    QTest::newRow("translation .strings") << int(ExportViewController::TranslationStringsDestination);
    QTest::newRow("XLIFF") << int(ExportViewController::XliffDestination);
}

void ExportViewControllerTest::exportedTextsReadBackUnchanged()
{
    QFETCH(int, destination);
    ExportSheet sheet;
    // Quotes, a literal backslash and n, a tab, a real newline, XML markup characters and
    // characters outside the Basic Multilingual Plane must all survive escaping in both formats.
    const QString tricky = QStringLiteral("Say \"hi\"\\n\tthen\nleave & <go> 😀 𝄞 é");
    const QString trickySource = QStringLiteral("Line one\nline \\ two \"quoted\" 🎉");
    sheet.project.texts.edit(Localizable, "hello", "de", tricky);
    sheet.project.texts.edit(Localizable, "hello", "en", trickySource);
    sheet.chooseDestination(ExportViewController::ExportDestination(destination));

    QTemporaryDir dir;
    // The path has no extension; the export adds the one for its destination.
    const QString path = dir.filePath(QStringLiteral("export"));
    sheet.exportTo(path);
    const QString written = destination == ExportViewController::XliffDestination ? path + QStringLiteral(".xliff")
                                                                                  : path + QStringLiteral(".strings");
    QVERIFY(QFileInfo::exists(written));
    // The folder holds only the file with the added extension, so nothing was written under the
    // bare name or left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { QFileInfo(written).fileName() });

    ReadBack store;
    Error error;
    if (destination == ExportViewController::XliffDestination) {
        XliffFileReader reader;
        reader.setMainContext(store.main());
        QVERIFY2(reader.readFileWithPath(written, &error), qPrintable(error.localizedDescription()));
    } else {
        XRTranslationStringsFileReader reader;
        reader.setMainContext(store.main());
        reader.setDocument(&store);
        QVERIFY2(reader.readTranslationFileWithPath(written, &error), qPrintable(error.localizedDescription()));
    }
    QCOMPARE(store.text(Localizable, "hello", "de"), tricky);
    QCOMPARE(store.text(Localizable, "hello", "en"), trickySource);
    // An untouched text in the deeper file comes back too, so the edits did not push out the rest.
    QCOMPARE(store.text(Other, "title", "de"), QStringLiteral("Titel"));
}

void ExportViewControllerTest::destinationsRememberTheirSettings()
{
    // The provider list's refresh goes to a closed port: no test leaves this machine.
    ExportSheet sheet({ { "lastExportDestination", 0 }, { "lastIncludeSourceLanguage", false },
        { "providerListURL", "http://127.0.0.1:1/providers.json" } });
    // A remembered service destination puts the provider page after this one at once.
    QCOMPARE(sheet.page->exportDestination(), int(ExportViewController::TranslationServiceDestination));
    // The service destination adds the provider page, which turns the final button into Next.
    QCOMPARE(sheet.wizard->pages().size(), 2);
    QCOMPARE(sheet.wizard->nextButton()->text(), QStringLiteral("Next"));
    // With the service, a text field stands where the check box is, and the source pop-up stays
    // enabled.
    QVERIFY(sheet.page->sourceLanguageTextField()->isVisibleTo(sheet.page));
    QVERIFY(!sheet.page->sourceLanguageCheckBox()->isVisibleTo(sheet.page));
    QVERIFY(sheet.page->sourceLanguagePopUpButton()->isEnabled());

    // Picking .strings stores 1 at once and drops the provider page. It also shows the check box,
    // which starts unticked from the stored false, with the source pop-up disabled.
    sheet.chooseDestination(ExportViewController::TranslationStringsDestination);
    QCOMPARE(Preferences::sharedInstance().lastExportDestination(), 1);
    QCOMPARE(sheet.wizard->pages().size(), 1);
    QVERIFY(sheet.page->sourceLanguageCheckBox()->isVisibleTo(sheet.page));
    QVERIFY(!sheet.page->sourceLanguageCheckBox()->isChecked());
    QVERIFY(!sheet.page->sourceLanguagePopUpButton()->isEnabled());

    // Ticking the box stores true, enables the pop-up and makes the export content carry an
    // English language block.
    sheet.page->sourceLanguageCheckBox()->click();
    QVERIFY(Preferences::sharedInstance().lastIncludeSourceLanguage());
    QVERIFY(sheet.page->sourceLanguagePopUpButton()->isEnabled());
    QVERIFY(ProjectExporter::content(sheet.page->exportChoices(ProjectExporter::Format::TranslationStrings))
                .contains(QStringLiteral("@LANGUAGE en")));
}

void ExportViewControllerTest::theFormKeepsItsPlaceAcrossDestinations()
{
    ExportSheet sheet({ { "lastExportDestination", 1 }, { "providerListURL", "http://127.0.0.1:1/providers.json" } });
    // A fixed size keeps the layout the same for every measurement.
    sheet.wizard->resize(560, 640);
    QComboBox *destination = sheet.page->exportDestinationPopUpButton();
    const auto fieldX = [&] {
        // Posted events are flushed and the layout is activated, so the positions read are those
        // after the destination change has relaid the form.
        QCoreApplication::sendPostedEvents();
        sheet.page->layout()->activate();
        return std::pair { destination->x(), sheet.page->sourceLanguagePopUpButton()->x() };
    };
    const auto before = fieldX();
    for (const auto choice : { ExportViewController::TranslationServiceDestination,
             ExportViewController::XliffDestination, ExportViewController::TranslationStringsDestination }) {
        sheet.chooseDestination(choice);
        // The destination pop-up and the source pop-up keep their x positions for every
        // destination, so the form does not jump sideways.
        QCOMPARE(fieldX(), before);
    }
}

void ExportViewControllerTest::theProviderPageGetsLanguagesTextAndCounts()
{
    ExportSheet sheet({ { "providerListURL", "http://127.0.0.1:1/providers.json" } });
    sheet.chooseDestination(ExportViewController::TranslationServiceDestination);
    // With the service destination, Next moves to the provider page instead of exporting.
    sheet.wizard->nextButton()->click();
    auto *providers = qobject_cast<TranslationServiceViewController *>(sheet.wizard->currentPage());
    QVERIFY(providers);
    QCOMPARE(providers->sourceLanguage(), QStringLiteral("en"));
    QCOMPARE(providers->targetLanguage(), QStringLiteral("de"));
    QVERIFY(providers->xliffContent().contains(QStringLiteral("target-language=\"de\"")));
    // The provider page gets the page's languages, the XLIFF text aimed at German, and the same
    // two counts of 2 that the page shows.
    QCOMPARE(providers->tokenStats(), TokenStats({ 2, 2 }));

    // Going back and choosing XLIFF removes the provider page again, so the final button reads
    // Export.
    sheet.wizard->previousClicked();
    sheet.chooseDestination(ExportViewController::XliffDestination);
    QCOMPARE(sheet.wizard->pages().size(), 1);
    QCOMPARE(sheet.wizard->nextButton()->text(), QStringLiteral("Export"));
}

void ExportViewControllerTest::comingBackToThePageKeepsExportEnabledForTheTickedFiles()
{
    ExportSheet sheet;
    auto *later = new QLabel(QStringLiteral("a later page"));
    // A later page makes Next move to that page instead of exporting.
    sheet.wizard->addWizardPage(later);
    sheet.wizard->nextButton()->click();
    QCOMPARE(sheet.wizard->currentPage(), later);
    sheet.wizard->previousButton()->click();
    // Once the extra page is gone, the export page is last again. Its button must read Export and
    // stay enabled for the files still ticked.
    sheet.wizard->removeWizardPage(later);

    QCOMPARE(sheet.wizard->currentPage(), sheet.page);
    QCOMPARE(sheet.wizard->nextButton()->text(), QStringLiteral("Export"));
    QVERIFY(sheet.wizard->nextButton()->isEnabled());
}

void ExportViewControllerTest::charactersXmlCannotCarryAreLogged()
{
    ExportSheet sheet;
    // U+0001 is a control character that XML 1.0 cannot carry.
    sheet.project.texts.edit(Localizable, "hello", "de", QStringLiteral("Hal") + QChar(1) + QStringLiteral("lo"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xliff"));
    sheet.exportTo(path);

    const auto &log = static_cast<HeadlessDocumentLog &>(sheet.project.document.window().log());
    // The warning is found by the key's name in its message.
    const auto warning = std::find_if(log.entries().cbegin(), log.entries().cend(),
        [](const LoggingObject &entry) { return entry.message().contains(QStringLiteral("hello")); });
    QVERIFY(warning != log.entries().cend());
    // The export still writes the file despite the warning.
    QVERIFY(QFileInfo(path).size() > 0);
}

void ExportViewControllerTest::anEmptyExportIsRefused()
{
    ExportSheet sheet;
    sheet.chooseType(ExportViewController::TranslatedTokensType);
    sheet.chooseTarget(QStringLiteral("French (fr)"));
    sheet.page->selectNone();
    // French has no translated key in Other, so a translated-only export of that file has nothing
    // to write.
    sheet.tick(Other);
    sheet.chooseDestination(ExportViewController::TranslationStringsDestination);
    // The button stays enabled; the refusal comes only on the click.
    QTRY_VERIFY(sheet.wizard->nextButton()->isEnabled());

    sheet.wizard->nextButton()->click();
    auto *alert = sheet.wizard->findChild<QMessageBox *>();
    QVERIFY(alert);
    QCOMPARE(alert->text(), QStringLiteral("Export content empty"));
    // The alert comes before any save dialog, and the wizard stays open.
    QVERIFY(!sheet.wizard->findChild<QFileDialog *>());
    QVERIFY(sheet.wizard->isVisible());
}

void ExportViewControllerTest::aFailedWriteShowsTheErrorAndLeavesNoFile()
{
    ExportSheet sheet;
    QTemporaryDir dir;
    // A file where the folder should be: no program, not even root's, can write there.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    sheet.exportTo(blocker.fileName() + QStringLiteral("/export.xliff"));

    auto *alert = sheet.wizard->findChild<QMessageBox *>();
    QVERIFY(alert);
    QCOMPARE(alert->text(), QStringLiteral("The export file could not be written."));
    // The informative text carries the underlying error.
    QVERIFY(!alert->informativeText().isEmpty());
    QVERIFY(sheet.wizard->isVisible());
    // Listing hidden and system entries as well shows that no partial or temporary file was left
    // next to the blocker.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList { "blocker" });
}

void ExportViewControllerTest::cancellingTheSaveDialogClosesTheWizard()
{
    ExportSheet sheet;
    sheet.wizard->nextButton()->click();
    auto *savePanel = sheet.wizard->findChild<QFileDialog *>();
    QVERIFY(savePanel);
    QCOMPARE(savePanel->windowTitle(), QStringLiteral("Select Export File"));
    // Rejecting the save dialog ends the whole wizard, not just the dialog.
    savePanel->reject();
    QVERIFY(!sheet.wizard->isVisible());
}

QTEST_MAIN(ExportViewControllerTest)
#include "tst_exportviewcontroller.moc"

/*
 * Opens a project, shows the export wizard offscreen with one export page and times what the user
 * waits for. This covers the sheet opening, a check of the top tree node, Select All, and an
 * export to each destination. Measured steps go through millisecondsOf, and repeated ones through
 * bestOf, which keeps the smallest. Selections start from selectNone() outside the timed part, and
 * each export reopens the wizard first, because finishing an export closes it.
 */
#include "ExportPageBenchmark.h"

#include "BenchJson.h"

#include "app/DerevireduvuZurevaDocument.h"
#include "ui/navigation/XRNavigationTreeModel.h"
#include "ui/widgets/WizardViewController.h"
#include "ui/wizard/ExportViewController.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeView>

#include <algorithm>
#include <functional>

namespace {
// The first run always happens, so a runs value of zero or less still gives one measurement.
double bestOf(int runs, const std::function<double()> &run)
{
    double best = run();
    for (int index = 1; index < runs; ++index)
        best = std::min(best, run());
    return best;
}

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

// A click on the top node's check box; the page counts once the event loop runs.
void clickTopCheckBox(ExportViewController &page)
{
    QAbstractItemModel *model = page.navigationOutlineView()->model();
    const qint64 before = page.tokenStats().totalCount();
    model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    // The page updates its counts later, so events are processed until the total differs from the
    // count before the click.
    while (page.tokenStats().totalCount() == before)
        QApplication::processEvents();
}

// The final button, then the save dialog answered with the path; done when it is written.
void exportTo(WizardViewController &wizard, const QString &path)
{
    // The final button opens the save dialog as a child of the wizard, which is then found, given
    // the path and accepted.
    wizard.nextButton()->click();
    auto *savePanel = wizard.findChild<QFileDialog *>();
    savePanel->selectFile(path);
    static_cast<QDialog *>(savePanel)->accept();
    delete savePanel;
}
} // namespace

ExportPageBenchmark::ExportPageBenchmark(QString projectPath, QString outputFolder, int repeat)
    : m_projectPath(std::move(projectPath)), m_outputFolder(std::move(outputFolder)), m_repeat(repeat)
{ }

QJsonObject ExportPageBenchmark::run() const
{
    QJsonObject report;
    DerevireduvuZurevaDocument document;
    const double openMs = millisecondsOf(
        [&] { report.insert("opened", document.prepareWithURL(QUrl::fromLocalFile(m_projectPath), nullptr)); });
    report.insert("openMs", openMs);
    BenchJson::addProjectCounts(report, document.managedObjectContext());

    QWidget window;
    // The wizard is a child of `window`, so Qt deletes it when `window` goes out of scope.
    auto *wizard = new WizardViewController(&window);
    auto *page = new ExportViewController;
    page->setDocument(&document);
    wizard->setPages({ page });
    window.show();
    const double sheetMs = millisecondsOf([&] { wizard->beginSheetModalForWindow(&window); });
    report.insert("sheetOpenMs", sheetMs);
    report.insert("files", page->selectedFiles().size());
    // The last language: its texts come last in each key's list, the longest search.
    QComboBox *target = page->targetLanguagePopUpButton();
    // The last entry in the list is chosen as the target language.
    target->setCurrentIndex(target->count() - 1);
    report.insert("targetLanguage", target->currentText());

    report.insert("tickTopNodeMs", bestOf(m_repeat, [&] {
        // Clearing the selection happens outside the timed part, so each run starts from nothing
        // selected.
        page->selectNone();
        return millisecondsOf([&] { clickTopCheckBox(*page); });
    }));
    report.insert("selectAllMs", bestOf(m_repeat, [&] {
        page->selectNone();
        return millisecondsOf([&] { page->selectAll(); });
    }));
    report.insert("missing", page->tokenStats().missingCount);
    report.insert("translated", page->tokenStats().translatedCount);

    const struct
    {
        ExportViewController::ExportDestination destination;
        const char *name;
        const char *file;
    } exports[] = { { ExportViewController::XliffDestination, "exportXliffMs", "export.xliff" },
        { ExportViewController::TranslationStringsDestination, "exportStringsMs", "export.strings" } };
    for (const auto &each : exports) {
        QComboBox *destination = page->exportDestinationPopUpButton();
        destination->setCurrentIndex(destination->findData(each.destination));
        // setCurrentIndex does not emit activated, which only follows a user's choice, so the
        // signal is emitted here for the page to switch destination.
        emit destination->activated(destination->currentIndex());
        const QString path = m_outputFolder + QLatin1Char('/') + QLatin1String(each.file);
        report.insert(QLatin1String(each.name), bestOf(m_repeat, [&] {
            // The export closes the wizard; each run opens it again as the user would, and
            // writes a new file (an existing one would be confirmed in a dialog).
            QFile::remove(path);
            wizard->beginSheetModalForWindow(&window);
            return millisecondsOf([&] { exportTo(*wizard, path); });
        }));
        // The written file's size is stored under its file name, which is 0 if no file was
        // written.
        report.insert(QLatin1String(each.file), QFileInfo(path).size());
    }
    return report;
}

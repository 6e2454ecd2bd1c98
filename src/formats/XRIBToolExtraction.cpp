/*
 * Runs ibtool over many files on parallel threads, each run writing a .strings file named by its
 * slot number into the temporary folder and reading it back. m_indexOfPath maps each path to its
 * slot in m_extracted; later calls append slots and skip paths seen before. extract() waits for
 * every thread, so the slots are complete before extractedForPath reads them.
 */
#include "formats/XRIBToolExtraction.h"

#include "platform/InputFile.h"
#include "platform/TextFile.h"
#include "platform/XmlEntityGuard.h"

#include <QFile>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

// Whatever tool "ibtoolPath" names never sees a file that declares entities.
bool mayBeGivenToTheTool(const QString &path)
{
    // The reason an open failed is not kept; a file that cannot be opened is simply left out.
    QFile file;
    QString reason;
    return InputFile::open(file, path, reason) && !XmlEntityGuard::checkProlog(&file);
}

} // namespace

XRIBToolExtraction::XRIBToolExtraction(QString ibtoolPath)
    : m_ibtoolPath(std::move(ibtoolPath)), m_maximumRuns(std::max(1, QThread::idealThreadCount()))
{ }

void XRIBToolExtraction::extract(const QStringList &paths, const std::function<bool()> &isCancelled)
{
    QStringList runPaths;
    for (const QString &path : paths) {
        // The index is filled as the loop goes, so a path given twice, or run by an earlier call,
        // runs only once.
        if (!m_indexOfPath.contains(path) && mayBeGivenToTheTool(path)) {
            // The slot is the count of existing slots plus the place in this run: with 3 slots
            // filled, the second new path gets slot 4, which the resize below creates.
            m_indexOfPath.insert(path, qsizetype(m_extracted.size() + runPaths.size()));
            runPaths.append(path);
        }
    }
    if (runPaths.isEmpty() || !m_folder.isValid())
        return;
    const qsizetype first = qsizetype(m_extracted.size());
    m_extracted.resize(m_extracted.size() + runPaths.size());
    // Each increment hands one thread an index of its own, so no two threads write one slot;
    // m_extracted is sized before any thread starts, so it never moves while they write.
    std::atomic<qsizetype> next = 0;
    std::atomic_bool cancelled = false;
    // Each runner takes the next file until none is left; each slot is written by one.
    auto runNext = [&] {
        for (qsizetype index = next++; index < runPaths.size(); index = next++) {
            if (cancelled || (isCancelled && isCancelled())) {
                // The shared flag stops the other threads at their next file without asking
                // isCancelled again; the slots they do not reach stay empty.
                cancelled = true;
                return;
            }
            m_extracted[first + index] = extractOne(runPaths[index], int(first + index));
        }
    };
    std::vector<std::unique_ptr<QThread>> runners;
    const qsizetype runnerCount = std::min<qsizetype>(m_maximumRuns, runPaths.size());
    for (qsizetype runner = 0; runner < runnerCount; ++runner) {
        runners.emplace_back(QThread::create(runNext));
        runners.back()->start();
    }
    for (const std::unique_ptr<QThread> &runner : runners)
        runner->wait();
}

const XRIBToolExtraction::Extracted *XRIBToolExtraction::extractedForPath(const QString &path) const
{
    const auto found = m_indexOfPath.constFind(path);
    // A slot left empty by cancelling gives nullptr, as an unknown path does.
    if (found == m_indexOfPath.cend() || !m_extracted[found.value()])
        return nullptr;
    return &*m_extracted[found.value()];
}

XRIBToolExtraction::Extracted XRIBToolExtraction::extractOne(const QString &path, int index) const
{
    Extracted extracted;
    XRIBToolTask task(m_ibtoolPath);
    task.setTimeout(m_timeout);
    // The slot number names the output, so runs side by side never share a file.
    const QString stringsPath = m_folder.filePath(QStringLiteral("%1.strings").arg(index));
    // "--" ends the options: no file name is ever read as one.
    if (task.runIBToolWithParameters(
            { QStringLiteral("--generate-strings-file"), stringsPath, QStringLiteral("--"), path },
            &extracted.runError)) {
        // The text is read only after a run that succeeded; what the tool printed is kept either
        // way.
        if (std::optional<TextFile> strings = TextFile::read(stringsPath))
            extracted.text = strings->text();
    }
    extracted.standardOut = task.standardOut();
    extracted.standardError = task.standardError();
    return extracted;
}

#include "app/DocumentLoad.h"

#include "model/File.h"

#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>

namespace {
// How often the caller's thread fetches the reports: often enough for a progress bar.
constexpr int ReportInterval = 30;

// Loads run one after another on one long-lived thread: glibc's malloc gives each thread
// an arena of its own, and the memory of a closed project is reused by the next load only
// when it allocates from the same arena. A thread per load left the closed project's
// memory to whichever thread took over its arena. With room for one thread only, a load
// started while the last one's thread is still winding down waits for that thread
// instead of starting another.
class LoadingThreads : public QThreadPool
{
public:
    LoadingThreads()
    {
        setExpiryTimeout(-1);
        setMaxThreadCount(1);
    }
};

QThreadPool &loadingThreads()
{
    static LoadingThreads threads;
    return threads;
}
} // namespace

DocumentLoad::DocumentLoad(std::function<void(DocumentLoad &)> work, QObject *parent)
    : QObject(parent), m_work(std::move(work))
{ }

DocumentLoad::~DocumentLoad()
{
    if (!m_running)
        return;
    cancel();
    m_workDone.acquire();
}

void DocumentLoad::run(bool keepEventLoop)
{
    m_running = true;
    QEventLoop loop;
    // The caller's thread fetches the reports at its own pace: woken by the loading thread
    // for each file, it would take the core from it a thousand times for a small project.
    QTimer deliveries;
    deliveries.callOnTimeout(this, &DocumentLoad::deliverReports);
    if (keepEventLoop) {
        connect(this, &DocumentLoad::workReturned, &loop, &QEventLoop::quit);
        deliveries.start(ReportInterval);
    }
    loadingThreads().start([this] {
        try {
            m_work(*this);
        } catch (...) {
            m_failure = std::current_exception();
        }
        m_returned = true;
        QMetaObject::invokeMethod(this, &DocumentLoad::workReturned, Qt::QueuedConnection);
        m_workDone.release();
    });
    if (keepEventLoop) {
        loop.exec();
        // The loop also ends when the application quits: the store stays the loading
        // thread's until it is done, which a cancel brings near.
        if (!m_returned)
            cancel();
    }
    m_workDone.acquire();
    // The reports made since the last fetch, the count of all files among them.
    if (keepEventLoop)
        deliverReports();
    m_running = false;
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}

void DocumentLoad::willReadFile(const File *file, const Language *language)
{
    report(m_filesStarted++, file->relativePathForLanguage(language));
}

void DocumentLoad::didReadAllFiles()
{
    report(m_fileCount, QString());
}

void DocumentLoad::report(qsizetype filesRead, const QString &currentFile)
{
    const QMutexLocker locker(&m_reportsMutex);
    m_reports.append({ filesRead, m_fileCount, currentFile });
}

void DocumentLoad::deliverReports()
{
    QList<Report> reports;
    {
        const QMutexLocker locker(&m_reportsMutex);
        reports.swap(m_reports);
    }
    for (const Report &report : std::as_const(reports))
        emit progressed(report.filesRead, report.fileCount, report.currentFile);
}

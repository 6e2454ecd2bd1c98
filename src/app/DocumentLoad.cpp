#include "app/DocumentLoad.h"

#include "model/File.h"

#include <QEventLoop>
#include <QThread>

DocumentLoad::DocumentLoad(std::function<void(DocumentLoad &)> work, QObject *parent)
    : QObject(parent), m_work(std::move(work))
{ }

DocumentLoad::~DocumentLoad()
{
    if (!m_thread)
        return;
    cancel();
    m_thread->wait();
}

void DocumentLoad::run(bool keepEventLoop)
{
    m_thread.reset(QThread::create([this] { m_work(*this); }));
    QEventLoop loop;
    if (keepEventLoop)
        connect(m_thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    m_thread->start();
    if (keepEventLoop)
        loop.exec();
    // The loop also ends when the application quits: the store stays the loading
    // thread's until it is done, which a cancel brings near.
    if (!m_thread->isFinished() && keepEventLoop)
        cancel();
    m_thread->wait();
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
    QMetaObject::invokeMethod(
        this,
        [this, filesRead, fileCount = m_fileCount, currentFile] { emit progressed(filesRead, fileCount, currentFile); },
        Qt::QueuedConnection);
}

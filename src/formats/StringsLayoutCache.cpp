/*
 * Keeps background parse jobs, keyed by file path, on a pool of one thread so that a save can take
 * a layout that is already made. prefetch() reads a large file from disk and remember() takes text
 * already in hand; both go through keep(). keep() replaces any earlier job for the path and drops
 * the oldest path beyond Capacity. find() waits for the path's job and hands out its result only
 * when the bytes are unchanged.
 */
#include "formats/StringsLayoutCache.h"

#include "platform/Exception.h"

#include <QFileInfo>
#include <QtConcurrent>

StringsLayoutCache::StringsLayoutCache()
{
    // One file at a time: the jobs run beside the user's work, not in place of it.
    m_pool.setMaxThreadCount(1);
}

StringsLayoutCache::~StringsLayoutCache()
{
    for (Job &job : m_jobs)
        job.cancel();
    // Blocks until the job now running, and any still queued, are done with the pool before the
    // members go.
    m_pool.waitForDone();
}

void StringsLayoutCache::prefetch(const QString &path)
{
    // A path with a job, finished or not, is not read again. A file that does not exist reports
    // size 0, so it is skipped too.
    if (m_jobs.contains(path) || QFileInfo(path).size() < PrefetchMinimumSize)
        return;
    keep(path, QtConcurrent::run(&m_pool, [path]() -> std::shared_ptr<const Parsed> {
        // Runs on the pool's thread. A file that cannot be read or decoded yields null, which
        // find() treats as nothing made.
        std::optional<QByteArray> bytes = TextFile::readBytes(path);
        std::optional<TextFile> text = bytes ? TextFile::fromBytes(*bytes, path) : std::nullopt;
        return text ? parsed(std::move(*bytes), std::move(*text)) : nullptr;
    }));
}

void StringsLayoutCache::remember(const QString &path, QByteArray bytes, TextFile text)
{
    keep(path, QtConcurrent::run(&m_pool, [bytes = std::move(bytes), text = std::move(text)]() mutable {
        return parsed(std::move(bytes), std::move(text));
    }));
}

std::shared_ptr<const StringsLayoutCache::Parsed> StringsLayoutCache::find(const QString &path, const QByteArray &bytes)
{
    auto job = m_jobs.find(path);
    if (job == m_jobs.end() || job->isCanceled())
        return nullptr;
    // result() blocks until the job is done, so a save that comes while the file is still being
    // parsed waits for it rather than parsing the file a second time.
    const std::shared_ptr<const Parsed> found = job->result();
    // Any byte changed since, by this program or another, makes the result unusable.
    return found && found->bytes == bytes ? found : nullptr;
}

void StringsLayoutCache::keep(const QString &path, Job job)
{
    if (auto kept = m_jobs.find(path); kept != m_jobs.end()) {
        kept->cancel();
        m_order.removeOne(path);
    }
    m_jobs.insert(path, std::move(job));
    m_order.append(path);
    // With Capacity 8, keeping a ninth path cancels and drops the job of the path kept longest
    // ago.
    if (m_order.size() > Capacity)
        m_jobs.take(m_order.takeFirst()).cancel();
}

std::shared_ptr<const StringsLayoutCache::Parsed> StringsLayoutCache::parsed(QByteArray bytes, TextFile text)
{
    auto result = std::make_shared<Parsed>(Parsed { std::move(bytes), std::move(text), std::nullopt });
    try {
        result->layout.emplace(result->text.text());
    } catch (const Exception &) {
        // Left to the save, which reports where the text stops parsing.
    }
    return result;
}

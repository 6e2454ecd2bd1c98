#pragma once

#include "formats/StringsFileLayout.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <memory>
#include <optional>

// The layouts of the .strings files a save is about to patch, made ahead on a thread of
// their own: a large file the user starts to edit is read and parsed at once, and the
// text a save wrote is parsed for the next save. A save takes one only when the file's
// bytes are exactly those it was made from, so whatever another program wrote is seen.
class StringsLayoutCache
{
public:
    struct Parsed
    {
        QByteArray bytes;
        TextFile text;
        // None when the text does not parse.
        std::optional<StringsFileLayout> layout;
    };

    StringsLayoutCache();
    ~StringsLayoutCache();
    StringsLayoutCache(const StringsLayoutCache &) = delete;
    StringsLayoutCache &operator=(const StringsLayoutCache &) = delete;

    // Reads and parses the file ahead unless that is done or under way; small files,
    // read and parsed in less time than waiting for a thread takes, are left alone.
    void prefetch(const QString &path);
    // The bytes now on disk were written from the text: parsed ahead for the next save.
    void remember(const QString &path, QByteArray bytes, TextFile text);
    // What was made from exactly these bytes of the file, waiting for a job under way;
    // null when nothing was (or the bytes differ).
    std::shared_ptr<const Parsed> find(const QString &path, const QByteArray &bytes);

    // Files smaller than this are not read ahead.
    static constexpr qint64 PrefetchMinimumSize = 256 * 1024;
    // How many files are kept; the one kept longest goes first.
    static constexpr qsizetype Capacity = 8;

private:
    using Job = QFuture<std::shared_ptr<const Parsed>>;
    void keep(const QString &path, Job job);
    static std::shared_ptr<const Parsed> parsed(QByteArray bytes, TextFile text);

    QThreadPool m_pool;
    QHash<QString, Job> m_jobs;
    QStringList m_order;
};

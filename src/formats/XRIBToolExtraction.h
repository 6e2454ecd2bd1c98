#pragma once

#include "formats/XRIBToolTask.h"
#include "platform/Error.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// Extracts the texts of many interface files at once: ibtool runs for several files
// side by side (up to one run per core), all writing into one temporary folder that
// goes with this object. A run that hangs is stopped after the timeout; the others go
// on.
class XRIBToolExtraction
{
public:
    // What one run gave: the text, or what the tool said and why it did not finish.
    struct Extracted
    {
        std::optional<QString> text;
        QString standardOut;
        QString standardError;
        Error runError;
    };

    explicit XRIBToolExtraction(QString ibtoolPath);
    XRIBToolExtraction(const XRIBToolExtraction &) = delete;
    XRIBToolExtraction &operator=(const XRIBToolExtraction &) = delete;

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    // At most this many runs at once (at least one).
    void setMaximumRuns(int runs) { m_maximumRuns = std::max(1, runs); }

    // Runs the tool once for each file it may be given (one that opens and declares no
    // entities) and returns when all are done; no new run starts once isCancelled says so.
    void extract(const QStringList &paths, const std::function<bool()> &isCancelled = {});
    // nullptr for a path that was not run.
    const Extracted *extractedForPath(const QString &path) const;

private:
    Extracted extractOne(const QString &path, int index) const;

    QString m_ibtoolPath;
    std::chrono::milliseconds m_timeout = XRIBToolTask::DefaultTimeout;
    int m_maximumRuns;
    QTemporaryDir m_folder;
    // Empty for a file whose run never started (the extraction was cancelled).
    std::vector<std::optional<Extracted>> m_extracted;
    QHash<QString, qsizetype> m_indexOfPath;
};

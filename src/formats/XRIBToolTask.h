#pragma once

#include "platform/Error.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

class File;

// Runs the interface-file tool ("ibtoolPath") once as a child process and keeps what it
// printed on standard output and standard error.
class XRIBToolTask
{
    Q_DECLARE_TR_FUNCTIONS(XRIBToolTask)

public:
    // The tool's errors are reported as the reader's, so that the log pane shows them.
    static const QString ErrorDomain;
    enum class ErrorCode { ToolReportedErrors = 665, ToolDidNotRun = 666 };

    // taskWithIBToolPath() with the tool named by the options of the file's document.
    static std::unique_ptr<XRIBToolTask> task(const File *file);
    // A fresh task when a file exists at the path and the tool answers "--version" (asked
    // once per path and session); else nullptr (nothing is run when the file is missing).
    static std::unique_ptr<XRIBToolTask> taskWithIBToolPath(const QString &path);

    // How long a run may take before the tool counts as hung and is stopped.
    static constexpr std::chrono::milliseconds DefaultTimeout { 120000 };

    explicit XRIBToolTask(QString ibtoolPath) : m_ibtoolPath(std::move(ibtoolPath)) { }

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // Runs "--version"; a failed run is written to the console.
    bool isConfiguredCorrectly();

    bool runIBToolWithParameters(const QStringList &parameters, Error *error = nullptr);
    // Waits for the tool, reading both pipes while it runs. False with 666 when the tool
    // could not start, did not exit normally or was stopped after the timeout; true
    // otherwise, with 665 in *error when it printed on standard error. The exit status is
    // not examined.
    bool runDirectIBToolWithParameters(const QStringList &parameters, Error *error = nullptr);

    const QString &ibtoolPath() const { return m_ibtoolPath; }
    const QString &standardOut() const { return m_standardOut; }
    const QString &standardError() const { return m_standardError; }

private:
    QString m_ibtoolPath;
    QString m_standardOut;
    QString m_standardError;
    std::chrono::milliseconds m_timeout = DefaultTimeout;
};

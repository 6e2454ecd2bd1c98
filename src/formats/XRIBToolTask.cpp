#include "formats/XRIBToolTask.h"

#include "model/File.h"
#include "model/ProjectDocumentInterface.h"

#include <QDebug>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QSet>

const QString XRIBToolTask::ErrorDomain = QStringLiteral("XRStringsFileReader");

namespace {

Error taskError(XRIBToolTask::ErrorCode code, const QString &description)
{
    return Error(XRIBToolTask::ErrorDomain, int(code), { { Error::LocalizedDescriptionKey, description } });
}

QString argumentList(const QStringList &parameters)
{
    return QLatin1Char('(') + parameters.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

std::unique_ptr<XRIBToolTask> XRIBToolTask::task(const File *file)
{
    return taskWithIBToolPath(
        ProjectDocumentInterface::projectOptionsOf(file->persistentStoreCoordinator()).ibtoolPath);
}

std::unique_ptr<XRIBToolTask> XRIBToolTask::taskWithIBToolPath(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return nullptr;
    // The version is asked once a session: a save runs the tool for every language it
    // writes, and the check would double those runs. A tool that failed is asked again.
    // Projects are read on a thread of their own while the window may check the tool too.
    static QMutex checkedPathsMutex;
    static QSet<QString> checkedPaths;
    const QMutexLocker locker(&checkedPathsMutex);
    if (!checkedPaths.contains(path)) {
        // The checked task has run; the caller gets one that has not.
        XRIBToolTask check(path);
        if (!check.isConfiguredCorrectly())
            return nullptr;
        checkedPaths.insert(path);
    }
    return std::make_unique<XRIBToolTask>(path);
}

bool XRIBToolTask::isConfiguredCorrectly()
{
    Error error;
    if (runIBToolWithParameters({ QStringLiteral("--version") }, &error))
        return true;
    qWarning().noquote() << QStringLiteral("Error occured while checking ibtool: %1\n%2")
                                .arg(error.localizedDescription(), QDebug::toString(error.userInfo()));
    return false;
}

bool XRIBToolTask::runIBToolWithParameters(const QStringList &parameters, Error *error)
{
    return runDirectIBToolWithParameters(parameters, error);
}

bool XRIBToolTask::runDirectIBToolWithParameters(const QStringList &parameters, Error *error)
{
    QProcess process;
    process.setProgram(m_ibtoolPath);
    process.setArguments(parameters);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // waitForFinished keeps draining both pipes, so a large output cannot block the tool.
    const int timeout = int(m_timeout.count());
    const bool started = process.waitForStarted(timeout);
    const bool finished = started && process.waitForFinished(timeout);
    const bool hung = started && !finished && process.state() != QProcess::NotRunning;
    if (hung) {
        process.kill();
        process.waitForFinished(timeout);
    }
    m_standardOut = QString::fromUtf8(process.readAllStandardOutput());
    m_standardError = QString::fromUtf8(process.readAllStandardError());
    if (hung) {
        return Error::set(error,
            taskError(ErrorCode::ToolDidNotRun,
                tr("ibtool at path '%1' did not finish within %2 s and was stopped; arguments: %3")
                    .arg(m_ibtoolPath)
                    .arg(QString::number(double(m_timeout.count()) / 1000.0))
                    .arg(argumentList(parameters))));
    }
    if (!finished || process.exitStatus() != QProcess::NormalExit) {
        return Error::set(error,
            taskError(ErrorCode::ToolDidNotRun,
                tr("Could not run ibtool at path '%1' with arguments: %2")
                    .arg(m_ibtoolPath, argumentList(parameters))));
    }
    if (!m_standardError.isEmpty()) {
        const QString description
            = tr("Running ibtool at path '%1' with arguments: %2 returned the following errors: %3")
                  .arg(m_ibtoolPath, argumentList(parameters), m_standardError);
        qWarning().noquote() << description;
        Error::set(error, taskError(ErrorCode::ToolReportedErrors, description));
    }
    return true;
}

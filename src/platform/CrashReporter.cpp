/*
 * Keeps one process-wide crash reporter. Once started on Unix, it appends a line to a log file
 * when a fatal signal or an uncaught exception ends the process. startManager() opens the log
 * descriptor before installing any handler, so the handlers only write to an open descriptor. On
 * other platforms it reports failure and installs nothing.
 */
#include "platform/CrashReporter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>
#include <exception>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Opened before any crash: a handler may only make async-signal-safe calls.
int crashLogDescriptor = -1;

#ifdef Q_OS_UNIX
// Built by hand, since a signal handler may not allocate or format: up to 40 text characters, then
// the digits produced backwards and reversed, then a newline, which always fits in 64. Signal 11
// gives "fatal signal 11".
void writeLine(const char *text, int number)
{
    char line[64];
    int length = 0;
    for (const char *c = text; *c && length < 40; ++c)
        line[length++] = *c;
    char digits[12];
    int count = 0;
    do {
        digits[count++] = char('0' + number % 10);
        number /= 10;
    } while (number > 0 && count < 11);
    while (count > 0)
        line[length++] = digits[--count];
    line[length++] = '\n';
    [[maybe_unused]] const auto written = ::write(crashLogDescriptor, line, size_t(length));
}

void fatalSignalHandler(int signal)
{
    writeLine("fatal signal ", signal);
    // The default action is restored and the signal raised again, so the process still ends as
    // that signal would end it.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

void terminateHandler()
{
#ifdef Q_OS_UNIX
    writeLine("uncaught exception, terminate ", 0);
#endif
    std::abort();
}

} // namespace

CrashReporter &CrashReporter::sharedCrashReporter()
{
    static CrashReporter reporter;
    return reporter;
}

QString CrashReporter::crashLogPath() const
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder + QStringLiteral("/CrashReports/") + m_identifier + QStringLiteral(".log");
}

bool CrashReporter::startManager()
{
#ifdef Q_OS_UNIX
    // Already started: the log is open and the handlers are installed.
    if (crashLogDescriptor >= 0)
        return true;
    const QString path = crashLogPath();
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    crashLogDescriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (crashLogDescriptor < 0)
        return false;
    for (const int signal : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT })
        std::signal(signal, fatalSignalHandler);
    std::set_terminate(terminateHandler);
    return true;
#else
    return false;
#endif
}

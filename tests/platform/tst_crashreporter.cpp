/*
 * Runs its own binary again as a child with an environment variable set. In the child,
 * initTestCase starts the crash reporter and raises SIGSEGV. The parent checks that the child
 * crashed and that the reporter wrote one line naming the signal. The log lands under the
 * application's folder in a temporary XDG_DATA_HOME.
 */
#include "platform/CrashReporter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {
// Set in the child this test starts: it crashes on purpose.
const char *crashNowVariable = "CRASH_REPORTER_TEST_CRASH_NOW";
} // namespace

class CrashReporterTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fatalSignalLeavesALine();
};

void CrashReporterTest::initTestCase()
{
    // In the parent the variable is unset, so setup does nothing and the test runs normally.
    if (!qEnvironmentVariableIsSet(crashNowVariable))
        return;
    CrashReporter &reporter = CrashReporter::sharedCrashReporter();
    reporter.configureWithIdentifier(QStringLiteral("test"));
    if (reporter.startManager())
        std::raise(SIGSEGV);
    // Reached only when startManager fails. The child then exits normally, and the parent's
    // CrashExit check fails.
    std::exit(3);
}

void CrashReporterTest::fatalSignalLeavesALine()
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(crashNowVariable), QStringLiteral("1"));
    // Sends the child's data folder to a temporary directory, so the log path below is known and
    // removed afterwards.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    // The child gets the same test name, but its initTestCase raises the signal before any test
    // function runs.
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("fatalSignalLeavesALine") });
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    QFile log(home.path() + QStringLiteral("/tst_crashreporter/CrashReports/test.log"));
    QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
    // The log must hold exactly "fatal signal " with the number of SIGSEGV and a newline, and
    // nothing else.
    QCOMPARE(log.readAll(), QByteArray("fatal signal ") + QByteArray::number(SIGSEGV) + '\n');
}

QTEST_GUILESS_MAIN(CrashReporterTest)
#include "tst_crashreporter.moc"

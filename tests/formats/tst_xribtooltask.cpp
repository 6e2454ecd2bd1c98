#include "formats/XRIBToolTask.h"
#include "platform/UserDefaults.h"

#include "TestDefaults.h"
#include "TestScript.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestXRIBToolTask : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingToolGivesNoTask_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty path") << QString();
        QTest::newRow("no file at the path") << u"/nonexistent/ibtool"_s;
    }

    void missingToolGivesNoTask()
    {
        QFETCH(QString, path);
        QVERIFY(!XRIBToolTask::taskWithIBToolPath(path));
    }

    void builtToolAnswersVersion()
    {
        const TestDefaults defaults;
        std::unique_ptr<XRIBToolTask> task
            = XRIBToolTask::taskWithIBToolPath(UserDefaults::standardUserDefaults().stringForKey(u"ibtoolPath"_s));
        QVERIFY(task);
        QVERIFY(QFileInfo(task->ibtoolPath()).isExecutable());

        Error error;
        QVERIFY(task->runIBToolWithParameters({ u"--version"_s }, &error));
        QVERIFY(error.isNull());
        QVERIFY(!task->standardOut().trimmed().isEmpty());
        QVERIFY(task->standardError().isEmpty());
    }

    void scriptedRuns_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("standardOut");
        QTest::addColumn<QString>("standardError");

        QTest::newRow("output only") << "printf 'done'\n"_ba << true << 0 << u"done"_s << QString();
        // The exit status is not examined: only standard error and signals count.
        QTest::newRow("silent failure status") << "exit 3\n"_ba << true << 0 << QString() << QString();
        QTest::newRow("standard error, normal exit")
            << "printf 'out'; printf 'warning: w\\n' >&2\n"_ba << true << 665 << u"out"_s << u"warning: w\n"_s;
        QTest::newRow("standard error, failure status")
            << "printf 'fatal' >&2; exit 1\n"_ba << true << 665 << QString() << u"fatal"_s;
        QTest::newRow("killed by a signal")
            << "printf 'x' >&2; kill -KILL $$\n"_ba << false << 666 << QString() << QString();
        QTest::newRow("UTF-8 output") << "printf 'Gr\\303\\274\\303\\237e'\n"_ba << true << 0 << u"Grüße"_s
                                      << QString();
    }

    void scriptedRuns()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, result);
        QFETCH(int, code);
        QFETCH(QString, standardOut);
        QFETCH(QString, standardError);
        QTemporaryDir dir;
        const QString path = writeTestScript(dir, u"tool"_s, script);
        XRIBToolTask task(path);

        if (code == 665)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Running ibtool at path '.*' with arguments: "_s));
        Error error;
        QCOMPARE(task.runDirectIBToolWithParameters({ u"--generate-strings-file"_s, u"a b"_s }, &error), result);
        QCOMPARE(error.code(), code);
        if (code == 0)
            return;
        QCOMPARE(error.domain(), u"XRStringsFileReader"_s);
        QVERIFY(error.localizedDescription().contains(path));
        QVERIFY(error.localizedDescription().contains(u"a b"_s));
        if (result) {
            QCOMPARE(task.standardOut(), standardOut);
            QCOMPARE(task.standardError(), standardError);
            QVERIFY(error.localizedDescription().endsWith(standardError));
        }
    }

    // A tool that fills both pipes far beyond their buffers must not block on either.
    void largeOutputOnBothPipes()
    {
        QTemporaryDir dir;
        const QString path = writeTestScript(dir, u"tool"_s,
            "head -c 3000000 /dev/zero | tr '\\0' o\n"
            "head -c 3000000 /dev/zero | tr '\\0' e >&2\n"
            "head -c 100 /dev/zero | tr '\\0' o\n"_ba);
        XRIBToolTask task(path);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Running ibtool"_s));
        Error error;
        QVERIFY(task.runDirectIBToolWithParameters({}, &error));
        QCOMPARE(error.code(), 665);
        QCOMPARE(task.standardOut().size(), 3000100);
        QCOMPARE(task.standardError().size(), 3000000);
    }

    // A tool that never ends is stopped, and the error names what it was run on.
    void hungToolIsStopped()
    {
        QTemporaryDir dir;
        const QString path = writeTestScript(dir, u"tool"_s, "exec sleep 60\n"_ba);
        XRIBToolTask task(path);
        task.setTimeout(std::chrono::milliseconds(300));
        QElapsedTimer clock;
        clock.start();
        Error error;
        QVERIFY(!task.runDirectIBToolWithParameters({ u"--"_s, u"/p/Main.xib"_s }, &error));
        QVERIFY(clock.elapsed() < 30000);
        QCOMPARE(error.code(), 666);
        QVERIFY2(error.localizedDescription().contains(u"did not finish within 0.3 s"_s),
            qPrintable(error.localizedDescription()));
        QVERIFY(error.localizedDescription().contains(u"/p/Main.xib"_s));
    }

    void versionCheck_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("warning");

        QTest::newRow("answers") << "echo 'ibtool 1.0'\n"_ba << true << QString();
        QTest::newRow("answers on standard error") << "echo 'deprecated' >&2\n"_ba << true << u"^Running ibtool"_s;
        QTest::newRow("crashes") << "kill -SEGV $$\n"_ba << false << u"^Error occured while checking ibtool: "_s;
    }

    void versionCheck()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, configured);
        QFETCH(QString, warning);
        QTemporaryDir dir;
        const QString log = dir.filePath(u"calls"_s);
        const QString path = writeTestScript(dir, u"tool"_s, "echo \"$@\" >> '" + log.toUtf8() + "'\n" + script);
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));

        QCOMPARE(bool(XRIBToolTask::taskWithIBToolPath(path)), configured);
        QFile calls(log);
        QVERIFY(calls.open(QIODevice::ReadOnly));
        QCOMPARE(calls.readAll(), "--version\n"_ba);
    }

    void fileThatCannotRun()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tool"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        Error error;
        QVERIFY(!XRIBToolTask(path).runDirectIBToolWithParameters({ u"--version"_s }, &error));
        QCOMPARE(error.code(), 666);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Error occured while checking ibtool: "_s));
        QVERIFY(!XRIBToolTask::taskWithIBToolPath(path));
    }
};

QTEST_GUILESS_MAIN(TestXRIBToolTask)
#include "tst_xribtooltask.moc"

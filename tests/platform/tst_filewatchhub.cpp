#include "platform/FileWatchHub.h"

#include "FileWrites.h"

#include <QtTest>

#include <array>
#include <optional>

namespace {
// Long enough for an event to be told, should one be on its way.
constexpr int settleMs = 300;
constexpr int timeoutMs = 3000;

enum class Write { InPlace, Append, Permissions };

bool write(Write kind, const QString &path)
{
    QFile file(path);
    switch (kind) {
    case Write::InPlace:
        return file.open(QIODevice::WriteOnly) && file.write("\"a\" = \"changed\";\n") > 0;
    case Write::Append:
        return file.open(QIODevice::Append) && file.write("\"b\" = \"b\";\n") > 0;
    case Write::Permissions:
        return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    }
    return false;
}
} // namespace

Q_DECLARE_METATYPE(Write)

class TestFileWatchHub : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_first = m_dir.filePath(QStringLiteral("Localizable.strings"));
        m_second = m_dir.filePath(QStringLiteral("Main.strings"));
        QVERIFY(writeInPlace(m_first, "\"a\" = \"a\";\n") && writeInPlace(m_second, "\"m\" = \"m\";\n"));
    }

    void cleanup()
    {
        QFile::remove(m_first);
        QFile::remove(m_second);
    }

    // Two files of one folder share its watch; a change of one is told to its own
    // handlers only.
    void changeCallsOnlyThatFilesHandlers_data()
    {
        QTest::addColumn<Write>("kind");
        QTest::newRow("write in place") << Write::InPlace;
        QTest::newRow("append") << Write::Append;
        QTest::newRow("permissions") << Write::Permissions;
    }
    void changeCallsOnlyThatFilesHandlers()
    {
        QFETCH(Write, kind);
        FileWatchHub hub;
        int firstCalls = 0, secondCalls = 0;
        hub.watch(m_first, [&] { ++firstCalls; });
        hub.watch(m_second, [&] { ++secondCalls; });

        QVERIFY(write(kind, m_second));
        QTRY_VERIFY_WITH_TIMEOUT(secondCalls > 0, timeoutMs);
        QTest::qWait(settleMs);
        QCOMPARE(firstCalls, 0);
    }

    // A handler may end its own registration, another of its path, or one of another
    // path; an ended registration is never called again, the others still are.
    void handlerMayEndRegistrations_data()
    {
        QTest::addColumn<int>("ended");
        QTest::newRow("its own") << 0;
        QTest::newRow("another of its path") << 1;
        QTest::newRow("one of another path") << 2;
    }
    void handlerMayEndRegistrations()
    {
        QFETCH(int, ended);
        FileWatchHub hub;
        std::array<int, 3> calls {};
        std::array<int, 3> registrations {};
        std::optional<int> callsWhenEnded;
        registrations[0] = hub.watch(m_first, [&] {
            ++calls[0];
            if (!callsWhenEnded) {
                hub.unwatch(registrations[ended]);
                callsWhenEnded = calls[ended];
            }
        });
        registrations[1] = hub.watch(m_first, [&] { ++calls[1]; });
        registrations[2] = hub.watch(m_second, [&] { ++calls[2]; });

        QVERIFY(write(Write::Append, m_first) && write(Write::Append, m_second));
        QTRY_VERIFY_WITH_TIMEOUT(callsWhenEnded.has_value(), timeoutMs);
        QTest::qWait(settleMs);
        const std::array<int, 3> callsBefore = calls;
        QVERIFY(write(Write::Append, m_first) && write(Write::Append, m_second));
        for (int other = 0; other < 3; ++other) {
            if (other != ended)
                QTRY_VERIFY_WITH_TIMEOUT(calls[other] > callsBefore[other], timeoutMs);
        }
        QTest::qWait(settleMs);
        QCOMPARE(calls[ended], *callsWhenEnded);
    }

    // What happened to a file before it was watched is not told, also when its folder
    // was watched already.
    void earlierWritesAreNotTold()
    {
        FileWatchHub hub;
        int firstCalls = 0, secondCalls = 0;
        hub.watch(m_first, [&] { ++firstCalls; });
        QVERIFY(write(Write::Append, m_second));
        hub.watch(m_second, [&] { ++secondCalls; });
        QTest::qWait(settleMs);
        QCOMPARE(secondCalls, 0);

        QVERIFY(write(Write::Append, m_second));
        QTRY_VERIFY_WITH_TIMEOUT(secondCalls > 0, timeoutMs);
        QCOMPARE(firstCalls, 0);
    }

private:
    QTemporaryDir m_dir;
    QString m_first;
    QString m_second;
};

QTEST_GUILESS_MAIN(TestFileWatchHub)
#include "tst_filewatchhub.moc"

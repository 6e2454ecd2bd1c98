/*
 * Tests FileEventStream, which follows one path through a shared FileWatchHub and reports changes
 * to it in batches through its eventsOccurred signal. Each test builds a hub and a stream, sets a
 * short latency, attaches a QSignalSpy and calls start(). It then changes files on disk and counts
 * signals with timed waits. After each expected batch the test waits settleMs and counts again, so
 * a single change, even a burst of writes or an atomic replace, must give exactly one batch. init
 * gives every test a fresh file in one temporary folder.
 */
#include "platform/FileEventStream.h"
#include "platform/FileWatchHub.h"

#include "FileWrites.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {
// The stream's batching delay; settleMs is four times it, so a trailing batch would have time to
// show before the recount.
constexpr auto latency = 100ms;
// Long enough for a second batch to show, should one follow.
constexpr int settleMs = 400;
// Upper bound for each QTRY wait; passing it fails the check instead of hanging.
constexpr int timeoutMs = 3000;

// One value per data row; RenameAway and RenameOnto use the ".other" file that apply builds next
// to the path.
enum class Change { WriteInPlace, AppendTwice, AtomicReplace, Delete, RenameAway, RenameOnto };

// Returns false as soon as a file step fails, and && skips the steps after it, so the caller's
// QVERIFY stops that row.
bool apply(Change change, const QString &path)
{
    const QString other = path + QStringLiteral(".other");
    switch (change) {
    case Change::WriteInPlace:
        return writeInPlace(path, "\"a\" = \"changed\";\n");
    case Change::AppendTwice:
        return writeInPlace(path, "\"b\" = \"b\";\n", QIODevice::Append)
            && writeInPlace(path, "\"c\" = \"c\";\n", QIODevice::Append);
    case Change::AtomicReplace:
        return writeAtomically(path, "\"a\" = \"replaced\";\n");
    case Change::Delete:
        return QFile::remove(path);
    case Change::RenameAway:
        return QFile::rename(path, other);
    case Change::RenameOnto:
        // The target is removed before the rename because QFile::rename does not overwrite an
        // existing file.
        return writeInPlace(other, "\"a\" = \"moved\";\n") && QFile::remove(path) && QFile::rename(other, path);
    }
    return false;
}
} // namespace

// Lets Change serve as a QTest data column.
Q_DECLARE_METATYPE(Change)

class TestFileEventStream : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and every data row, so a row that deleted or renamed the
    // file still starts with it present.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("Localizable.strings"));
        QVERIFY(writeInPlace(m_path, "\"a\" = \"a\";\n"));
    }

    void cleanup() { QFile::remove(m_path); }

    // Every change of the watched path is one batch naming it; afterwards the stream
    // still sees the file that stands at the path, also when it is a new one.
    void reportsEachChangeOnceAndKeepsWatching_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("existsAfterwards");
        QTest::newRow("write in place") << Change::WriteInPlace << true;
        QTest::newRow("burst of writes") << Change::AppendTwice << true;
        QTest::newRow("atomic replace") << Change::AtomicReplace << true;
        QTest::newRow("delete") << Change::Delete << false;
        QTest::newRow("rename away") << Change::RenameAway << false;
        QTest::newRow("rename onto") << Change::RenameOnto << true;
    }
    // The first half checks that the change gives one batch naming m_path. The second half checks
    // that the stream still follows the path afterwards.
    void reportsEachChangeOnceAndKeepsWatching()
    {
        QFETCH(Change, change);
        QFETCH(bool, existsAfterwards);
        FileWatchHub hub;
        FileEventStream stream(m_path, hub);
        stream.setLatency(latency);
        // The spy is attached before start(), so no batch can slip past it.
        QSignalSpy spy(&stream, &FileEventStream::eventsOccurred);
        stream.start();

        QVERIFY(apply(change, m_path));
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, timeoutMs);
        QCOMPARE(spy.at(0).at(0).toStringList(), QStringList { m_path });
        // Recounting after settleMs proves that the burst or the multi-step replace did not split
        // into two batches.
        QTest::qWait(settleMs);
        QCOMPARE(spy.count(), 1);

        // The next change is reported as well: a write to the file, or its return.
        if (existsAfterwards)
            QVERIFY(writeInPlace(m_path, "\"a\" = \"again\";\n"));
        else
            QVERIFY(writeAtomically(m_path, "\"a\" = \"back\";\n"));
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, timeoutMs);
        QTest::qWait(settleMs);
        QCOMPARE(spy.count(), 2);
    }

    void repeatedAtomicReplacesAreEachReported()
    {
        FileWatchHub hub;
        FileEventStream stream(m_path, hub);
        stream.setLatency(latency);
        QSignalSpy spy(&stream, &FileEventStream::eventsOccurred);
        stream.start();
        // round counts from 1 and doubles as the expected total: after the third replace, three
        // batches.
        for (int round = 1; round <= 3; ++round) {
            QVERIFY(writeAtomically(m_path, QByteArray("\"a\" = \"") + QByteArray::number(round) + "\";\n"));
            QTRY_COMPARE_WITH_TIMEOUT(spy.count(), round, timeoutMs);
        }
        QTest::qWait(settleMs);
        QCOMPARE(spy.count(), 3);
    }

    // A language folder deleted and made again is watched again: the file's coming back
    // is reported, with the folder or after it, and so is a later change of the file.
    void folderMadeAgainIsWatchedAgain_data()
    {
        QTest::addColumn<bool>("fileWithFolder");
        QTest::newRow("file with the folder") << true;
        QTest::newRow("file after the folder") << false;
    }
    void folderMadeAgainIsWatchedAgain()
    {
        QFETCH(bool, fileWithFolder);
        // A separate temporary folder, so removing de.lproj leaves m_dir and m_path alone.
        QTemporaryDir project;
        const QString folder = project.filePath(QStringLiteral("de.lproj"));
        const QString path = folder + QStringLiteral("/Localizable.strings");
        QVERIFY(QDir().mkpath(folder) && writeInPlace(path, "\"a\" = \"a\";\n"));
        FileWatchHub hub;
        FileEventStream stream(path, hub);
        stream.setLatency(latency);
        QSignalSpy spy(&stream, &FileEventStream::eventsOccurred);
        stream.start();

        // Removing the folder deletes the watched file, which is batch 1.
        QVERIFY(QDir(folder).removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, timeoutMs);
        QVERIFY(QDir().mkpath(folder));
        // In this row an empty folder comes back first; the recount shows that the folder alone is
        // not reported.
        if (!fileWithFolder) {
            QTest::qWait(settleMs);
            QCOMPARE(spy.count(), 1);
        }
        // The file's return is batch 2, whether it comes right after mkpath or after the settle.
        QVERIFY(writeInPlace(path, "\"a\" = \"b\";\n"));
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, timeoutMs);
        QTest::qWait(settleMs);
        // A later write giving batch 3 shows that the file inside the new folder is followed, not
        // just its return.
        QVERIFY(writeInPlace(path, "\"a\" = \"c\";\n"));
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 3, timeoutMs);
    }

    // Streams share one watcher; each hears only its own path, not the folder's other files.
    void reportsOnlyItsOwnPath()
    {
        const QString sibling = m_dir.filePath(QStringLiteral("Main.strings"));
        QVERIFY(writeInPlace(sibling, "\"m\" = \"m\";\n"));
        FileWatchHub hub;
        FileEventStream stream(m_path, hub);
        FileEventStream siblingStream(sibling, hub);
        for (FileEventStream *each : { &stream, &siblingStream }) {
            each->setLatency(latency);
            each->start();
        }
        QSignalSpy spy(&stream, &FileEventStream::eventsOccurred);
        QSignalSpy siblingSpy(&siblingStream, &FileEventStream::eventsOccurred);

        // Three kinds of folder activity: an atomic replace of the sibling, and a file made and
        // removed. Only the sibling's stream may hear the first, once; the others reach neither
        // stream.
        QVERIFY(writeAtomically(sibling, "\"m\" = \"changed\";\n"));
        QVERIFY(writeInPlace(m_dir.filePath(QStringLiteral("New.strings")), "\"n\" = \"n\";\n"));
        QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("New.strings"))));
        QTRY_COMPARE_WITH_TIMEOUT(siblingSpy.count(), 1, timeoutMs);
        QTest::qWait(settleMs);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(siblingSpy.count(), 1);
    }

    // A write before start(), and one after stop(), must stay silent.
    void reportsNothingBeforeStartOrAfterStop()
    {
        FileWatchHub hub;
        FileEventStream stream(m_path, hub);
        stream.setLatency(latency);
        QSignalSpy spy(&stream, &FileEventStream::eventsOccurred);
        QVERIFY(writeInPlace(m_path, "\"a\" = \"before start\";\n"));
        QTest::qWait(settleMs);
        stream.start();
        QVERIFY(writeInPlace(m_path, "\"a\" = \"burst cut short\";\n"));
        // 10 ms is far below the 100 ms latency, so stop() comes while the batch for the previous
        // write is still pending and must drop it.
        QTest::qWait(10);
        stream.stop();
        QVERIFY(writeInPlace(m_path, "\"a\" = \"after stop\";\n"));
        QTest::qWait(settleMs);
        QCOMPARE(spy.count(), 0);
    }

    // Ending every watch at once silences the streams that were running; a stream
    // started afterwards is watched afresh, and its stop finds nothing left to end.
    void unwatchAllSilencesRunningStreamsOnly()
    {
        const QString sibling = m_dir.filePath(QStringLiteral("Main.strings"));
        QVERIFY(writeInPlace(sibling, "\"m\" = \"m\";\n"));
        FileWatchHub hub;
        FileEventStream stream(m_path, hub);
        stream.setLatency(latency);
        QSignalSpy spy(&stream, &FileEventStream::eventsOccurred);
        stream.start();
        // Ends the registration start() just made; the atomic replace below must not reach the
        // stream.
        hub.unwatchAll();
        QVERIFY(writeAtomically(m_path, "\"a\" = \"after unwatch\";\n"));
        QTest::qWait(settleMs);
        QCOMPARE(spy.count(), 0);

        FileEventStream later(sibling, hub);
        later.setLatency(latency);
        QSignalSpy laterSpy(&later, &FileEventStream::eventsOccurred);
        later.start();
        // Stopping the stream whose watch unwatchAll already ended must not disturb the
        // registration that `later` holds; both of the following writes still reach it.
        stream.stop();
        QVERIFY(writeAtomically(sibling, "\"m\" = \"changed\";\n"));
        QTRY_COMPARE_WITH_TIMEOUT(laterSpy.count(), 1, timeoutMs);
        QVERIFY(writeInPlace(sibling, "\"m\" = \"again\";\n"));
        QTRY_COMPARE_WITH_TIMEOUT(laterSpy.count(), 2, timeoutMs);
        QCOMPARE(spy.count(), 0);
    }

private:
    // Lives as long as the test object, so every test and row shares this one folder.
    QTemporaryDir m_dir;
    QString m_path;
};

// Runs the tests without a GUI; QTRY and qWait spin the event loop of the application it creates,
// and the watch signals arrive through that loop.
QTEST_GUILESS_MAIN(TestFileEventStream)
#include "tst_fileeventstream.moc"

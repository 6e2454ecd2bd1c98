/*
 * Runs DownloadOperation through an OperationQueue against a local fake HTTP server and checks the
 * order of its state notifications, what it does to the target file and how it reports progress.
 * Each test adds a heap-allocated operation to the queue, which starts it on a later turn of the
 * event loop and disposes of it once finished, so tests wait on a completion block rather than on
 * the operation itself. The target is seeded with old content where it matters, and it must change
 * only after a complete, successful and validated download within the limits set on the operation.
 */
#include "FakeHttpServer.h"
#include "services/DownloadOperation.h"
#include "services/OperationQueue.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns <missing> rather than an empty array when the file cannot be read, so a missing file
// never equals an expected body.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failing QVERIFY returns from this helper only, so the calling test goes on after a failed
// write.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

} // namespace

class TestDownloadOperation : public QObject
{
    Q_OBJECT
private slots:
    void flagsChangeInOrder();
    void replacesTheFileOnlyOnSuccess_data();
    void replacesTheFileOnlyOnSuccess();
    void reportsProgressOnlyToABlock();
    void keepsTheFileForAReplyOutOfBounds_data();
    void keepsTheFileForAReplyOutOfBounds();
};

void TestDownloadOperation::flagsChangeInOrder()
{
    FakeHttpServer server;
    server.setHandler([](const FakeHttpServer::Request &) {
        // The fourth field delays the reply by 50 ms, so the operation stays executing for a
        // while.
        return FakeHttpServer::Reply { 200, "application/json", "{}", 50 };
    });
    QTemporaryDir dir;
    OperationQueue queue;
    auto *operation = new DownloadOperation(server.url("/providers.json"), dir.filePath("providers.json"));
    QStringList events;
    // Records every change notification in order, with both flags read at the moment each did
    // notification arrives.
    connect(operation, &Operation::valueWillChange, this, [&](const QString &key) { events << "will " + key; });
    connect(operation, &Operation::valueDidChange, this, [&, operation](const QString &key) {
        events << QStringLiteral("did %1 executing=%2 finished=%3")
                      .arg(key)
                      .arg(operation->isExecuting())
                      .arg(operation->isFinished());
    });
    bool completed = false;
    operation->setCompletionBlock([&completed] { completed = true; });
    // Tracks the operation's deletion, since ownership passes to the queue.
    QPointer<DownloadOperation> watched(operation);
    queue.addOperation(operation);
    QVERIFY(!operation->isExecuting()); // starts on a later turn of the event loop

    QTRY_VERIFY(completed);
    // Executing is turned on, then off, and only then is finished set, so no observer sees both
    // flags true at once.
    QCOMPARE(events,
        QStringList({ "will isExecuting", "did isExecuting executing=1 finished=0", "will isExecuting",
            "did isExecuting executing=0 finished=0", "will isFinished", "did isFinished executing=0 finished=1" }));
    QTRY_VERIFY(watched.isNull()); // the queue disposes of finished operations
}

void TestDownloadOperation::replacesTheFileOnlyOnSuccess_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("truncated");
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray fresh("{\"providers\":[]}");
    const QByteArray old("old list");
    // Only a complete 200 reply replaces the old list; every other row must leave it as it was.
    QTest::newRow("complete reply") << 200 << false << true << fresh;
    QTest::newRow("server error") << 500 << false << true << old;
    QTest::newRow("not found") << 404 << false << true << old;
    QTest::newRow("cut short") << 200 << true << true << old;
    QTest::newRow("no server") << 200 << false << false << old;
}

void TestDownloadOperation::replacesTheFileOnlyOnSuccess()
{
    QFETCH(int, status);
    QFETCH(bool, truncated);
    QFETCH(bool, serverUp);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    const QString target = dir.filePath("providers.json");
    writeFile(target, "old list");
    QUrl source;
    {
        FakeHttpServer probe; // a port that was free a moment ago is refused once closed
        source = probe.url("/providers.json");
    }
    FakeHttpServer server;
    // When serverUp is false the request still goes to the probe's closed port, and this server is
    // never contacted.
    if (serverUp)
        source = server.url("/providers.json");
    server.setHandler([&](const FakeHttpServer::Request &) {
        // truncated makes the fake server cut the reply short.
        return FakeHttpServer::Reply { status, "application/json", "{\"providers\":[]}", 0, truncated };
    });

    OperationQueue queue;
    auto *operation = new DownloadOperation(source, target);
    bool completed = false;
    operation->setCompletionBlock([&completed] { completed = true; });
    queue.addOperation(operation);
    QTRY_VERIFY_WITH_TIMEOUT(completed, 10000);
    QCOMPARE(contents(target), expected);
    // Only the target remains, so no partial or temporary download file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "providers.json" }); // no partial file left
}

void TestDownloadOperation::keepsTheFileForAReplyOutOfBounds_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("dripIntervalMs");
    QTest::addColumn<bool>("valid");

    // 8 KiB is eight times the 1024-byte cap set below.
    QTest::newRow("larger than the cap") << QByteArray(8 * 1024, 'x') << 0 << true;
    // 100 bytes at 50 ms each take about 5 s, far past the 500 ms deadline, while each byte
    // arrives well inside the 300 ms limit.
    QTest::newRow("drip-fed past the deadline") << QByteArray(100, 'x') << 50 << true;
    // A complete small body that the validator rejects.
    QTest::newRow("refused by the validator") << QByteArray("{}") << 0 << false;
}

void TestDownloadOperation::keepsTheFileForAReplyOutOfBounds()
{
    QFETCH(QByteArray, body);
    QFETCH(int, dripIntervalMs);
    QFETCH(bool, valid);
    FakeHttpServer server;
    server.setHandler([&](const FakeHttpServer::Request &) {
        FakeHttpServer::Reply reply { 200, "application/json", body };
        reply.dripIntervalMs = dripIntervalMs;
        return reply;
    });
    QTemporaryDir dir;
    const QString target = dir.filePath("providers.json");
    writeFile(target, "old list");
    OperationQueue queue;
    auto *operation = new DownloadOperation(server.url("/providers.json"), target);
    // A 1024-byte cap, a 500 ms deadline and a 300 ms limit, in the same order as the limits in
    // the HttpManager tests.
    operation->setLimits({ 1024, std::chrono::milliseconds(500), std::chrono::milliseconds(300) });
    operation->setValidator([valid](const QByteArray &) { return valid; });
    bool completed = false;
    operation->setCompletionBlock([&completed] { completed = true; });
    queue.addOperation(operation);
    QTRY_VERIFY_WITH_TIMEOUT(completed, 10000);
    // Whichever bound is hit, the old file is kept.
    QCOMPARE(contents(target), QByteArray("old list"));
}

void TestDownloadOperation::reportsProgressOnlyToABlock()
{
    FakeHttpServer server;
    const QByteArray body(100000, 'x');
    server.setHandler([&](const FakeHttpServer::Request &) {
        return FakeHttpServer::Reply { 200, "text/plain", body };
    });
    QTemporaryDir dir;
    OperationQueue queue;
    auto *operation = new DownloadOperation(server.url("/big"), dir.filePath("big"));
    QList<float> fractions;
    operation->setProgressBlock([&fractions](float fraction) { fractions << fraction; });
    bool completed = false;
    operation->setCompletionBlock([&completed] { completed = true; });
    queue.addOperation(operation);
    QTRY_VERIFY(completed);
    // At least one fraction arrives through the progress block, and the last one is exactly 1.0,
    // the downloaded body matching what was sent.
    QVERIFY(!fractions.isEmpty());
    QCOMPARE(fractions.last(), 1.0f);
    QCOMPARE(contents(dir.filePath("big")), body);
}

QTEST_GUILESS_MAIN(TestDownloadOperation)
#include "tst_downloadoperation.moc"

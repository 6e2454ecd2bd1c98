#include "platform/InotifyWatcher.h"

#include "FileWrites.h"

#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

namespace {
// Long enough for an event to be told, should one be on its way.
constexpr int settleMs = 300;
constexpr int timeoutMs = 3000;

enum class Change { ReplaceByRename, DeleteAndMakeAgain, MakeLater };
enum class Going { Deleted, MovedAway };

QSet<QString> toldPaths(const QSignalSpy &spy)
{
    QSet<QString> paths;
    for (const QList<QVariant> &signal : spy)
        paths.insert(signal.at(0).toString());
    return paths;
}

int inotifyQueueLength()
{
    QFile limit(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
    return limit.open(QIODevice::ReadOnly) ? limit.readAll().trimmed().toInt() : 0;
}

// Makes the next file descriptor fail to open while it lives.
class NoFreeDescriptor
{
public:
    NoFreeDescriptor()
    {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit lowered = m_saved;
        lowered.rlim_cur = rlim_t(lowestFree);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~NoFreeDescriptor() { setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    rlimit m_saved {};
};
} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Going)

class TestInotifyWatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_folder = m_dir.filePath(QStringLiteral("de.lproj"));
        m_path = m_folder + QStringLiteral("/Localizable.strings");
        QVERIFY(QDir().mkpath(m_folder) && writeInPlace(m_path, "\"a\" = \"a\";\n"));
    }

    void cleanup() { QVERIFY(QDir(m_dir.path()).removeRecursively() && QDir().mkpath(m_dir.path())); }

    // A file is watched by its name: after it was replaced, deleted or only made after
    // the watch began, a write in place is still told without watching it again.
    void fileStaysWatchedByName_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("replaced by rename") << Change::ReplaceByRename;
        QTest::newRow("deleted and made again") << Change::DeleteAndMakeAgain;
        QTest::newRow("made after the watch began") << Change::MakeLater;
    }
    void fileStaysWatchedByName()
    {
        QFETCH(Change, change);
        if (change == Change::MakeLater)
            QVERIFY(QFile::remove(m_path));
        InotifyWatcher watcher;
        QSignalSpy spy(&watcher, &InotifyWatcher::fileChanged);
        QVERIFY(watcher.addPath(m_path));

        switch (change) {
        case Change::ReplaceByRename:
            QVERIFY(writeAtomically(m_path, "\"a\" = \"replaced\";\n"));
            break;
        case Change::DeleteAndMakeAgain:
            QVERIFY(QFile::remove(m_path) && writeInPlace(m_path, "\"a\" = \"again\";\n"));
            break;
        case Change::MakeLater:
            QVERIFY(writeInPlace(m_path, "\"a\" = \"new\";\n"));
            break;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), timeoutMs);
        QTest::qWait(settleMs);
        spy.clear();
        QVERIFY(writeInPlace(m_path, "\"b\" = \"b\";\n", QIODevice::Append));
        QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), timeoutMs);
        QCOMPARE(toldPaths(spy), QSet<QString> { m_path });
    }

    // A folder tells entries that come and go in it, not writes to its files.
    void folderTellsEntriesComingAndGoing_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("told");
        QTest::newRow("file made") << QStringLiteral("Main.strings") << true;
        QTest::newRow("file deleted") << QString() << true;
        QTest::newRow("file written in place") << QStringLiteral("Localizable.strings") << false;
    }
    void folderTellsEntriesComingAndGoing()
    {
        QFETCH(QString, entry);
        QFETCH(bool, told);
        InotifyWatcher watcher;
        QSignalSpy spy(&watcher, &InotifyWatcher::directoryChanged);
        QVERIFY(watcher.addPath(m_folder));
        QVERIFY(entry.isEmpty() ? QFile::remove(m_path) : writeInPlace(m_folder + u'/' + entry, "\"m\" = \"m\";\n"));
        if (told) {
            QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), timeoutMs);
            QCOMPARE(toldPaths(spy), QSet<QString> { m_folder });
        } else {
            QTest::qWait(settleMs);
            QCOMPARE(spy.count(), 0);
        }
    }

    // A folder that goes takes its paths' watches with it: its going is told to all of
    // them, nothing that happens at the place it went or at its path afterwards is, until
    // the path is watched again.
    void folderGoingLetsGoOfItsPaths_data()
    {
        QTest::addColumn<Going>("going");
        QTest::newRow("deleted") << Going::Deleted;
        QTest::newRow("moved away") << Going::MovedAway;
    }
    void folderGoingLetsGoOfItsPaths()
    {
        QFETCH(Going, going);
        InotifyWatcher watcher;
        QSignalSpy fileSpy(&watcher, &InotifyWatcher::fileChanged);
        QSignalSpy folderSpy(&watcher, &InotifyWatcher::directoryChanged);
        QVERIFY(watcher.addPath(m_path) && watcher.addPath(m_folder));

        const QString movedFolder = m_dir.filePath(QStringLiteral("de.old"));
        QVERIFY(going == Going::Deleted ? QDir(m_folder).removeRecursively() : QDir().rename(m_folder, movedFolder));
        QTRY_VERIFY_WITH_TIMEOUT(toldPaths(fileSpy).contains(m_path), timeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(toldPaths(folderSpy).contains(m_folder), timeoutMs);
        QTest::qWait(settleMs);
        fileSpy.clear();
        folderSpy.clear();

        if (going == Going::MovedAway)
            QVERIFY(writeInPlace(movedFolder + QStringLiteral("/Localizable.strings"), "\"b\" = \"b\";\n"));
        QVERIFY(QDir().mkpath(m_folder) && writeInPlace(m_path, "\"a\" = \"back\";\n"));
        QTest::qWait(settleMs);
        QCOMPARE(fileSpy.count() + folderSpy.count(), 0);

        QVERIFY(watcher.addPath(m_path));
        QVERIFY(writeInPlace(m_path, "\"c\" = \"c\";\n", QIODevice::Append));
        QTRY_VERIFY_WITH_TIMEOUT(!fileSpy.isEmpty(), timeoutMs);
    }

    // When the kernel's queue overflowed, events were lost: every watched path is told,
    // and all stay watched.
    void overflowTellsEveryPath()
    {
        const int queueLength = inotifyQueueLength();
        if (queueLength <= 0 || queueLength > 1 << 20)
            QSKIP("the inotify queue's length is unknown or too long to fill");
        const QString sibling = m_folder + QStringLiteral("/Main.strings");
        const QString otherFolder = m_dir.filePath(QStringLiteral("fr.lproj"));
        const QString untouched = otherFolder + QStringLiteral("/Localizable.strings");
        QVERIFY(writeInPlace(sibling, "\"m\" = \"m\";\n"));
        QVERIFY(QDir().mkpath(otherFolder) && writeInPlace(untouched, "\"a\" = \"a\";\n"));
        InotifyWatcher watcher;
        QSignalSpy spy(&watcher, &InotifyWatcher::fileChanged);
        for (const QString &path : { m_path, sibling, untouched })
            QVERIFY(watcher.addPath(path));

        // Writes to two files by turns, which the kernel cannot merge, until the queue
        // is full.
        QFile first(m_path), second(sibling);
        QVERIFY(first.open(QIODevice::Append | QIODevice::Unbuffered));
        QVERIFY(second.open(QIODevice::Append | QIODevice::Unbuffered));
        for (int write = 0; write <= queueLength / 2; ++write)
            QVERIFY(first.write(" ", 1) == 1 && second.write(" ", 1) == 1);
        QTRY_COMPARE_WITH_TIMEOUT(toldPaths(spy), (QSet<QString> { m_path, sibling, untouched }), timeoutMs);

        QTest::qWait(settleMs);
        spy.clear();
        QVERIFY(writeInPlace(untouched, "\"b\" = \"b\";\n", QIODevice::Append));
        QTRY_COMPARE_WITH_TIMEOUT(toldPaths(spy), QSet<QString> { untouched }, timeoutMs);
    }

    // A folder reached through two paths (a link) has one watch, which tells the files
    // watched through either path, and stays while one of them is watched.
    void linkedFolderSharesItsWatch()
    {
        const QString link = m_dir.filePath(QStringLiteral("en.lproj"));
        QVERIFY(QFile::link(m_folder, link));
        const QString linkedPath = link + QStringLiteral("/Localizable.strings");
        InotifyWatcher watcher;
        QSignalSpy spy(&watcher, &InotifyWatcher::fileChanged);
        QVERIFY(watcher.addPath(m_path) && watcher.addPath(linkedPath));

        QVERIFY(writeInPlace(m_path, "\"b\" = \"b\";\n", QIODevice::Append));
        QTRY_COMPARE_WITH_TIMEOUT(toldPaths(spy), (QSet<QString> { m_path, linkedPath }), timeoutMs);
        QVERIFY(watcher.removePath(m_path));
        QTest::qWait(settleMs);
        spy.clear();
        QVERIFY(writeInPlace(m_path, "\"c\" = \"c\";\n", QIODevice::Append));
        QTRY_COMPARE_WITH_TIMEOUT(toldPaths(spy), QSet<QString> { linkedPath }, timeoutMs);
    }

    // Without an inotify instance (the user's are used up) nothing is watched, and
    // nothing fails.
    void withoutInstanceNothingIsWatched()
    {
        std::unique_ptr<InotifyWatcher> watcher;
        {
            NoFreeDescriptor noFreeDescriptor;
            watcher = std::make_unique<InotifyWatcher>();
        }
        QSignalSpy spy(watcher.get(), &InotifyWatcher::fileChanged);
        QVERIFY(!watcher->addPath(m_path));
        QVERIFY(!watcher->removePath(m_path));
        QVERIFY(writeInPlace(m_path, "\"b\" = \"b\";\n", QIODevice::Append));
        QTest::qWait(settleMs);
        QCOMPARE(spy.count(), 0);
    }

private:
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestInotifyWatcher)
#include "tst_inotifywatcher.moc"

// Saving replaces a file whole or not at all, and keeps what other programs and users
// rely on: its hard links, mode, owner and group; links never lead it out of its scope.

#include "platform/AtomicFileWriter.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The old text at the path, with a second name beside it when linked.
bool writeOldText(const QString &path, bool linked)
{
    return writeBytes(path, "\"a\" = \"old\";\n")
        && (!linked || ::link(QFile::encodeName(path).constData(), QFile::encodeName(path + "~").constData()) == 0);
}

struct stat statusOf(const QString &path)
{
    struct stat status
    {
    };
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

} // namespace

class TestAtomicFileWriter : public QObject
{
    Q_OBJECT

private slots:
    // Another name of the same file (a hard link) sees the new text; no copy is left.
    void hardLinkedFileIsWrittenInPlace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Localizable.strings"));
        const QString link = dir.filePath(QStringLiteral("Shared.strings"));
        QVERIFY(writeBytes(path, "\"a\" = \"old\";\n"));
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()) == 0);
        const ino_t inode = statusOf(path).st_ino;

        Error error;
        QVERIFY(TextFile::write(
            path, WriteScope::namedByUser(), QStringLiteral("\"a\" = \"new\";\n"), TextEncoding(), &error));

        QCOMPARE(readBytes(link), QByteArray("\"a\" = \"new\";\n"));
        QCOMPARE(statusOf(path).st_ino, inode);
        QCOMPARE(statusOf(path).st_nlink, nlink_t(2));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void failedFillLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::newRow("renamed into place") << false;
        QTest::newRow("written in place") << true;
    }

    // Bytes that could not be made never reach the file, and nothing is left beside it.
    void failedFillLeavesTheFileAsItWas()
    {
        QFETCH(bool, linked);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Localizable.strings"));
        QVERIFY(writeOldText(path, linked));

        QString reason;
        const auto failing = [](QIODevice &device) { return device.write("\"a\" = ") < 0; };
        QVERIFY(!AtomicFileWriter::write(path, WriteScope::namedByUser(), failing, reason));

        QCOMPARE(readBytes(path), QByteArray("\"a\" = \"old\";\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), linked ? 2 : 1);
    }

    void modeIsKept_data()
    {
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("linked");
        QTest::newRow("read-only") << 0444u << false;
        QTest::newRow("group may read") << 0640u << false;
        QTest::newRow("executable") << 0755u << false;
        QTest::newRow("set-group-ID") << 02755u << false;
        QTest::newRow("read-only, written in place") << 0444u << true;
    }

    // Whoever may write the file (its owner, root for a read-only one) leaves its mode as it was.
    void modeIsKept()
    {
        QFETCH(uint, mode);
        QFETCH(bool, linked);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Localizable.strings"));
        QVERIFY(writeOldText(path, linked));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
        if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
            QSKIP("only root may write a read-only file");

        Error error;
        QVERIFY2(TextFile::write(
                     path, WriteScope::namedByUser(), QStringLiteral("\"a\" = \"new\";\n"), TextEncoding(), &error),
            qPrintable(error.localizedDescription()));

        QCOMPARE(readBytes(path), QByteArray("\"a\" = \"new\";\n"));
        QCOMPARE(uint(statusOf(path).st_mode & 07777), mode);
    }

    void linksLeadNoWriteOutOfItsScope_data()
    {
        // What stands at the project's file: "link" to a file of the same folder, "outside
        // link" to a file outside, "dangling" to a name outside that does not exist,
        // "folder link" a language folder linked outside, "fifo" a named pipe.
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("namedByUser");
        QTest::addColumn<bool>("written");
        QTest::newRow("link inside the project") << "link" << false << true;
        QTest::newRow("link out of the project") << "outside link" << false << false;
        QTest::newRow("dangling link out of the project") << "dangling" << false << false;
        QTest::newRow("language folder linked out") << "folder link" << false << false;
        QTest::newRow("named pipe") << "fifo" << false << false;
        QTest::newRow("link the user named") << "outside link" << true << true;
    }

    // A link inside the scope stays a link and its target gets the bytes; one that leads
    // out of it is refused, and nothing outside is made or changed.
    void linksLeadNoWriteOutOfItsScope()
    {
        QFETCH(QString, planted);
        QFETCH(bool, namedByUser);
        QFETCH(bool, written);
        QTemporaryDir project;
        QTemporaryDir outside;
        const QByteArray old = "\"a\" = \"old\";\n";
        QVERIFY(QDir(project.path()).mkpath(QStringLiteral("en.lproj")));
        const QString inside = project.filePath(QStringLiteral("en.lproj/Localizable.strings"));
        const QString victim = outside.filePath(QStringLiteral("victim.strings"));
        QVERIFY(writeBytes(inside, old));
        QVERIFY(writeBytes(victim, old));
        QString path = project.filePath(QStringLiteral("de.lproj/Localizable.strings"));
        if (planted == QLatin1String("folder link")) {
            QVERIFY(QFile::link(outside.path(), project.filePath(QStringLiteral("de.lproj"))));
            path = project.filePath(QStringLiteral("de.lproj/victim.strings"));
        } else {
            QVERIFY(QDir(project.path()).mkpath(QStringLiteral("de.lproj")));
        }
        const QString target = planted == QLatin1String("link") ? inside : victim;
        if (planted == QLatin1String("link") || planted == QLatin1String("outside link"))
            QVERIFY(QFile::link(target, path));
        if (planted == QLatin1String("dangling"))
            QVERIFY(QFile::link(outside.filePath(QStringLiteral("made.strings")), path));
        if (planted == QLatin1String("fifo"))
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);

        QString reason;
        const auto fill = [](QIODevice &device) { return device.write("\"a\" = \"new\";\n") > 0; };
        const WriteScope scope = namedByUser ? WriteScope::namedByUser() : WriteScope::insideFolder(project.path());
        QCOMPARE(AtomicFileWriter::write(path, scope, fill, reason), written);

        QCOMPARE(readBytes(target) == old, !written);
        if (planted == QLatin1String("link") || planted == QLatin1String("outside link"))
            QVERIFY(QFileInfo(path).isSymLink());
        if (!written && planted != QLatin1String("fifo"))
            QVERIFY2(reason.contains(QStringLiteral("outside the project folder")), qPrintable(reason));
        const QStringList expectedOutside { QStringLiteral("victim.strings") };
        QCOMPARE(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), expectedOutside);
    }

    // A save by another user (here root, who may give the file back) keeps the
    // file's owner and group.
    void ownerAndGroupAreKept()
    {
        if (::geteuid() != 0)
            QSKIP("only root may give a file to another owner");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Localizable.strings"));
        QVERIFY(writeBytes(path, "\"a\" = \"old\";\n"));
        QVERIFY(::chown(QFile::encodeName(path).constData(), 4242, 4343) == 0);

        Error error;
        QVERIFY(TextFile::write(
            path, WriteScope::namedByUser(), QStringLiteral("\"a\" = \"new\";\n"), TextEncoding(), &error));

        QCOMPARE(readBytes(path), QByteArray("\"a\" = \"new\";\n"));
        QCOMPARE(statusOf(path).st_uid, uid_t(4242));
        QCOMPARE(statusOf(path).st_gid, gid_t(4343));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFileWriter)
#include "tst_atomicfilewriter.moc"

// Saving replaces a file whole or not at all, and keeps what other programs and users
// rely on: its hard links, owner and group.

#include "platform/AtomicFileWriter.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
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
        QVERIFY(TextFile::write(path, QStringLiteral("\"a\" = \"new\";\n"), TextEncoding(), &error));

        QCOMPARE(readBytes(link), QByteArray("\"a\" = \"new\";\n"));
        QCOMPARE(statusOf(path).st_ino, inode);
        QCOMPARE(statusOf(path).st_nlink, nlink_t(2));
        QVERIFY(!QFile::exists(AtomicFileWriter::copyPath(path)));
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
        QVERIFY(writeBytes(path, "\"a\" = \"old\";\n"));
        if (linked)
            QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + "~").constData()) == 0);

        QString reason;
        const auto failing = [](QIODevice &device) { return device.write("\"a\" = ") < 0; };
        QVERIFY(!AtomicFileWriter::write(path, failing, reason));

        QCOMPARE(readBytes(path), QByteArray("\"a\" = \"old\";\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), linked ? 2 : 1);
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
        QVERIFY(TextFile::write(path, QStringLiteral("\"a\" = \"new\";\n"), TextEncoding(), &error));

        QCOMPARE(readBytes(path), QByteArray("\"a\" = \"new\";\n"));
        QCOMPARE(statusOf(path).st_uid, uid_t(4242));
        QCOMPARE(statusOf(path).st_gid, gid_t(4343));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFileWriter)
#include "tst_atomicfilewriter.moc"

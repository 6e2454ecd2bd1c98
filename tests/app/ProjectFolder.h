/*
 * Builds a throwaway project tree under a temporary directory and reads it back for the document
 * tests. writeStrings lays down one .lproj file of quoted pairs. snapshot records every file's
 * bytes and modification time, and changedSince compares the tree with such a record to list the
 * files a save touched. The tree lives only as long as the object, since QTemporaryDir removes its
 * directory when destroyed.
 */
#pragma once

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPair>
#include <QTemporaryDir>
#include <QtTest>

// A project folder "App" on disk, its .strings texts as the writer writes them.
class ProjectFolder
{
public:
    // Only names the folder; nothing creates "App" until the first write makes it through mkpath.
    QString path() const { return m_dir.filePath(QStringLiteral("App")); }
    QString pathOf(const QString &relativePath) const { return path() + QLatin1Char('/') + relativePath; }

    void write(const QString &relativePath, const QString &text) const { writeBytes(relativePath, text.toUtf8()); }
    void writeBytes(const QString &relativePath, const QByteArray &bytes) const
    {
        const QString target = pathOf(relativePath);
        // Creates the .lproj folder and any missing parents, so a write to a language seen for the
        // first time still succeeds.
        QDir().mkpath(QFileInfo(target).path());
        QFile file(target);
        // On failure QVERIFY records the test failure and returns from this void helper, so
        // nothing is written.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void writeStrings(const QString &language, const QString &file, const QList<QPair<QString, QString>> &pairs) const
    {
        QString text;
        // Keys and values go in as given, without escaping: {hello, Hello} becomes "hello" =
        // "Hello"; followed by an empty line.
        for (const auto &[key, value] : pairs)
            text += QStringLiteral("\"%1\" = \"%2\";\n\n").arg(key, value);
        write(language + QStringLiteral(".lproj/") + file, text);
    }
    QByteArray read(const QString &relativePath) const
    {
        QFile file(pathOf(relativePath));
        // A missing or unreadable file reads as empty bytes, so changedSince sees a file removed
        // since the snapshot as changed unless it was empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Every file below the folder with its bytes, each set back in time so that a write
    // shows in its modification time.
    QMap<QString, QPair<QByteArray, QDateTime>> snapshot() const
    {
        QMap<QString, QPair<QByteArray, QDateTime>> files;
        QDirIterator it(path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString filePath = it.next();
            QFile file(filePath);
            // Moving the time two days back means any later write gets a newer time, even one
            // within the same second that leaves the bytes unchanged; a file that cannot be opened
            // keeps its own time.
            if (file.open(QIODevice::ReadWrite))
                file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-2), QFileDevice::FileModificationTime);
            files.insert(
                filePath, { read(QDir(path()).relativeFilePath(filePath)), QFileInfo(filePath).lastModified() });
        }
        return files;
    }
    QStringList changedSince(const QMap<QString, QPair<QByteArray, QDateTime>> &before) const
    {
        QStringList changed;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QString relativePath = QDir(path()).relativeFilePath(it.key());
            // Walks only the snapshot's keys, so files added since then are never listed.
            if (read(relativePath) != it.value().first || QFileInfo(it.key()).lastModified() != it.value().second)
                changed.append(relativePath);
        }
        return changed;
    }

private:
    QTemporaryDir m_dir;
};

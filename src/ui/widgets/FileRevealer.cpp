/*
 * Asks the platform to show a file selected in its file manager. On Unix systems other than macOS
 * it first calls the freedesktop ShowItems method over the session bus, and opens the containing
 * folder when that call gets no reply.
 */
#include "ui/widgets/FileRevealer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
bool showItemsInFileManager(const QString &path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    // ShowItems takes a list of file URIs and a startup id; the empty string passes none.
    call << QStringList { QUrl::fromLocalFile(path).toString() } << QString();
    // A file manager that is activated on demand may take a moment to start.
    constexpr int timeoutMilliseconds = 3000;
    // The blocking call waits for an answer, so a missing service or an error reply makes this
    // false and the caller falls back.
    return bus.call(call, QDBus::Block, timeoutMilliseconds).type() == QDBusMessage::ReplyMessage;
}
#endif
} // namespace

void FileRevealer::revealFile(const QString &path)
{
    if (path.isEmpty())
        return;
#if defined(Q_OS_MACOS)
    QProcess::startDetached(QStringLiteral("/usr/bin/open"), { QStringLiteral("-R"), path });
#elif defined(Q_OS_WIN)
    // The path is given with native separators, joined to Explorer's select switch as one
    // argument.
    QProcess::startDetached(
        QStringLiteral("explorer.exe"), { QStringLiteral("/select,") + QDir::toNativeSeparators(path) });
#else
    if (!showItemsInFileManager(path))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
#endif
}

/*
 * Writes the shebang line and the body in one write and returns an empty string if opening or
 * writing fails. Owner-execute permission is added after closing.
 */
#include "TestScript.h"

#include <QFile>
#include <QTemporaryDir>

QString writeTestScript(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body) < 0)
        return {};
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

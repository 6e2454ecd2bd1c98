#pragma once

#include <QByteArray>
#include <QString>

class QTemporaryDir;

// Writes an executable shell script named `name` into `dir` (the body follows a
// "#!/bin/sh" line); tests use it to stand in for outside tools. Empty on failure.
QString writeTestScript(const QTemporaryDir &dir, const QString &name, const QByteArray &body);

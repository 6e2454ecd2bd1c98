#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QVariant>

// Reads property lists, XML or old-style (OpenStep) text such as project.pbxproj, into
// QVariantMap, QVariantList, QString, QByteArray and, from XML only, qint64, double,
// bool and QDateTime. Input is untrusted: a malformed file gives an Error, never a crash.
class PropertyList
{
public:
    enum class ErrorCode { Unreadable = 1, Malformed = 2 };

    static const QString ErrorDomain;
    // User-info keys of a Malformed error; both count from 1, columns in characters.
    static const QString LineKey;
    static const QString ColumnKey;
    // Deeper nesting is rejected so that hostile input cannot exhaust the stack.
    static constexpr int MaximumDepth = 512;

    // An invalid QVariant on failure.
    static QVariant read(const QByteArray &data, Error *error = nullptr);
    static QVariant readFile(const QString &path, Error *error = nullptr);

    // The Malformed error the readers report, for a position in data.
    static Error malformedError(const QString &reason, qint64 line, qint64 column);
};

#pragma once

#include <QByteArray>
#include <QString>

// HMAC-SHA1 of the message's UTF-8 bytes under the key's UTF-8 bytes, as 40 lowercase
// hexadecimal digits: the signature of service requests and the order report's
// account hash.
QString hmacSHA1Hex(const QString &key, const QString &message);
// The same over raw bytes.
QString hmacSHA1Hex(const QByteArray &key, const QByteArray &message);

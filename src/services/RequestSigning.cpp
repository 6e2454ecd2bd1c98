/*
 * Hex HMAC-SHA1; the string overload hands UTF-8 bytes to the byte overload.
 */
#include "services/RequestSigning.h"

#include <QMessageAuthenticationCode>

QString hmacSHA1Hex(const QString &key, const QString &message)
{
    return hmacSHA1Hex(key.toUtf8(), message.toUtf8());
}

QString hmacSHA1Hex(const QByteArray &key, const QByteArray &message)
{
    // hash() takes the message first and the key second; toHex() gives lowercase digits.
    return QString::fromLatin1(QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha1).toHex());
}

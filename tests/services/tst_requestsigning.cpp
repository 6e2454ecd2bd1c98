/*
 * Checks hmacSHA1Hex against the HMAC-SHA1 test cases of RFC 2202, given as raw key and message
 * bytes with their expected hex digests. It also checks that the QString overload signs the UTF-8
 * bytes of its text. Both overloads are expected to give the same 40-character lowercase hex
 * string.
 */
#include "services/RequestSigning.h"

#include <QTest>

class TestRequestSigning : public QObject
{
    Q_OBJECT
private slots:
    void rfc2202Vectors_data();
    void rfc2202Vectors();
    void textIsSignedAsUtf8_data();
    void textIsSignedAsUtf8();
};

void TestRequestSigning::rfc2202Vectors_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("digest");

    // key4 holds the bytes 0x01 through 0x19 in order, which is 25 bytes. The loop stops when byte
    // reaches 0x1a.
    QByteArray key4;
    for (char byte = 0x01; byte <= 0x19; ++byte)
        key4.append(byte);
    QTest::newRow("1") << QByteArray(20, 0x0b) << QByteArray("Hi There") << "b617318655057264e28bc0b6fb378c8ef146be00";
    QTest::newRow("2") << QByteArray("Jefe") << QByteArray("what do ya want for nothing?")
                       << "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79";
    QTest::newRow("3") << QByteArray(20, char(0xaa)) << QByteArray(50, char(0xdd))
                       << "125d7342b9ac11cd91a39af48aa17b4f63f175d3";
    QTest::newRow("4") << key4 << QByteArray(50, char(0xcd)) << "4c9007f4026250c6bc8414f9bf50c86c2d7235da";
    QTest::newRow("5") << QByteArray(20, 0x0c) << QByteArray("Test With Truncation")
                       << "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04";
    // These 80-byte keys are longer than SHA-1's 64-byte block, so HMAC must hash the key before
    // using it. The earlier rows all use keys of 20 bytes or fewer.
    QTest::newRow("6 key longer than a block")
        << QByteArray(80, char(0xaa)) << QByteArray("Test Using Larger Than Block-Size Key - Hash Key First")
        << "aa4ae5e15272d00e95705637ce8a3b55ed402112";
    QTest::newRow("7 key and data longer than a block")
        << QByteArray(80, char(0xaa))
        << QByteArray("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data")
        << "e8e99d0f45237d786d6bbaa7965c7808bbff1a91";
}

void TestRequestSigning::rfc2202Vectors()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, message);
    QFETCH(QString, digest);
    // The digest column is lowercase hex, so the function must also emit lowercase for this
    // comparison to hold.
    QCOMPARE(hmacSHA1Hex(key, message), digest);
}

void TestRequestSigning::textIsSignedAsUtf8_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("keyBytes");
    QTest::addColumn<QByteArray>("messageBytes");

    QTest::newRow("ascii") << "Jefe"
                           << "what do ya want for nothing?" << QByteArray("Jefe")
                           << QByteArray("what do ya want for nothing?");
    // é encodes as the two UTF-8 bytes C3 A9, so "clé" signs as 4 bytes although it is 3
    // characters.
    QTest::newRow("accent takes two bytes") << QString::fromUtf8("cl\u00e9") << QString::fromUtf8("caf\u00e9")
                                            << QByteArray("cl\xc3\xa9") << QByteArray("caf\xc3\xa9");
    // A null QString must sign like an empty byte array. The empty-key and empty-message rows
    // check that either side may be empty.
    QTest::newRow("empty key") << QString() << "user@example.com" << QByteArray() << QByteArray("user@example.com");
    QTest::newRow("empty message") << "nativy" << QString() << QByteArray("nativy") << QByteArray();
}

void TestRequestSigning::textIsSignedAsUtf8()
{
    QFETCH(QString, key);
    QFETCH(QString, message);
    QFETCH(QByteArray, keyBytes);
    QFETCH(QByteArray, messageBytes);
    const QString digest = hmacSHA1Hex(key, message);
    // The text overload must match the byte overload on the UTF-8 bytes. A SHA-1 digest is 20
    // bytes, which is 40 hex characters.
    QCOMPARE(digest, hmacSHA1Hex(keyBytes, messageBytes));
    QCOMPARE(digest.size(), 40);
    QCOMPARE(digest, digest.toLower());
}

QTEST_GUILESS_MAIN(TestRequestSigning)
#include "tst_requestsigning.moc"

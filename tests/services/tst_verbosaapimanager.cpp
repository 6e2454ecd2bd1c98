/*
 * Checks what VerbosaAPIManager sends and which replies it accepts, against a FakeHttpServer set
 * as verbosaAPIBaseURL. The posted order carries the provider, the e-mail hashed with HMAC-SHA1
 * under the provider name as key, and two numbers. Only a 200 reply with a JSON body counts as
 * success.
 */
#include "FakeHttpServer.h"
#include "TestDefaults.h"
#include "services/RequestSigning.h"
#include "services/VerbosaAPIManager.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestVerbosaAPIManager : public QObject
{
    Q_OBJECT
private slots:
    void reportsTheOrderWithAHashedAccount_data();
    void reportsTheOrderWithAHashedAccount();
    void repliesThatCount_data();
    void repliesThatCount();
};

void TestVerbosaAPIManager::reportsTheOrderWithAHashedAccount_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("email");
    QTest::newRow("nativy") << "nativy"
                            << "ann@example.com";
    QTest::newRow("tethras") << "tethras"
                             << "ann@example.com";
    QTest::newRow("empty e-mail") << "nativy" << QString();
}

void TestVerbosaAPIManager::reportsTheOrderWithAHashedAccount()
{
    QFETCH(QString, provider);
    QFETCH(QString, email);
    FakeHttpServer server;
    TestDefaults defaults({ { "verbosaAPIBaseURL", server.url("/api").toString() } });
    server.setHandler([](const FakeHttpServer::Request &) {
        return FakeHttpServer::Reply { 200, "application/json", "{}" };
    });
    // postOrder takes no callback, so QTRY_COMPARE polls until the server has recorded the
    // request.
    VerbosaAPIManager::postOrder(provider, email, 12, 30);
    QTRY_COMPARE(server.requests().size(), 1);

    const FakeHttpServer::Request &request = server.requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/api/orders"));
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    QCOMPARE(body.value("p").toString(), provider);
    // The account field is hmacSHA1Hex keyed by the provider name. The same e-mail therefore gives
    // a different value per provider, which the last check confirms.
    QCOMPARE(body.value("a").toString(), hmacSHA1Hex(provider, email));
    // The plain e-mail must not appear in the body. An empty e-mail is excused because an empty
    // array is contained in any body.
    QVERIFY(!request.body.contains(email.toUtf8()) || email.isEmpty());
    QCOMPARE(body.value("m").toInt(), 12);
    QCOMPARE(body.value("t").toInt(), 30);
    QVERIFY(hmacSHA1Hex(QString("nativy"), email) != hmacSHA1Hex(QString("tethras"), email));
}

void TestVerbosaAPIManager::repliesThatCount_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("succeeds");
    // Any JSON counts as success, even an array. An empty body or a 500 status does not.
    QTest::newRow("any JSON") << 200 << QByteArray("[1]") << true;
    QTest::newRow("empty body") << 200 << QByteArray() << false;
    QTest::newRow("server error") << 500 << QByteArray("{}") << false;
}

void TestVerbosaAPIManager::repliesThatCount()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, succeeds);
    FakeHttpServer server;
    TestDefaults defaults({ { "verbosaAPIBaseURL", server.url("/api").toString() } });
    server.setHandler([&](const FakeHttpServer::Request &) {
        return FakeHttpServer::Reply { status, "application/json", body };
    });
    std::optional<ServiceResult<QString>> result;
    VerbosaAPIManager manager;
    // The account is 40 characters, the length of a hex SHA-1 digest. A success result carries the
    // text "ok".
    manager.performRequest(VerbosaRouter({ "nativy", QString(40, 'a'), 1, 2 }), [&](const auto &r) { result = r; });
    QTRY_VERIFY(result.has_value());
    QCOMPARE(result->isSuccess(), succeeds);
    if (succeeds)
        QCOMPARE(*result->value, QString("ok"));
}

QTEST_GUILESS_MAIN(TestVerbosaAPIManager)
#include "tst_verbosaapimanager.moc"

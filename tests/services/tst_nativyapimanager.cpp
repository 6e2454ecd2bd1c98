/*
 * Tests the HTTP client for a translation ordering service against a local fake server. init puts
 * the server's URL into the test defaults and installs an in-memory key store as the default
 * store, so each test can choose which credentials are stored. Each test sets a reply handler,
 * calls one manager method with a callback that fills an optional, and waits for it with waitFor.
 * It then checks the recorded requests for method, path, query and JSON body. Data-driven rows
 * cover malformed replies, signing only when both keys are stored, percent-encoding of order IDs,
 * and keeping credentials and reply bodies out of console logging.
 */
#include "FakeHttpServer.h"
#include "ServiceResultWait.h"
#include "TestDefaults.h"
#include "services/InMemoryKeyStore.h"
#include "services/NativyAPIManager.h"
#include "services/RequestSigning.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTest>
#include <QUrlQuery>

#include <cstdio>
#include <unistd.h>

namespace {

using Reply = FakeHttpServer::Reply;

QString errorText(const Error &error)
{
    // A null error becomes an empty string, so rows that expect success can compare against
    // QString().
    return error.isNull() ? QString() : error.localizedDescription();
}

// What the process prints on standard output between its making and text().
class StandardOutputCapture
{
public:
    StandardOutputCapture()
    {
        // Writes out anything already buffered in stdio so that earlier output does not land in
        // the capture file.
        std::fflush(stdout);
        m_file.open();
        // Keeps a duplicate of the original descriptor for restore, then points descriptor 1 at
        // the temporary file, so both stdio and raw writes to standard output are captured.
        m_saved = dup(STDOUT_FILENO);
        dup2(m_file.handle(), STDOUT_FILENO);
    }
    ~StandardOutputCapture() { restore(); }
    QByteArray text()
    {
        // Each call flushes and rewinds, so it returns everything printed since construction
        // rather than only the new output; this is what lets a test poll it repeatedly.
        std::fflush(stdout);
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        // m_saved is -1 once output has been restored, so a second restore does nothing.
        if (m_saved < 0)
            return;
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        // The duplicate is no longer needed once descriptor 1 points back at it.
        close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

class TestNativyAPIManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loginSendsTheQuery();
    void loginReply_data();
    void loginReply();
    void saveOrderIsSignedWhenSignedIn_data();
    void saveOrderIsSignedWhenSignedIn();
    void saveOrderReply_data();
    void saveOrderReply();
    void uploadOrderReadsTranslators();
    void confirmOrderPutsCredentialsInTheQuery();
    void confirmOrderKeepsTheIdInOneSegment_data();
    void confirmOrderKeepsTheIdInOneSegment();
    void orderPageEncodesTheId();

private:
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<TestDefaults> m_defaults;
    InMemoryKeyStore m_keys;
};

void TestNativyAPIManager::init()
{
    m_server = std::make_unique<FakeHttpServer>();
    // Every request the manager builds from the site URL reaches the fake server; url("") is the
    // server's root.
    m_defaults = std::make_unique<TestDefaults>(QVariantMap { { "nativySiteURL", m_server->url("").toString() } });
    // A fresh store for each test, so keys stored by an earlier test cannot make later requests
    // signed.
    m_keys = InMemoryKeyStore();
    KeyStore::setDefaultStore(&m_keys);
}

void TestNativyAPIManager::cleanup()
{
    KeyStore::setDefaultStore(nullptr);
    m_defaults.reset();
    m_server.reset();
}

void TestNativyAPIManager::loginSendsTheQuery()
{
    m_server->setHandler([](const FakeHttpServer::Request &) {
        return Reply { 200, "application/json", R"({"api_private_key":"priv","api_public_key":"pub"})" };
    });
    std::optional<ServiceResult<NativyAPIManager::KeyPair>> result;
    NativyAPIManager manager;
    // The password contains a space and an ampersand, so it must be percent-encoded to come back
    // whole from the query instead of splitting it.
    manager.login("ann@example.com", "p w&rd", [&](const auto &r) { result = r; });
    QCOMPARE(*waitFor(result).value, NativyAPIManager::KeyPair("priv", "pub"));

    const FakeHttpServer::Request &request = m_server->requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path(), QByteArray("/connect/user/login"));
    // Login sends its credentials in the query of a GET and leaves the body empty.
    QVERIFY(request.body.isEmpty());
    const QUrlQuery query(QString::fromLatin1(request.query()));
    QCOMPARE(query.queryItemValue("email", QUrl::FullyDecoded), QString("ann@example.com"));
    QCOMPARE(query.queryItemValue("password", QUrl::FullyDecoded), QString("p w&rd"));
}

void TestNativyAPIManager::loginReply_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");

    const QString unexpected = "Unexpected response from Nativy servers";
    // Wrong value type, a missing key and a wrong top-level type all give the generic
    // unexpected-response error; a 401 gives the status message even though its body is valid
    // JSON.
    QTest::newRow("public key a number") << 200 << QByteArray(R"({"api_private_key":"a","api_public_key":5})")
                                         << unexpected;
    QTest::newRow("private key missing") << 200 << QByteArray(R"({"api_public_key":"b"})") << unexpected;
    QTest::newRow("array") << 200 << QByteArray("[]") << unexpected;
    QTest::newRow("unauthorized") << 401 << QByteArray("{}") << "Response status code was unacceptable: 401.";
}

void TestNativyAPIManager::loginReply()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    m_server->setHandler([&](const FakeHttpServer::Request &) { return Reply { status, "application/json", body }; });
    std::optional<ServiceResult<NativyAPIManager::KeyPair>> result;
    NativyAPIManager manager;
    manager.login("a@b.c", "p", [&](const auto &r) { result = r; });
    QCOMPARE(errorText(waitFor(result).error), error);
}

void TestNativyAPIManager::saveOrderIsSignedWhenSignedIn_data()
{
    QTest::addColumn<QVariantMap>("item");
    QTest::addColumn<QStringList>("keys");

    // Keys are listed in sorted order, which is how QJsonObject::keys returns them; without
    // credentials there is no api_key or api_sign.
    const QStringList order { "XliffInput", "correction_required", "language_from", "language_to", "referredby",
        "timestamp" };
    QTest::newRow("signed out") << QVariantMap() << order;
    // Only one of the two keys is stored, so the body is unsigned, as when signed out.
    QTest::newRow("only one key stored") << QVariantMap { { "private_key", "priv" } } << order;
    QTest::newRow("signed in") << QVariantMap { { "private_key", "priv" }, { "public_key", "pub" } }
                               << QStringList { "XliffInput", "api_key", "api_sign", "correction_required",
                                      "language_from", "language_to", "referredby", "timestamp" };
}

void TestNativyAPIManager::saveOrderIsSignedWhenSignedIn()
{
    QFETCH(QVariantMap, item);
    QFETCH(QStringList, keys);
    if (!item.isEmpty())
        m_keys.updateData(item, "Nativy");
    m_server->setHandler([](const FakeHttpServer::Request &) {
        return Reply { 200, "application/json", R"({"orderid":"A17"})" };
    });
    std::optional<ServiceResult<QString>> result;
    NativyAPIManager manager;
    // The fourth argument is sent as correction_required; the test checks only that it arrives as
    // a bool.
    manager.saveOrder("en", "de", "<xliff>\n</xliff>", true, [&](const auto &r) { result = r; });
    QCOMPARE(*waitFor(result).value, QString("A17"));

    const FakeHttpServer::Request &request = m_server->requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/connect/saveorder"));
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    QCOMPARE(body.keys(), keys);
    QVERIFY(body.value("correction_required").isBool());
    QVERIFY(body.value("timestamp").isString());
    QCOMPARE(body.value("XliffInput").toString(), QString("<xliff>\n</xliff>"));
    if (body.contains("api_sign"))
        QCOMPARE(body.value("api_sign").toString(), hmacSHA1Hex(QString("priv"), body.value("timestamp").toString()));
}

void TestNativyAPIManager::saveOrderReply_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("orderId");
    QTest::addColumn<QString>("error");

    QTest::newRow("id as text") << 200 << QByteArray(R"({"orderid":"123"})") << "123" << QString();
    // orderid must be a JSON string; a number is rejected rather than converted.
    QTest::newRow("id as number") << 200 << QByteArray(R"({"orderid":123})") << QString()
                                  << "Unexpected response from Nativy servers";
    // A 401 status gives an error even though the body holds a readable id.
    QTest::newRow("unauthorized") << 401 << QByteArray(R"({"orderid":"1"})") << QString()
                                  << "Response status code was unacceptable: 401.";
}

void TestNativyAPIManager::saveOrderReply()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, orderId);
    QFETCH(QString, error);
    m_server->setHandler([&](const FakeHttpServer::Request &) { return Reply { status, "application/json", body }; });
    std::optional<ServiceResult<QString>> result;
    NativyAPIManager manager;
    manager.saveOrder("en", "de", "<xliff/>", false, [&](const auto &r) { result = r; });
    const ServiceResult<QString> outcome = waitFor(result);
    QCOMPARE(outcome.value.value_or(QString()), orderId);
    QCOMPARE(errorText(outcome.error), error);
}

void TestNativyAPIManager::uploadOrderReadsTranslators()
{
    m_server->setHandler([](const FakeHttpServer::Request &) {
        return Reply { 200, "application/json",
            R"([{"rank":3.9,"translator_firstname":"Eva","orderid":"A1","price_sum_gross":12.5,"corrector_firstname":"Max"},
                {"translator_firstname":"Tom","orderid":"A1"},
                {"rank":1,"translator_firstname":"Ida","orderid":"A1","price_sum_gross":"12.5"}])" };
    });
    std::optional<ServiceResult<QList<NativyTranslator>>> result;
    NativyAPIManager manager;
    manager.uploadOrder("en", "de", "<xliff/>", false, [&](const auto &r) { result = r; });
    const QList<NativyTranslator> translators = waitFor(result).value.value_or(QList<NativyTranslator>());
    QCOMPARE(m_server->requests().first().target, QByteArray("/connect/order"));
    // Of three entries only two survive: the one without rank is dropped. Rank 3.9 is read as 3. A
    // price given as a string leaves the price empty instead of failing the whole reply, and a
    // missing corrector name leaves that optional empty.
    QCOMPARE(translators.size(), 2);
    QCOMPARE(translators[0].rank, 3);
    QCOMPARE(translators[0].priceGross, std::optional<float>(12.5f));
    QCOMPARE(translators[0].correctorFirstName, std::optional<QString>("Max"));
    QCOMPARE(translators[1].translatorFirstName, QString("Ida"));
    QVERIFY(!translators[1].priceGross);
    QVERIFY(!translators[1].correctorFirstName);
}

void TestNativyAPIManager::confirmOrderPutsCredentialsInTheQuery()
{
    m_keys.updateData({ { "private_key", "priv" }, { "public_key", "pub" } }, "Nativy");
    m_server->setHandler([](const FakeHttpServer::Request &) { return Reply { 200, "application/json", "{}" }; });
    NativyAPIManager manager;
    // confirmOrder takes no callback, so completion is observed by polling the server's request
    // log.
    manager.confirmOrder("A17", 2);
    QTRY_COMPARE(m_server->requests().size(), 1);
    const FakeHttpServer::Request &request = m_server->requests().first();
    QCOMPARE(request.method, QByteArray("PUT"));
    QCOMPARE(request.path(), QByteArray("/connect/order/A17/2"));
    QVERIFY(request.body.isEmpty());
    const QUrlQuery query(QString::fromLatin1(request.query()));
    QCOMPARE(query.queryItemValue("api_key"), QString("pub"));
    // Credentials go in the query of a PUT with an empty body; the signature covers the timestamp
    // sent in that same query.
    QCOMPARE(query.queryItemValue("api_sign"), hmacSHA1Hex(QString("priv"), query.queryItemValue("timestamp")));
}

void TestNativyAPIManager::confirmOrderKeepsTheIdInOneSegment_data()
{
    QTest::addColumn<QString>("orderId");
    QTest::addColumn<QByteArray>("path"); // empty: nothing is sent

    QTest::newRow("plain") << "A17" << QByteArray("/connect/order/A17/2");
    QTest::newRow("slashes, dots and a query")
        << "%2/../../user/login?x=" << QByteArray("/connect/order/%252%2F..%2F..%2Fuser%2Flogin%3Fx%3D/2");
    QTest::newRow("space and hash") << "a b#c" << QByteArray("/connect/order/a%20b%23c/2");
    // An id of ".." or an empty id does not name a single segment, so no request is sent at all.
    QTest::newRow("dot dot") << ".." << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
}

// The signed PUT goes to the order it names and nowhere else, and neither its signature
// nor the reply reaches the console.
void TestNativyAPIManager::confirmOrderKeepsTheIdInOneSegment()
{
    QFETCH(QString, orderId);
    QFETCH(QByteArray, path);
    m_keys.updateData({ { "private_key", "priv" }, { "public_key", "pub-key-1" } }, "Nativy");
    m_server->setHandler([](const FakeHttpServer::Request &) {
        return Reply { 200, "application/json", R"({"secret":"s3"})" };
    });
    NativyAPIManager manager;
    StandardOutputCapture output;
    manager.confirmOrder(orderId, 2);
    if (path.isEmpty()) {
        // When nothing should be sent, the test waits a fixed 100 ms and checks that no request
        // arrived within that window.
        QTest::qWait(100);
        QVERIFY(m_server->requests().isEmpty());
        return;
    }
    QTRY_COMPARE(m_server->requests().size(), 1);
    // The query is cut off so that only the encoded path is compared.
    QCOMPARE(m_server->requests().first().target.split('?').first(), path);
    // Waits until the log line carrying the status has been printed, so the check below sees the
    // whole logged exchange.
    QTRY_VERIFY(output.text().contains("HTTP 200"));
    const QByteArray printed = output.text();
    // The public key, the api_sign parameter name and the reply's secret value must all be absent
    // from the log; on failure the captured text is shown.
    for (const QByteArray secret : { "pub-key-1", "api_sign", "s3" })
        QVERIFY2(!printed.contains(secret), printed.constData());
}

void TestNativyAPIManager::orderPageEncodesTheId()
{
    NativyAPIManager manager;
    QCOMPARE(manager.orderPageURL("A17").toString(),
        m_server->url("/client/createorderbundle/CreateOrder?orderid=A17").toString());
    // An "&" in the id is encoded as %26, so it cannot start a second query item.
    QCOMPARE(manager.orderPageURL("A&B").query(QUrl::FullyEncoded), QString("orderid=A%26B"));
}

QTEST_GUILESS_MAIN(TestNativyAPIManager)
#include "tst_nativyapimanager.moc"

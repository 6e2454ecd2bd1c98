/*
 * Exercises HttpManager and HttpRequestTask against a local fake HTTP server: parameter encoding
 * into query, form or JSON body, status and content-type validation, JSON decoding, transport
 * failures, bounds on reply size and time, cancellation, redirects and multipart uploads. Most
 * tests build a TestRoute, send it through the send helper, which waits for the response handler
 * and checks it runs on the main thread, then compare the HttpResponse with the requests the
 * server recorded. Error codes are compared with HttpRequestTask::ErrorCode values, 0 meaning no
 * error, and several messages are matched by substring so the wording around them may change.
 */
#include "FakeHttpServer.h"
#include "services/HttpManager.h"
#include "services/HttpRequestTask.h"
#include "services/MultipartFormData.h"
#include "services/ParameterEncoding.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrlQuery>

#include <optional>

// Lets a whole fake reply be a column of a data-driven test.
Q_DECLARE_METATYPE(FakeHttpServer::Reply)

namespace {

// The smallest URLRequestConvertible the manager accepts: it hands back a stored HttpRequest that
// a test may change before sending.
struct TestRoute : URLRequestConvertible
{
    HttpRequest request;
    HttpRequest urlRequest() const override { return request; }
};

TestRoute route(const QUrl &url, const QByteArray &method = "GET")
{
    TestRoute route;
    route.request.url = url;
    route.request.method = method;
    return route;
}

// A repeated key keeps its last value, so the list l = {1, 2}, sent as l[]=1 and l[]=2, shows up
// as l[] = 2.
QVariantMap decodedItems(const QByteArray &encoded)
{
    QVariantMap items;
    const QUrlQuery query(QString::fromLatin1(encoded));
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        items.insert(key, value);
    return items;
}

// Sends the request and waits for its handler, which must run on the main thread.
std::optional<HttpResponse> send(HttpManager &manager, const TestRoute &route, bool validate, bool json = true)
{
    // Returns nullopt when no response comes within ten seconds, so callers check the result with
    // QVERIFY before using it.
    std::optional<HttpResponse> received;
    HttpRequestTask *task = manager.request(route);
    if (validate)
        task->validate();
    auto handler = [&received](const HttpResponse &response) {
        // Fails the test if the handler runs on any thread but the application's.
        QCOMPARE(QThread::currentThread(), QCoreApplication::instance()->thread());
        received = response;
    };
    // json picks the decoding handler; false takes the raw response.
    json ? task->responseJSON(handler) : task->response(handler);
    if (!QTest::qWaitFor([&received] { return received.has_value(); }, 10000))
        return std::nullopt;
    return received;
}

} // namespace

class TestHttpManager : public QObject
{
    Q_OBJECT
private slots:
    void parametersArriveIntact_data();
    void parametersArriveIntact();
    void jsonEncoding();
    void validation_data();
    void validation();
    void jsonReplies_data();
    void jsonReplies();
    void transportFailures_data();
    void transportFailures();
    void repliesEndWithinTheirBounds_data();
    void repliesEndWithinTheirBounds();
    void cancelledRequestEndsAtOnce();
    void redirectsStayWithinTheOrigin_data();
    void redirectsStayWithinTheOrigin();
    void multipartUploadKeepsPartOrder();
    void uploadOfUnreadableFileSendsNothing();
};

void TestHttpManager::parametersArriveIntact_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("parameters");
    QTest::addColumn<QVariantMap>("expectedQuery");
    QTest::addColumn<QVariantMap>("expectedForm");

    // The password holds a space, &, =, + and %, each of which must be escaped to arrive
    // unchanged.
    const QVariantMap signIn { { "email", "ann@example.com" }, { "password", "p w&d=1+%" } };
    QTest::newRow("GET puts them in the query")
        << QByteArray("GET") << "/api/languages" << signIn << signIn << QVariantMap();
    QTest::newRow("POST puts them in a form body")
        << QByteArray("POST") << "/api/login" << signIn << QVariantMap() << signIn;
    // The existing query item page=2 is kept and the new parameter added beside it.
    QTest::newRow("GET keeps the query it had")
        << QByteArray("GET") << "/api/orders?page=2" << QVariantMap { { "q", "a b" } }
        << QVariantMap { { "page", "2" }, { "q", "a b" } } << QVariantMap();
    // Lists become repeated l[] items, maps become m[k] and true becomes 1; decodedItems keeps
    // only the last l[], so the expected value is 2.
    QTest::newRow("arrays and maps in brackets")
        << QByteArray("GET") << "/x"
        << QVariantMap { { "l", QVariantList { 1, 2 } }, { "m", QVariantMap { { "k", "v" } } }, { "b", true } }
        << QVariantMap { { "l[]", "2" }, { "m[k]", "v" }, { "b", "1" } } << QVariantMap();
    // Non-ASCII text is percent-encoded and must decode back to the same string.
    QTest::newRow("non-ASCII text") << QByteArray("GET") << "/x"
                                    << QVariantMap { { "name", QString::fromUtf8("\u00e9t\u00e9 \u65e5") } }
                                    << QVariantMap { { "name", QString::fromUtf8("\u00e9t\u00e9 \u65e5") } }
                                    << QVariantMap();
}

void TestHttpManager::parametersArriveIntact()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QVariantMap, parameters);
    QFETCH(QVariantMap, expectedQuery);
    QFETCH(QVariantMap, expectedForm);

    FakeHttpServer server;
    server.setHandler([](const FakeHttpServer::Request &) {
        return FakeHttpServer::Reply { 200, "application/json", "{}" };
    });
    HttpManager manager;
    TestRoute request = route(server.url(path), method);
    ParameterEncoding::encode(ParameterEncoding::Kind::URL, request.request, parameters);
    QVERIFY(send(manager, request, true));

    QCOMPARE(server.requests().size(), 1);
    const FakeHttpServer::Request &received = server.requests().first();
    QCOMPARE(received.method, method);
    QCOMPARE(decodedItems(received.query()), expectedQuery);
    QCOMPARE(decodedItems(received.body), expectedForm);
    // The form content type is checked only when the body should carry the parameters, and may
    // have a charset after it.
    if (!expectedForm.isEmpty())
        QVERIFY(received.headers.value("content-type").startsWith("application/x-www-form-urlencoded"));
}

void TestHttpManager::jsonEncoding()
{
    FakeHttpServer server;
    server.setHandler([](const FakeHttpServer::Request &) {
        return FakeHttpServer::Reply { 200, "application/json", "{}" };
    });
    HttpManager manager;
    TestRoute request = route(server.url("/api/orders"));
    // 12 must go out as a JSON number, unlike the text of digits.
    ParameterEncoding::encode(ParameterEncoding::Kind::JSON, request.request,
        { { "p", "nativy" }, { "m", 12 }, { "timestamp", "1700000000" }, { "text", "a \"b\"\n" } });
    request.request.method = "POST";
    QVERIFY(send(manager, request, true));

    const FakeHttpServer::Request &received = server.requests().first();
    QCOMPARE(received.headers.value("content-type"), QByteArray("application/json"));
    QVERIFY(received.body.contains("\"m\":12"));
    QVERIFY(received.body.contains("\"timestamp\":\"1700000000\"")); // a text of digits stays a text
    // Parsed back so the escaped quotes and newline are checked by value rather than as raw bytes.
    const QVariantMap body = QJsonDocument::fromJson(received.body).toVariant().toMap();
    QCOMPARE(body.value("text").toString(), QString("a \"b\"\n"));
}

void TestHttpManager::validation_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("accept");
    QTest::addColumn<bool>("validate");
    QTest::addColumn<int>("errorCode");

    const int none = 0;
    // Expected codes are the enum values as ints, beside 0 for a response with no error.
    const int status = int(HttpRequestTask::ErrorCode::StatusCodeValidationFailed);
    const int contentType = int(HttpRequestTask::ErrorCode::ContentTypeValidationFailed);
    QTest::newRow("200") << 200 << QByteArray("application/json") << QByteArray() << true << none;
    QTest::newRow("299") << 299 << QByteArray("application/json") << QByteArray() << true << none;
    // 299 passes and 300 already fails, so validation accepts only 200 through 299.
    QTest::newRow("300") << 300 << QByteArray("application/json") << QByteArray() << true << status;
    QTest::newRow("404") << 404 << QByteArray("application/json") << QByteArray() << true << status;
    QTest::newRow("500") << 500 << QByteArray("application/json") << QByteArray() << true << status;
    // Without validate() even a 500 carries no error.
    QTest::newRow("500 without validation") << 500 << QByteArray("application/json") << QByteArray() << false << none;
    // The content type is checked only against an Accept header the request sets.
    QTest::newRow("any type without Accept") << 200 << QByteArray("text/html") << QByteArray() << true << none;
    QTest::newRow("type not accepted") << 200 << QByteArray("text/html") << QByteArray("application/json") << true
                                       << contentType;
    // Parameters after the semicolon are ignored when matching the type.
    QTest::newRow("type with parameters accepted")
        << 200 << QByteArray("application/json; charset=utf-8") << QByteArray("application/json") << true << none;
    QTest::newRow("wildcard subtype") << 200 << QByteArray("application/json")
                                      << QByteArray("text/plain, application/*") << true << none;
}

void TestHttpManager::validation()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, accept);
    QFETCH(bool, validate);
    QFETCH(int, errorCode);

    FakeHttpServer server;
    server.setHandler([&](const FakeHttpServer::Request &) {
        return FakeHttpServer::Reply { status, contentType, "{\"a\":1}" };
    });
    HttpManager manager;
    TestRoute request = route(server.url("/v"));
    if (!accept.isEmpty())
        request.request.setHeader("Accept", accept);
    const auto response = send(manager, request, validate);
    QVERIFY(response);
    QCOMPARE(response->statusCode, status);
    QCOMPARE(response->error.code(), errorCode);
    // The decoded body is checked only when the response carries no error.
    if (errorCode == 0)
        QCOMPARE(response->json.toMap().value("a").toInt(), 1);
}

void TestHttpManager::jsonReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("succeeds");

    QTest::newRow("object") << 200 << QByteArray("{\"ok\":true}") << true;
    QTest::newRow("array") << 200 << QByteArray("[1,2]") << true;
    // A 200 with an empty body fails JSON decoding, while 204 is accepted with none.
    QTest::newRow("empty body") << 200 << QByteArray() << false;
    QTest::newRow("not JSON") << 200 << QByteArray("<html>ok</html>") << false;
    QTest::newRow("no content") << 204 << QByteArray() << true;
}

void TestHttpManager::jsonReplies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, succeeds);

    FakeHttpServer server;
    server.setHandler([&](const FakeHttpServer::Request &) {
        return FakeHttpServer::Reply { status, "application/json", body };
    });
    HttpManager manager;
    const auto response = send(manager, route(server.url("/j")), true);
    QVERIFY(response);
    QCOMPARE(response->isSuccess(), succeeds);
    if (!succeeds)
        QCOMPARE(response->error.code(), int(HttpRequestTask::ErrorCode::JSONSerializationFailed));
}

void TestHttpManager::transportFailures_data()
{
    QTest::addColumn<bool>("truncated");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("rawResponse");

    // Both rows cut a body of about 4 KB short, and both the JSON and raw handlers must report a
    // transport failure rather than a decoding one.
    QTest::newRow("truncated reply, JSON") << true << 0 << false;
    QTest::newRow("truncated reply, raw") << true << 0 << true;
}

void TestHttpManager::transportFailures()
{
    QFETCH(bool, truncated);
    QFETCH(int, delayMs);
    QFETCH(bool, rawResponse);

    FakeHttpServer server;
    server.setHandler([&](const FakeHttpServer::Request &) {
        return FakeHttpServer::Reply { 200, "application/json",
            QByteArray("{\"text\":\"") + QByteArray(4000, 'x') + "\"}", delayMs, truncated };
    });
    HttpManager manager;
    const auto response = send(manager, route(server.url("/t")), true, !rawResponse);
    QVERIFY(response);
    QCOMPARE(response->error.code(), int(HttpRequestTask::ErrorCode::TransportFailed));
}

void TestHttpManager::repliesEndWithinTheirBounds_data()
{
    QTest::addColumn<FakeHttpServer::Reply>("reply");
    QTest::addColumn<QString>("message");

    // Answers only after 20 s, far past the 0.3 s limit set in the test.
    FakeHttpServer::Reply silent { 200, "application/json", "{}", 20000 };
    QTest::newRow("silent server") << silent << "The server did not answer within 0.3 s.";
    // Each byte resets a timer of no progress; only the deadline ends it.
    FakeHttpServer::Reply dripping { 200, "application/json", QByteArray(200, ' ') + "{}" };
    // 202 bytes sent 50 ms apart would take over 10 s, ten times the 1 s deadline.
    dripping.dripIntervalMs = 50;
    QTest::newRow("drip-fed reply") << dripping << "The server did not answer within 1 s.";
    FakeHttpServer::Reply announced { 200, "application/json", "{}" };
    // 2 GiB is 2147483648, one more than the largest int, so it is computed as qint64; it far
    // exceeds the 64 KiB cap.
    announced.announcedLength = qint64(2) * 1024 * 1024 * 1024;
    QTest::newRow("announced size above the cap") << announced << "is larger than 64.00 KiB";
    // A real 4 MiB body, 64 times the cap, gives the same message as the announced size.
    QTest::newRow("received size above the cap") << FakeHttpServer::Reply { 200, "application/json",
        QByteArray(4 * 1024 * 1024, ' ') + "{}" } << "is larger than 64.00 KiB";
}

// Replies are bounded in time and size however a server sends them: each ends in an
// error that says why.
void TestHttpManager::repliesEndWithinTheirBounds()
{
    QFETCH(FakeHttpServer::Reply, reply);
    QFETCH(QString, message);
    FakeHttpServer server;
    server.setHandler([&](const FakeHttpServer::Request &) { return reply; });
    HttpManager manager;
    // Call transfers get a 64 KiB cap, a 1 s deadline and a 0.3 s limit, the values the expected
    // messages quote.
    manager.setLimits(
        HttpManager::Transfer::Call, { 64 * 1024, std::chrono::milliseconds(1000), std::chrono::milliseconds(300) });
    const auto response = send(manager, route(server.url("/t")), true);
    QVERIFY(response);
    QCOMPARE(response->error.code(), int(HttpRequestTask::ErrorCode::TransportFailed));
    QVERIFY2(
        response->error.localizedDescription().contains(message), qPrintable(response->error.localizedDescription()));
}

void TestHttpManager::cancelledRequestEndsAtOnce()
{
    FakeHttpServer server;
    server.setHandler([](const FakeHttpServer::Request &) {
        return FakeHttpServer::Reply { 200, "application/json", "{}", 20000 };
    });
    HttpManager manager;
    std::optional<HttpResponse> received;
    HttpRequestTask *task = manager.request(route(server.url("/t")));
    task->responseJSON([&received](const HttpResponse &response) { received = response; });
    // Waits until the server holds the request, so the cancel hits a request in flight.
    QTRY_COMPARE(server.requests().size(), 1);
    task->cancel();
    // Two seconds against the server's 20 s delay, so the handler must come from the cancel and
    // not from a reply.
    QTRY_VERIFY_WITH_TIMEOUT(received.has_value(), 2000);
    QCOMPARE(received->error.code(), int(HttpRequestTask::ErrorCode::Cancelled));
}

void TestHttpManager::redirectsStayWithinTheOrigin_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<bool>("sameOrigin");

    // Each redirect status is tried both towards another origin and within the same one, with POST
    // carrying the signed body.
    for (const int status : { 301, 302, 303, 307, 308 }) {
        QTest::addRow("%d to another origin", status) << status << QByteArray("POST") << false;
        QTest::addRow("%d within the origin", status) << status << QByteArray("POST") << true;
    }
    // A GET must not follow a redirect to another origin either.
    QTest::newRow("GET to another origin") << 302 << QByteArray("GET") << false;
}

// The credentials of a request (a basic authorization header, a signed body) must
// never reach a host the request was not made for.
void TestHttpManager::redirectsStayWithinTheOrigin()
{
    QFETCH(int, status);
    QFETCH(QByteArray, method);
    QFETCH(bool, sameOrigin);

    FakeHttpServer other;
    other.setHandler([](const FakeHttpServer::Request &) {
        return FakeHttpServer::Reply { 200, "application/json", "{}" };
    });
    FakeHttpServer server;
    // Fixed before the handler is set, so each request to the first server is sent to the same
    // target.
    const QByteArray elsewhere = sameOrigin ? server.url("/moved").toEncoded() : other.url("/stolen").toEncoded();
    server.setHandler([&](const FakeHttpServer::Request &request) {
        // /moved answers at once; any other path is redirected to elsewhere with the row's status.
        if (request.path() == "/moved")
            return FakeHttpServer::Reply { 200, "application/json", "{}" };
        FakeHttpServer::Reply reply { status, "text/plain", "moved" };
        reply.location = elsewhere;
        return reply;
    });
    HttpManager manager;
    TestRoute request = route(server.url("/api/order"), method);
    request.request.setHeader("Authorization", "Basic c2VjcmV0");
    if (method == "POST")
        request.request.body = "api_key=k&api_sign=s";
    const auto response = send(manager, request, true);
    QVERIFY(response);

    // The other server must never see a request, whatever the status or method.
    QVERIFY(other.requests().isEmpty());
    if (sameOrigin) {
        QVERIFY2(response->isSuccess(), qPrintable(response->error.localizedDescription()));
        // Within the origin the redirect is followed, so the server sees the original request and
        // then /moved.
        QCOMPARE(server.requests().size(), 2);
        return;
    }
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(response->error.code(), int(HttpRequestTask::ErrorCode::TransportFailed));
    const QString description = response->error.localizedDescription();
    // The error names the host and port the redirect pointed to.
    QVERIFY2(description.contains(other.url(QString()).authority()), qPrintable(description));
}

void TestHttpManager::multipartUploadKeepsPartOrder()
{
    QTemporaryDir dir;
    const QString zipPath = dir.filePath("project.zip");
    QFile zip(zipPath);
    QVERIFY(zip.open(QIODevice::WriteOnly));
    zip.write("PK\x03\x04 zip bytes");
    zip.close();

    FakeHttpServer server;
    server.setHandler([](const FakeHttpServer::Request &) {
        return FakeHttpServer::Reply { 200, "application/json", "{}" };
    });
    HttpManager manager;
    TestRoute request = route(server.url("/api/projects"), "POST");
    request.request.setHeader("Authorization", "Basic abc");
    std::optional<HttpResponse> received;
    // upload builds the form in the first callback and hands the ready task, or an error, to the
    // second; the response handler is attached only there.
    manager.upload(
        request,
        [&](MultipartFormData &form) {
            form.appendText("name", "My App");
            form.appendFile("file", zipPath);
            form.appendText("platform", "ios");
        },
        [&](HttpRequestTask *upload, const Error &error) {
            QVERIFY(error.isNull());
            QVERIFY(upload);
            // validate returns the task, so the JSON handler chains onto it.
            upload->validate().responseJSON([&](const HttpResponse &response) { received = response; });
        });
    QTRY_VERIFY_WITH_TIMEOUT(received.has_value(), 10000);
    QVERIFY(received->isSuccess());

    const FakeHttpServer::Request &sent = server.requests().first();
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(sent.headers.value("authorization"), QByteArray("Basic abc"));
    QVERIFY(sent.headers.value("content-type").startsWith("multipart/form-data; boundary="));
    // Each part's header and value are found in the body, and their offsets must rise in the order
    // the parts were appended.
    const qsizetype name = sent.body.indexOf("name=\"name\"\r\n\r\nMy App\r\n");
    const qsizetype file = sent.body.indexOf("name=\"file\"; filename=\"project.zip\"");
    const qsizetype platform = sent.body.indexOf("name=\"platform\"\r\n\r\nios\r\n");
    QVERIFY2(name > 0 && file > name && platform > file, sent.body.constData());
    const qsizetype zipType = sent.body.indexOf("Content-Type: application/zip");
    // The zip content type lies after the name part and before the platform part, so it belongs to
    // the file part.
    QVERIFY(zipType > name && zipType < platform);
    QVERIFY(sent.body.contains("PK\x03\x04 zip bytes"));
}

void TestHttpManager::uploadOfUnreadableFileSendsNothing()
{
    FakeHttpServer server;
    HttpManager manager;
    bool called = false;
    manager.upload(
        route(server.url("/api/projects"), "POST"),
        [](MultipartFormData &form) { form.appendFile("file", "/nonexistent/project.zip"); },
        [&](HttpRequestTask *upload, const Error &error) {
            called = true;
            // An unreadable file gives a null task and an error naming its path.
            QVERIFY(!upload);
            QVERIFY(error.localizedDescription().contains("/nonexistent/project.zip"));
        });
    QTRY_VERIFY(called);
    // Waits a little longer so that a request sent late would still be seen.
    QTest::qWait(50);
    QVERIFY(server.requests().isEmpty());
}

QTEST_GUILESS_MAIN(TestHttpManager)
#include "tst_httpmanager.moc"

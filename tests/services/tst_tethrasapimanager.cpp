/*
 * Drives TethrasAPIManager against a FakeHttpServer whose URL is set as tethrasSiteURL.
 * Credentials come from an InMemoryKeyStore installed as the default key store. Working files go
 * to a temporary directory that must be empty after each upload. Each test sets a handler, runs
 * one call whose callback fills an optional result, and then inspects the recorded requests.
 * Helpers take apart the multipart body and the zip archive inside it.
 */
#include "FakeHttpServer.h"
#include "ServiceResultWait.h"
#include "TemporaryDirectoryRedirect.h"
#include "TestDefaults.h"
#include "services/InMemoryKeyStore.h"
#include "services/TethrasAPIManager.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

namespace {

using Reply = FakeHttpServer::Reply;

// The single file of a zip archive: its name and bytes.
std::pair<QString, QByteArray> onlyFileOf(const QByteArray &zipBytes)
{
    // The buffer source is created with freep 0, so libzip reads zipBytes in place and does not
    // free it.
    zip_error_t error;
    zip_source_t *source = zip_source_buffer_create(zipBytes.constData(), zipBytes.size(), 0, &error);
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    // An archive that fails to open, or that holds other than exactly one entry, yields an empty
    // name and empty bytes.
    if (!archive || zip_get_num_entries(archive, 0) != 1)
        return {};
    zip_stat_t stat;
    zip_stat_index(archive, 0, 0, &stat);
    // stat.size is the uncompressed size, so data is sized to take the whole file.
    QByteArray data(qsizetype(stat.size), '\0');
    zip_file_t *file = zip_fopen_index(archive, 0, 0);
    zip_fread(file, data.data(), stat.size);
    zip_fclose(file);
    const QString name = QString::fromUtf8(stat.name);
    zip_close(archive);
    return { name, data };
}

// The body of the multipart part called name.
QByteArray partBody(const QByteArray &body, const QByteArray &name)
{
    // A part's body starts after the blank line ending its headers and runs to the next CRLF
    // followed by "--". For example, name="platform", then CRLF CRLF, then "iOS", then CRLF "--"
    // gives "iOS". A missing part yields an empty array.
    const qsizetype header = body.indexOf("name=\"" + name + "\"");
    const qsizetype start = body.indexOf("\r\n\r\n", header) + 4;
    const qsizetype end = body.indexOf("\r\n--", start);
    return header < 0 ? QByteArray() : body.mid(start, end - start);
}

} // namespace

class TestTethrasAPIManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void signInSendsBasicAuthentication_data();
    void signInSendsBasicAuthentication();
    void supportedLanguagesReadsTheEnvelope_data();
    void supportedLanguagesReadsTheEnvelope();
    void uploadWithoutCompleteCredentialsSendsNothing_data();
    void uploadWithoutCompleteCredentialsSendsNothing();
    void uploadSendsTheZippedExportAndCleansUp();
    void uploadReadsTheEnvelope_data();
    void uploadReadsTheEnvelope();
    void projectPageEncodesTheId();

private:
    // Uploads project "MyApp" for "iOS" through the shared manager and waits for its result. The
    // XLIFF text contains é so the zipped bytes show the encoding used.
    std::optional<ServiceResult<QString>> upload();

    // Points tethrasSiteURL at the current test's server.
    std::unique_ptr<TestDefaults> m_defaults;
    std::unique_ptr<FakeHttpServer> m_server;
    // Installed as the default key store in init(). Tests put credentials in it under the account
    // "Tethras".
    InMemoryKeyStore m_keys;
    QTemporaryDir m_temporary;
    // Sends working folders into m_temporary so tests can check that uploads remove them.
    std::unique_ptr<TemporaryDirectoryRedirect> m_redirect;
};

// Runs before every test function. A new server means requests() starts empty, and the key store
// is emptied by reassigning it.
void TestTethrasAPIManager::init()
{
    m_server = std::make_unique<FakeHttpServer>();
    m_defaults = std::make_unique<TestDefaults>(QVariantMap { { "tethrasSiteURL", m_server->url("").toString() } });
    m_keys = InMemoryKeyStore();
    KeyStore::setDefaultStore(&m_keys);
    m_redirect = std::make_unique<TemporaryDirectoryRedirect>(m_temporary.path());
}

// Undoes init() in roughly reverse order. The default store is cleared before the next test
// installs it again.
void TestTethrasAPIManager::cleanup()
{
    m_redirect.reset();
    KeyStore::setDefaultStore(nullptr);
    m_defaults.reset();
    m_server.reset();
}

void TestTethrasAPIManager::signInSendsBasicAuthentication_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");

    QTest::newRow("ascii") << "ann@example.com"
                           << "secret";
    QTest::newRow("non-ASCII and separators")
        << QString::fromUtf8("j\u00f6rg@example.com") << QString::fromUtf8("p\u00e4ss: w&rd");
}

void TestTethrasAPIManager::signInSendsBasicAuthentication()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    // The reply only has to be valid so the call succeeds. The test looks at the request that was
    // sent.
    m_server->setHandler([](const FakeHttpServer::Request &) {
        return Reply { 200, "application/json", R"({"result_code":"ok","data":{"supported_languages":[]}})" };
    });
    std::optional<ServiceResult<QStringList>> result;
    TethrasAPIManager manager;
    manager.supportedLanguages(email, password, [&](const ServiceResult<QStringList> &r) { result = r; });
    QVERIFY(waitFor(result).isSuccess());

    const FakeHttpServer::Request &request = m_server->requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.target, QByteArray("/api/supported_languages"));
    // The header is Basic followed by base64 of the UTF-8 text "email:password". The second row
    // checks that a non-ASCII password, and a colon inside it, are sent without any escaping.
    QCOMPARE(request.headers.value("authorization"), "Basic " + (email + ':' + password).toUtf8().toBase64());
}

void TestTethrasAPIManager::supportedLanguagesReadsTheEnvelope_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("errorText");

    QTest::newRow("ok")
        << 200
        << QByteArray(R"({"result_code":"ok","data":{"supported_languages":[{"lang_code":"de"},{"lang_code":"fr"}]}})")
        << QStringList { "de", "fr" } << QString();
    // Entries without a string lang_code, such as {"name":"x"} or {"lang_code":3}, are dropped. In
    // contrast, a non-object element fails the whole reply, as the row "element not an object"
    // shows.
    QTest::newRow("entry without code skipped")
        << 200
        << QByteArray(
               R"({"result_code":"ok","data":{"supported_languages":[{"lang_code":"de"},{"name":"x"},{"lang_code":3}]}})")
        << QStringList { "de" } << QString();
    QTest::newRow("empty list") << 200 << QByteArray(R"({"result_code":"ok","data":{"supported_languages":[]}})")
                                << QStringList() << QString();
    // result_code must be exactly "ok". Here "OK" counts as a failure, and result_message becomes
    // the error text.
    QTest::newRow("code in capitals") << 200
                                      << QByteArray(R"({"result_code":"OK","result_message":"Bad login","data":{}})")
                                      << QStringList() << "Bad login";
    QTest::newRow("failure without message") << 200 << QByteArray(R"({"result_code":"error"})") << QStringList()
                                             << "Unexpected response from Tethras servers";
    QTest::newRow("element not an object")
        << 200 << QByteArray(R"({"result_code":"ok","data":{"supported_languages":["de"]}})") << QStringList()
        << "Unexpected response from Tethras servers";
    QTest::newRow("not an object") << 200 << QByteArray("[1]") << QStringList()
                                   << "Unexpected response from Tethras servers";
    // A 500 status fails in the HTTP layer, and its body's message is not used. Compare the upload
    // rows, where a 500 body is still read.
    QTest::newRow("server error is the HTTP layer's")
        << 500 << QByteArray(R"({"result_code":"error","result_message":"Down"})") << QStringList()
        << "Response status code was unacceptable: 500.";
}

void TestTethrasAPIManager::supportedLanguagesReadsTheEnvelope()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, codes);
    QFETCH(QString, errorText);
    m_server->setHandler([&](const FakeHttpServer::Request &) { return Reply { status, "application/json", body }; });
    std::optional<ServiceResult<QStringList>> result;
    TethrasAPIManager manager;
    manager.supportedLanguages("a@b.c", "p", [&](const ServiceResult<QStringList> &r) { result = r; });
    const ServiceResult<QStringList> outcome = waitFor(result);
    QCOMPARE(outcome.value.value_or(QStringList()), codes);
    // A null error maps to an empty string so that successful rows compare against QString().
    QCOMPARE(outcome.error.isNull() ? QString() : outcome.error.localizedDescription(), errorText);
}

std::optional<ServiceResult<QString>> TestTethrasAPIManager::upload()
{
    std::optional<ServiceResult<QString>> result;
    TethrasAPIManager::sharedManager().uploadProject("MyApp", "iOS", QString::fromUtf8("<xliff>\u00e9</xliff>"),
        [&](const ServiceResult<QString> &r) { result = r; });
    return waitFor(result);
}

void TestTethrasAPIManager::uploadWithoutCompleteCredentialsSendsNothing_data()
{
    QTest::addColumn<QVariantMap>("item");
    QTest::newRow("no item") << QVariantMap();
    QTest::newRow("e-mail only") << QVariantMap { { "email", "a@b.c" } };
    QTest::newRow("password not a text") << QVariantMap { { "email", "a@b.c" }, { "password", 12 } };
}

void TestTethrasAPIManager::uploadWithoutCompleteCredentialsSendsNothing()
{
    QFETCH(QVariantMap, item);
    // The row "no item" stores nothing, so the key store has no "Tethras" entry at all.
    if (!item.isEmpty())
        m_keys.updateData(item, "Tethras");
    std::optional<ServiceResult<QString>> result;
    TethrasAPIManager::sharedManager().uploadProject(
        "MyApp", "iOS", "<xliff/>", [&](const ServiceResult<QString> &r) { result = r; });
    // The missing-credentials failure is delivered synchronously, before uploadProject returns.
    QVERIFY(result.has_value()); // before the call returns
    QCOMPARE(result->error.localizedDescription(), QString("Tethras credentials missing - please log in again"));
    // The 50 ms wait gives any stray request time to reach the server before the check that none
    // arrived.
    QTest::qWait(50);
    QVERIFY(m_server->requests().isEmpty());
}

void TestTethrasAPIManager::uploadSendsTheZippedExportAndCleansUp()
{
    m_keys.updateData({ { "email", "ann@example.com" }, { "password", "pw" } }, "Tethras");
    m_server->setHandler([](const FakeHttpServer::Request &) {
        return Reply { 200, "application/json", R"({"result_code":"ok","data":{"project_id":4711}})" };
    });
    const auto result = upload();
    QVERIFY(result && result->isSuccess());
    // The numeric project_id 4711 comes back as the text "4711". A string id is rejected, as
    // uploadReadsTheEnvelope shows.
    QCOMPARE(*result->value, QString("4711"));

    const FakeHttpServer::Request &request = m_server->requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/api/add_project"));
    QCOMPARE(request.headers.value("authorization"), "Basic " + QByteArray("ann@example.com:pw").toBase64());
    const QByteArray &body = request.body;
    const qsizetype name = body.indexOf("name=\"projName\""), platform = body.indexOf("name=\"platform\""),
                    referrer = body.indexOf("name=\"referrer\""),
                    zipFile = body.indexOf("name=\"zipFile\"; filename=\"MyApp.zip\"");
    // The parts must arrive in the order projName, platform, referrer, zipFile. The first index is
    // greater than zero because a boundary line precedes it.
    QVERIFY(name > 0 && platform > name && referrer > platform && zipFile > referrer);
    QCOMPARE(partBody(body, "projName"), QByteArray("MyApp"));
    QCOMPARE(partBody(body, "platform"), QByteArray("iOS"));
    QCOMPARE(partBody(body, "referrer"), QByteArray("Verbosa"));
    // The zip part must hold a single MyApp.xliff whose bytes are the UTF-8 encoding of the text
    // passed to upload().
    const auto [fileName, xliff] = onlyFileOf(partBody(body, "zipFile"));
    QCOMPARE(fileName, QString("MyApp.xliff"));
    QCOMPARE(xliff, QByteArray("<xliff>\xc3\xa9</xliff>"));
    // The working folder is gone once the upload is over.
    QTRY_COMPARE(QDir(m_temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestTethrasAPIManager::uploadReadsTheEnvelope_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("errorText");

    // project_id "12" is a string, not a number, so the reply counts as unexpected.
    QTest::newRow("id as a string of digits") << 200 << QByteArray(R"({"result_code":"ok","data":{"project_id":"12"}})")
                                              << "Unexpected response from Tethras servers";
    QTest::newRow("status 500 with a message is read like any reply")
        << 500 << QByteArray(R"({"result_code":"error","result_message":"Quota exceeded"})") << "Quota exceeded";
}

void TestTethrasAPIManager::uploadReadsTheEnvelope()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, errorText);
    m_keys.updateData({ { "email", "ann@example.com" }, { "password", "pw" } }, "Tethras");
    m_server->setHandler([&](const FakeHttpServer::Request &) { return Reply { status, "application/json", body }; });
    const auto result = upload();
    QVERIFY(result && !result->isSuccess());
    QCOMPARE(result->error.localizedDescription(), errorText);
    // Failed uploads must remove their working folder too.
    QTRY_COMPARE(QDir(m_temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestTethrasAPIManager::projectPageEncodesTheId()
{
    TethrasAPIManager manager;
    // The project page is tethrasSiteURL plus /project with the id as the project_id query value.
    QCOMPARE(manager.projectURL("4711").toString(), m_server->url("/project?project_id=4711").toString());
    // & and = in the id are percent-encoded as %26 and %3D, so the id cannot add query parameters
    // of its own.
    QCOMPARE(manager.projectURL("1&x=2").query(QUrl::FullyEncoded), QString("project_id=1%26x%3D2"));
}

QTEST_GUILESS_MAIN(TestTethrasAPIManager)
#include "tst_tethrasapimanager.moc"

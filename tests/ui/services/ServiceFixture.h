/*
 * Sets up one fake HTTP server for the translation-service tests and points every service address
 * in the test defaults at it. It also installs an in-memory keychain as the default store and
 * moves XDG_DATA_HOME into a private temporary folder. Replies are looked up by request path in
 * the replies table each time a request arrives, so a test may replace or delay an entry after
 * construction, and unknown paths get a 404. The destructor undoes the keychain and environment
 * changes, and requestsTo filters the server's recorded requests by path.
 */
#pragma once

#include "FakeHttpServer.h"
#include "TemporaryDirectoryRedirect.h"
#include "TestDefaults.h"
#include "services/InMemoryKeyStore.h"

#include <QHash>
#include <QTemporaryDir>

// Every outside address of the translation services pointed at one fake server, with
// a canned reply per path, an in-memory keychain and private settings and data folders.
class ServiceFixture
{
public:
    // Saves the caller's XDG_DATA_HOME so the destructor can put it back; m_folder is declared
    // first, so the temporary folder already exists when the body runs.
    ServiceFixture() : m_dataHome(qgetenv("XDG_DATA_HOME"))
    {
        // Anything the code stores under the data home lands in this test's own folder and goes
        // away with it.
        qputenv("XDG_DATA_HOME", m_folder.filePath("data").toLocal8Bit());
        // Every base address is a path on the same server, so the handler below tells the services
        // apart by path prefix alone.
        defaults = std::make_unique<TestDefaults>(QVariantMap { { "tethrasSiteURL", server.url("/tethras").toString() },
            { "nativySiteURL", server.url("/nativy").toString() },
            { "verbosaAPIBaseURL", server.url("/verbosa/api").toString() },
            { "providerListURL", server.url("/providers.json").toString() } });
        KeyStore::setDefaultStore(&keys);
        replies.insert("/tethras/api/supported_languages",
            { 200, "application/json", R"({"result_code":"ok","data":{"supported_languages":[]}})" });
        replies.insert("/tethras/api/add_project",
            { 200, "application/json", R"({"result_code":"ok","data":{"project_id":77}})" });
        replies.insert("/nativy/connect/user/login",
            { 200, "application/json", R"({"api_private_key":"priv","api_public_key":"pub"})" });
        replies.insert("/nativy/connect/saveorder", { 200, "application/json", R"({"orderid":"N-5"})" });
        replies.insert("/verbosa/api/orders", { 200, "application/json", "{}" });
        // The provider list starts as missing, so list tests see only cached or shipped data
        // unless they insert their own reply.
        replies.insert("/providers.json", { 404, "text/plain", "gone" });
        // The lambda reads replies when each request arrives, which is why tests may change an
        // entry after the fixture is built.
        server.setHandler([this](const FakeHttpServer::Request &request) {
            return replies.value(request.path(), FakeHttpServer::Reply { 404, "text/plain", "not found" });
        });
    }

    ~ServiceFixture()
    {
        // Cleared before keys is destroyed with the other members, so the default store does not
        // point at a dead object.
        KeyStore::setDefaultStore(nullptr);
        qputenv("XDG_DATA_HOME", m_dataHome);
    }

    // Keeps the server's order of requests; the list is empty if no request matched the path.
    QList<FakeHttpServer::Request> requestsTo(const QByteArray &path) const
    {
        QList<FakeHttpServer::Request> matching;
        for (const auto &request : server.requests()) {
            if (request.path() == path)
                matching << request;
        }
        return matching;
    }

    QTemporaryDir m_folder;
    QByteArray m_dataHome;
    FakeHttpServer server;
    std::unique_ptr<TestDefaults> defaults;
    InMemoryKeyStore keys;
    QHash<QByteArray, FakeHttpServer::Reply> replies;
};

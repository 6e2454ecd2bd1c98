#pragma once

#include "services/RequestHandle.h"
#include "services/ServiceResult.h"

#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

class HttpManager;
struct HttpResponse;

// Client of the Tethras translation service: checks an account through its list of
// supported languages and uploads an export as a new project, with the credentials
// kept in the keychain under "Tethras".
class TethrasAPIManager
{
public:
    static const QString ErrorDomain;
    static const QString KeychainAccount;

    struct Credentials
    {
        QString email;
        QString password;
    };

    static TethrasAPIManager &sharedManager();

    TethrasAPIManager();
    virtual ~TethrasAPIManager();

    HttpManager &alamofireManager() { return *m_alamofireManager; }

    // With the given credentials, not the stored ones: this is how a sign-in is tested.
    virtual RequestHandlePointer supportedLanguages(
        const QString &email, const QString &password, ServiceCompletion<QStringList> completion);
    // Zips the XLIFF text as <projectName>.xliff and uploads it; completes with the new
    // project's id. A failure before sending completes before the call returns. The
    // working folder is removed once the upload is over.
    virtual RequestHandlePointer uploadProject(const QString &projectName, const QString &platform,
        const QString &xliffContent, ServiceCompletion<QString> completion);
    // The project's page; the id is percent-encoded into the query.
    virtual QUrl projectURL(const QString &projectID) const;
    virtual QUrl siteURL() const;
    virtual std::optional<Credentials> credentials() const;
    virtual Error makeError(const QString &message) const;

private:
    // The envelope's "data" when "result_code" is "ok"; else the error to complete with.
    ServiceResult<QVariantMap> dataOfReply(const HttpResponse &response) const;
    Error errorOfReply(const QVariantMap &reply) const;

    std::unique_ptr<HttpManager> m_alamofireManager;
};

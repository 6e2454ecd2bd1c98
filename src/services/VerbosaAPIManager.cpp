/*
 * Sends order reports to a configured API. postOrder replaces the account's e-mail with an
 * HMAC-SHA1 hex digest, packs it with the provider and counts into a VerbosaRouter, and hands it
 * to the shared manager's performRequest. performRequest reduces the reply to success or the
 * response error, and postOrder only prints the failures.
 */
#include "services/VerbosaAPIManager.h"

#include "services/HttpManager.h"
#include "services/HttpRequestTask.h"
#include "services/RequestSigning.h"
#include "services/ServiceReply.h"

const QString VerbosaAPIManager::ErrorDomain = QStringLiteral("com.error.VerbosaAPIManager");

VerbosaAPIManager &VerbosaAPIManager::sharedManager()
{
    // Lives for the whole process: destroying network objects after the application
    // object is gone is not safe.
    static auto *manager = new VerbosaAPIManager;
    return *manager;
}

VerbosaAPIManager::VerbosaAPIManager() : m_alamofireManager(std::make_unique<HttpManager>())
{ }

VerbosaAPIManager::~VerbosaAPIManager() = default;

void VerbosaAPIManager::postOrder(
    const QString &provider, const QString &accountEmail, qint64 missing, qint64 translated)
{
    // Only the digest goes into the request; the e-mail itself never does.
    const QString accountHash = hmacSHA1Hex(provider, accountEmail);
    sharedManager().performRequest(
        VerbosaRouter({ provider, accountHash, missing, translated }), [](const ServiceResult<QString> &result) {
            if (!result.isSuccess())
                ServiceReply::printLine(QStringLiteral("API failed: ") + result.error.localizedDescription());
        });
}

void VerbosaAPIManager::performRequest(const VerbosaRouter &route, ServiceCompletion<QString> completion)
{
    m_alamofireManager->request(route)->validate().responseJSON(
        [completion = std::move(completion)](const HttpResponse &response) {
            // The reply body is not read: any successful response yields the fixed value "ok".
            completion(response.isSuccess() ? ServiceResult<QString>::success(QStringLiteral("ok"))
                                            : ServiceResult<QString>::failure(response.error));
        });
}

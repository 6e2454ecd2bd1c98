#pragma once

#include "services/ServiceResult.h"
#include "services/VerbosaRouter.h"

class HttpManager;

// Reports each order placed with a translation service to the maker's API: the
// provider, a hash of the account (never the e-mail address) and the export's counts.
// Fire and forget: a failure only prints a line.
class VerbosaAPIManager
{
public:
    static const QString ErrorDomain;

    static VerbosaAPIManager &sharedManager();
    static void postOrder(const QString &provider, const QString &accountEmail, qint64 missing, qint64 translated);

    VerbosaAPIManager();
    ~VerbosaAPIManager();

    HttpManager &alamofireManager() { return *m_alamofireManager; }
    // Completes once, on the main thread, with "ok" on a 2xx JSON reply.
    void performRequest(const VerbosaRouter &route, ServiceCompletion<QString> completion);

private:
    std::unique_ptr<HttpManager> m_alamofireManager;
};

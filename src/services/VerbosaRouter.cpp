/*
 * Builds the order report as a POST to "orders" under the "verbosaAPIBaseURL" setting. The body is
 * a JSON object with keys "p", "a", "m" and "t" for the provider, account hash, missing count and
 * translated count.
 */
#include "services/VerbosaRouter.h"

#include "services/ParameterEncoding.h"
#include "services/ServiceURL.h"

HttpRequest VerbosaRouter::urlRequest() const
{
    HttpRequest request;
    request.url = ServiceURL::fromSetting(QStringLiteral("verbosaAPIBaseURL"), { QStringLiteral("orders") });
    ParameterEncoding::encode(ParameterEncoding::Kind::JSON, request,
        { { QStringLiteral("p"), m_order.provider }, { QStringLiteral("a"), m_order.accountHash },
            { QStringLiteral("m"), m_order.missing }, { QStringLiteral("t"), m_order.translated } });
    request.method = "POST";
    return request;
}

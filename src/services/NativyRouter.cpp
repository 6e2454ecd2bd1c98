/*
 * Builds one request of the Nativy API from the constructor that was called: a PUT that confirms
 * an order, a GET that logs in, or a POST that saves or uploads an order. Each constructor fixes
 * the method, path and parameters. urlRequest() joins the path to apiBaseURL() and encodes the
 * parameters, either URL-encoded or as a JSON body for orders.
 */
#include "services/NativyRouter.h"

#include "platform/URLEncode.h"
#include "services/ParameterEncoding.h"
#include "services/ServiceURL.h"

const QString NativyRouter::ReferredBy = QStringLiteral("orders@verbosa.com");

NativyRouter::NativyRouter(ConfirmOrder confirmOrder)
    : m_method("PUT"),
      // The id is the service's: one path segment whatever it holds.
      m_path(QStringLiteral("/order/%1/%2")
                 .arg(URLEncode::urlencode(confirmOrder.orderId), QString::number(confirmOrder.rank))),
      m_parameters(std::move(confirmOrder.credentials))
{ }

// Login is URL-encoded, so email and password travel in the GET query, not in a body.
NativyRouter::NativyRouter(Login login)
    : m_method("GET"),
      m_path(QStringLiteral("/user/login")),
      m_parameters({ { QStringLiteral("email"), login.email }, { QStringLiteral("password"), login.password } })
{ }

// The credentials map is the base, and the order fields are inserted over it, so a credential with
// the same key would be replaced.
NativyRouter::NativyRouter(OrderCase orderCase, Order order)
    : m_method("POST"),
      m_path(orderCase == OrderCase::SaveOrder ? QStringLiteral("/saveorder") : QStringLiteral("/order")),
      m_parameters(std::move(order.credentials)),
      m_jsonEncoded(true)
{
    m_parameters.insert(QStringLiteral("language_from"), order.languageFrom);
    m_parameters.insert(QStringLiteral("language_to"), order.languageTo);
    m_parameters.insert(QStringLiteral("XliffInput"), order.xliffContent);
    // Stays a bool, so the JSON body carries true or false.
    m_parameters.insert(QStringLiteral("correction_required"), order.correctionRequired);
    m_parameters.insert(QStringLiteral("referredby"), ReferredBy);
}

QUrl NativyRouter::apiBaseURL()
{
    return ServiceURL::fromSetting(QStringLiteral("nativySiteURL"), { QStringLiteral("connect") });
}

HttpRequest NativyRouter::urlRequest() const
{
    HttpRequest request;
    // "/user/login" joined to ".../connect" gives ".../connect/user/login", without a doubled
    // slash.
    request.url = ServiceURL::appendingPathComponent(apiBaseURL(), m_path);
    // Encoded while the request still says GET: URL parameters always go into the query.
    ParameterEncoding::encode(
        m_jsonEncoded ? ParameterEncoding::Kind::JSON : ParameterEncoding::Kind::URL, request, m_parameters);
    request.method = m_method;
    return request;
}

/*
 * Turns a request case and an account into an HTTP request against the API root. AddProject
 * becomes a POST to "add_project" and GetLanguages a GET to "supported_languages", each with a
 * Basic authorization header built from the e-mail and password.
 */
#include "services/TethrasRouter.h"

#include "services/ParameterEncoding.h"
#include "services/ServiceURL.h"

TethrasRouter::TethrasRouter(Case requestCase, QString email, QString password)
    : m_case(requestCase), m_email(std::move(email)), m_password(std::move(password))
{ }

QUrl TethrasRouter::apiBaseURL()
{
    return ServiceURL::fromSetting(QStringLiteral("tethrasSiteURL"), { QStringLiteral("api") });
}

HttpRequest TethrasRouter::urlRequest() const
{
    const bool addsProject = m_case == Case::AddProject;
    HttpRequest request;
    request.url = ServiceURL::appendingPathComponent(
        apiBaseURL(), addsProject ? QStringLiteral("add_project") : QStringLiteral("/supported_languages"));
    // Basic credentials are the UTF-8 bytes of "email:password", base64-encoded.
    const QByteArray credentials = (m_email + u':' + m_password).toUtf8();
    request.setHeader("Authorization", "Basic " + credentials.toBase64());
    ParameterEncoding::encode(ParameterEncoding::Kind::URL, request, {});
    request.method = addsProject ? "POST" : "GET";
    return request;
}

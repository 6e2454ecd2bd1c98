#pragma once

#include "services/HttpRequest.h"

#include <QString>

// The two requests of the Tethras API, authenticated with HTTP Basic.
class TethrasRouter : public URLRequestConvertible
{
public:
    enum class Case { AddProject, GetLanguages };

    TethrasRouter(Case requestCase, QString email, QString password);

    // The site root ("tethrasSiteURL") followed by "/api".
    static QUrl apiBaseURL();

    HttpRequest urlRequest() const override;

private:
    Case m_case;
    QString m_email;
    QString m_password;
};

#pragma once

#include "services/HttpRequest.h"

#include <QString>

// The one request to the maker's API: the report of an order placed with a service.
class VerbosaRouter : public URLRequestConvertible
{
public:
    struct PostOrder
    {
        QString provider;
        QString accountHash;
        qint64 missing = 0;
        qint64 translated = 0;
    };

    explicit VerbosaRouter(PostOrder order) : m_order(std::move(order)) { }

    HttpRequest urlRequest() const override;

private:
    PostOrder m_order;
};

#pragma once

#include <QString>

#include <optional>

// A translator the Nativy service offers for an uploaded order.
struct NativyTranslator
{
    qint64 rank = 0;
    std::optional<QString> correctorFirstName;
    QString translatorFirstName;
    QString orderId;
    std::optional<float> priceGross;
};

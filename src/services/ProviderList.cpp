/*
 * Locates, vets and reads the provider list. currentPath() prefers the cached copy in the support
 * folder over the resource copy. isAcceptable() bounds a downloaded list by byte size, element
 * count and field length before it may be cached. loadProviders() reads a file within the same
 * size bound and keeps each element that has all three string fields.
 */
#include "services/ProviderList.h"

#include "platform/InputFile.h"
#include "platform/UserDefaults.h"
#include "services/ServiceReply.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace {

// Yields nullopt unless "code", "name" and "url" are all JSON strings; a non-object element reads
// as an empty object and is dropped.
std::optional<Provider> providerFromJson(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    Provider provider;
    for (auto [key, field] :
        { std::pair { "code", &provider.code }, { "name", &provider.name }, { "url", &provider.url } }) {
        const QJsonValue member = object.value(QLatin1String(key));
        if (!member.isString())
            return std::nullopt;
        *field = member.toString();
    }
    return provider;
}

} // namespace

QString ProviderList::supportFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Verbosa");
}

QString ProviderList::cachedCopyPath()
{
    return supportFolderPath() + QStringLiteral("/providers.json");
}

QString ProviderList::shippedCopyPath()
{
    return QStringLiteral(":/providers.json");
}

QString ProviderList::currentPath()
{
    const QString cached = cachedCopyPath();
    return QFile::exists(cached) ? cached : shippedCopyPath();
}

QUrl ProviderList::refreshURL()
{
    return QUrl(UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("providerListURL")));
}

bool ProviderList::isAcceptable(const QByteArray &data)
{
    // Size is checked before parsing, so an oversized download is never parsed.
    if (data.size() > MaximumListSize)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(data);
    // A missing or non-array "providers" reads as an empty array, which passes the count bound.
    const QJsonArray elements = document.object().value(QLatin1String("providers")).toArray();
    if (!document.isObject() || elements.size() > MaximumProviders)
        return false;
    // Every member of every element must be at most MaximumFieldLength characters.
    return std::all_of(elements.begin(), elements.end(), [](const QJsonValue &element) {
        const QJsonObject object = element.toObject();
        return std::all_of(object.constBegin(), object.constEnd(),
            [](const QJsonValue &member) { return member.toString().size() <= MaximumFieldLength; });
    });
}

QList<Provider> ProviderList::loadProviders(const QString &path)
{
    QList<Provider> providers;
    QString reason;
    const std::optional<QByteArray> bytes = InputFile::readAll(path, reason);
    // An unreadable or oversized file falls to a null document, reported the same way as bad JSON.
    const bool readable = bytes && bytes->size() <= MaximumListSize;
    const QJsonDocument document = readable ? QJsonDocument::fromJson(*bytes) : QJsonDocument();
    if (document.isNull()) {
        ServiceReply::printLine(QStringLiteral("Unable to parse providers.json"));
    } else {
        for (const QJsonValue &element : document.object().value(QLatin1String("providers")).toArray()) {
            if (const auto provider = providerFromJson(element))
                providers.append(*provider);
        }
    }
    // Printed in every case; after a failure it reads "0 providers loaded".
    ServiceReply::printLine(QStringLiteral("%1 providers loaded").arg(providers.size()));
    return providers;
}

#include "services/ProviderList.h"

#include "platform/UserDefaults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTextStream>

#include <optional>

namespace {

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

QList<Provider> ProviderList::loadProviders(const QString &path)
{
    QTextStream out(stdout);
    QList<Provider> providers;
    QFile file(path);
    QJsonParseError parseError;
    const QJsonDocument document
        = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &parseError) : QJsonDocument();
    if (document.isNull()) {
        out << "Unable to parse providers.json" << Qt::endl;
    } else {
        for (const QJsonValue &element : document.object().value(QLatin1String("providers")).toArray()) {
            if (const auto provider = providerFromJson(element))
                providers.append(*provider);
        }
    }
    out << providers.size() << " providers loaded" << Qt::endl;
    return providers;
}

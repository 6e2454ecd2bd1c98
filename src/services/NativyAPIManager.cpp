/*
 * Client for the Nativy translation service: it builds NativyRouter requests through its
 * HttpManager, signs order requests with keys from the keychain, and turns validated JSON replies
 * into typed results for completion callbacks. login() and saveOrder() return a handle that holds
 * the task, so callers can cancel them; uploadOrder() and confirmOrder() return nothing. A reply
 * whose JSON shape differs from what a call expects becomes an error in this manager's domain.
 */
#include "services/NativyAPIManager.h"

#include "services/HttpManager.h"
#include "services/HttpRequestTask.h"
#include "services/KeyStore.h"
#include "services/NativyRouter.h"
#include "services/RequestSigning.h"
#include "services/ServiceReply.h"
#include "services/ServiceURL.h"

#include <QDateTime>
#include <QDebug>

const QString NativyAPIManager::ErrorDomain = QStringLiteral("com.error.NativyAPIManager");
const QString NativyAPIManager::KeychainAccount = QStringLiteral("Nativy");

namespace {

const QString unexpectedResponse = QStringLiteral("Unexpected response from Nativy servers");

} // namespace

NativyAPIManager &NativyAPIManager::sharedManager()
{
    // Lives for the whole process: destroying network objects after the application
    // object is gone is not safe.
    static auto *manager = new NativyAPIManager;
    return *manager;
}

NativyAPIManager::NativyAPIManager() : m_alamofireManager(std::make_unique<HttpManager>())
{ }

NativyAPIManager::~NativyAPIManager() = default;

// Every error made here has code -1; only the message varies.
Error NativyAPIManager::makeError(const QString &message) const
{
    return Error(ErrorDomain, -1, { { Error::LocalizedDescriptionKey, message } });
}

QUrl NativyAPIManager::siteURL() const
{
    // The address comes from a setting and is read again on each call.
    return ServiceURL::fromSetting(QStringLiteral("nativySiteURL"));
}

QUrl NativyAPIManager::orderPageURL(const QString &orderId) const
{
    // Combines the site URL with a fixed path and the order id under the query name "orderid"; how
    // they are joined is up to ServiceReply::pageURL.
    return ServiceReply::pageURL(
        siteURL(), QStringLiteral("client/createorderbundle/CreateOrder"), QStringLiteral("orderid"), orderId);
}

QVariantMap NativyAPIManager::credentials() const
{
    // Seconds since the epoch as a decimal string; the same string is both sent and signed.
    const QString timestamp = QString::number(QDateTime::currentSecsSinceEpoch());
    QVariantMap credentials { { QStringLiteral("timestamp"), timestamp } };
    const auto keys = KeyStore::defaultStore().loadDataForUserAccount(KeychainAccount);
    // Without a keychain item, or without both keys as strings, only the timestamp is returned and
    // the request goes out unsigned.
    if (!keys)
        return credentials;
    const QVariant privateKey = keys->value(QStringLiteral("private_key"));
    const QVariant publicKey = keys->value(QStringLiteral("public_key"));
    if (!ServiceReply::isString(privateKey) || !ServiceReply::isString(publicKey))
        return credentials;
    // The public key is sent as api_key, and api_sign is computed by hmacSHA1Hex from the private
    // key and the timestamp, so a signature only matches the timestamp sent beside it.
    credentials.insert(QStringLiteral("api_key"), publicKey.toString());
    credentials.insert(QStringLiteral("api_sign"), hmacSHA1Hex(privateKey.toString(), timestamp));
    return credentials;
}

RequestHandlePointer NativyAPIManager::login(
    const QString &email, const QString &password, ServiceCompletion<KeyPair> completion)
{
    // The handle takes the task so the caller can cancel it; the task deletes itself once its
    // handler has run.
    auto handle = std::make_shared<RequestHandle>();
    HttpRequestTask *task = m_alamofireManager->request(NativyRouter(NativyRouter::Login { email, password }));
    handle->setTask(task);
    task->validate().responseJSON([this, completion = std::move(completion)](const HttpResponse &response) {
        if (!response.isSuccess()) {
            // Transport, status and JSON errors are printed and passed on unchanged.
            ServiceReply::printLine(response.error.localizedDescription());
            return completion(ServiceResult<KeyPair>::failure(response.error));
        }
        const QVariantMap reply = response.json.toMap();
        const QVariant privateKey = reply.value(QStringLiteral("api_private_key"));
        const QVariant publicKey = reply.value(QStringLiteral("api_public_key"));
        // The reply must be a JSON object holding both keys as strings; anything else is reported
        // as an unexpected response.
        if (response.json.typeId() != QMetaType::QVariantMap || !ServiceReply::isString(privateKey)
            || !ServiceReply::isString(publicKey))
            return completion(ServiceResult<KeyPair>::failure(makeError(unexpectedResponse)));
        // The KeyPair is filled with the private key first, then the public key.
        completion(ServiceResult<KeyPair>::success({ privateKey.toString(), publicKey.toString() }));
    });
    return handle;
}

RequestHandlePointer NativyAPIManager::saveOrder(const QString &languageFrom, const QString &languageTo,
    const QString &xliffContent, bool correctionRequired, ServiceCompletion<QString> completion)
{
    // The keychain is read before the request is built: its read may wait for the system.
    const QVariantMap signature = credentials();
    const NativyRouter route(
        NativyRouter::OrderCase::SaveOrder, { signature, languageFrom, languageTo, xliffContent, correctionRequired });
    auto handle = std::make_shared<RequestHandle>();
    // The Upload transfer gives this request the longer upload limits, since it carries the
    // document.
    HttpRequestTask *task = m_alamofireManager->request(route, HttpManager::Transfer::Upload);
    handle->setTask(task);
    task->validate().responseJSON([this, completion = std::move(completion)](const HttpResponse &response) {
        if (!response.isSuccess())
            return completion(ServiceResult<QString>::failure(response.error));
        // Only the order id is read from the reply; its other fields are ignored.
        const QVariant orderId = response.json.toMap().value(QStringLiteral("orderid"));
        if (response.json.typeId() != QMetaType::QVariantMap || !ServiceReply::isString(orderId))
            return completion(ServiceResult<QString>::failure(makeError(unexpectedResponse)));
        completion(ServiceResult<QString>::success(orderId.toString()));
    });
    return handle;
}

void NativyAPIManager::uploadOrder(const QString &languageFrom, const QString &languageTo, const QString &xliffContent,
    bool correctionRequired, ServiceCompletion<QList<NativyTranslator>> completion)
{
    using Result = ServiceResult<QList<NativyTranslator>>;
    const QVariantMap signature = credentials();
    const NativyRouter route(NativyRouter::OrderCase::UploadOrder,
        { signature, languageFrom, languageTo, xliffContent, correctionRequired });
    // No task or handle is handed back, so the caller cannot cancel this request.
    m_alamofireManager->request(route, HttpManager::Transfer::Upload)
        ->validate()
        .responseJSON([this, completion = std::move(completion)](const HttpResponse &response) {
            if (!response.isSuccess())
                return completion(Result::failure(response.error));
            const QVariantList array = response.json.toList();
            // An empty array passes this test, so it yields success with no translators.
            const bool allObjects = std::all_of(array.begin(), array.end(),
                [](const QVariant &element) { return element.typeId() == QMetaType::QVariantMap; });
            if (response.json.typeId() != QMetaType::QVariantList || !allObjects) {
                ServiceReply::printLine(QStringLiteral("Expected translator array from uploadOrder"));
                return completion(Result::failure(makeError(QStringLiteral("Unexpected response from Nativy server"))));
            }
            // Entries that lack a required field are dropped, so fewer translators than array
            // elements may be reported.
            const QList<NativyTranslator> translators = translatorsFromArray(array);
            ServiceReply::printLine(QStringLiteral("Found %1 translators for project").arg(translators.size()));
            completion(Result::success(translators));
        });
}

void NativyAPIManager::confirmOrder(const QString &orderId, qint64 rank)
{
    // "." and ".." would be read as steps through the path, whatever their encoding.
    if (orderId.isEmpty() || orderId == QLatin1String(".") || orderId == QLatin1String("..")) {
        ServiceReply::printLine(QStringLiteral("Invalid order id"));
        return;
    }
    const QVariantMap signature = credentials();
    // Fire and forget: the outcome is only printed. response() rather than responseJSON() leaves
    // the body unparsed, while validate() still turns a status outside 2xx into the printed error.
    m_alamofireManager->request(NativyRouter(NativyRouter::ConfirmOrder { signature, orderId, rank }))
        ->validate()
        .response([](const HttpResponse &response) {
            // The query holds the signature and the reply may hold anything: neither is printed.
            ServiceReply::printLine(QStringLiteral("%1 %2").arg(QString::fromLatin1(response.request.method),
                response.request.url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString()));
            // A status of 0 means no HTTP reply arrived.
            ServiceReply::printLine(response.statusCode ? QStringLiteral("HTTP %1").arg(response.statusCode)
                                                        : QStringLiteral("(no response)"));
            ServiceReply::printLine(QStringLiteral("%1 bytes").arg(response.data.size()));
            ServiceReply::printLine(
                response.error.isNull() ? QStringLiteral("(no error)") : response.error.localizedDescription());
        });
}

std::optional<NativyTranslator> NativyAPIManager::translatorFromDictionary(const QVariantMap &dictionary) const
{
    NativyTranslator translator;
    const QVariant rank = dictionary.value(QStringLiteral("rank"));
    // rank, translator_firstname and orderid are required and checked in that order; the first one
    // missing is printed and the entry is rejected.
    if (!ServiceReply::isNumber(rank)) {
        ServiceReply::printLine(QStringLiteral("Missing 'rank' attribute from translator"));
        return std::nullopt;
    }
    // Going through double accepts both integer and fractional JSON numbers; the fraction is cut
    // off, so 3.7 becomes 3.
    translator.rank = qint64(rank.toDouble());
    const QVariant translatorFirstName = dictionary.value(QStringLiteral("translator_firstname"));
    if (!ServiceReply::isString(translatorFirstName)) {
        ServiceReply::printLine(QStringLiteral("Missing 'translator_firstname' attribute from translator"));
        return std::nullopt;
    }
    translator.translatorFirstName = translatorFirstName.toString();
    const QVariant orderId = dictionary.value(QStringLiteral("orderid"));
    if (!ServiceReply::isString(orderId)) {
        ServiceReply::printLine(QStringLiteral("Missing 'orderid' attribute from translator"));
        return std::nullopt;
    }
    translator.orderId = orderId.toString();
    // Optional fields: a missing or mistyped price or corrector leaves the translator's default
    // value.
    if (const QVariant price = dictionary.value(QStringLiteral("price_sum_gross")); ServiceReply::isNumber(price))
        translator.priceGross = price.toFloat();
    if (const QVariant corrector = dictionary.value(QStringLiteral("corrector_firstname"));
        ServiceReply::isString(corrector))
        translator.correctorFirstName = corrector.toString();
    return translator;
}

QList<NativyTranslator> NativyAPIManager::translatorsFromArray(const QVariantList &array) const
{
    QList<NativyTranslator> translators;
    for (const QVariant &element : array) {
        // toMap() of an element that is not an object gives an empty map, which then fails the
        // rank check.
        if (auto translator = translatorFromDictionary(element.toMap()))
            translators.append(*translator);
    }
    return translators;
}

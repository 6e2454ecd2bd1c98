/*
 * Talks to the translation service's API for two operations: checking an account by fetching its
 * supported languages, and uploading an XLIFF export as a new project. Both build a TethrasRouter
 * request, send it through the owned HttpManager and pass the JSON reply through dataOfReply,
 * which unwraps the envelope's "data" object or turns the reply into an Error. The anonymous
 * helpers then pull the language codes or the project id out of that object. The upload reads its
 * credentials from the key store under KeychainAccount, while the language check takes them as
 * arguments. Failures go to the same completion as results.
 */
#include "services/TethrasAPIManager.h"

#include "platform/TextFile.h"
#include "services/HttpManager.h"
#include "services/HttpRequestTask.h"
#include "services/KeyStore.h"
#include "services/MultipartFormData.h"
#include "services/ServiceReply.h"
#include "services/ServiceURL.h"
#include "services/TethrasRouter.h"
#include "services/ZipArchive.h"

#include <QTemporaryDir>

const QString TethrasAPIManager::ErrorDomain = QStringLiteral("com.error.TethrasAPIManager");
const QString TethrasAPIManager::KeychainAccount = QStringLiteral("Tethras");

namespace {

const QString unexpectedResponse = QStringLiteral("Unexpected response from Tethras servers");

// Collects the "lang_code" strings of the "supported_languages" list. A missing or non-list value,
// or any entry that is not an object, makes the whole result nullopt. Entries without a string
// code are skipped, so [{lang_code:"de"},{name:"x"}] gives ["de"], and an empty list gives an
// empty but successful result.
std::optional<QStringList> languageCodes(const QVariantMap &data)
{
    const QVariant languages = data.value(QStringLiteral("supported_languages"));
    if (languages.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList codes;
    for (const QVariant &language : languages.toList()) {
        if (language.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        const QVariant code = language.toMap().value(QStringLiteral("lang_code"));
        if (ServiceReply::isString(code))
            codes << code.toString();
    }
    return codes;
}

// Accepts any number and renders it as an integer through a double: 1234 gives "1234", and a
// fractional 12.9 is truncated to "12". A string id such as "1234" is rejected.
std::optional<QString> projectID(const QVariantMap &data)
{
    const QVariant id = data.value(QStringLiteral("project_id"));
    if (!ServiceReply::isNumber(id))
        return std::nullopt;
    return QString::number(qint64(id.toDouble()));
}

// Writes the text as UTF-8, limited by WriteScope to the given folder, and returns false when the
// write fails.
bool writeUtf8(const QString &path, const QString &folder, const QString &text)
{
    return TextFile::write(path, WriteScope::insideFolder(folder), text, TextEncoding(TextEncoding::Scheme::Utf8));
}

} // namespace

TethrasAPIManager &TethrasAPIManager::sharedManager()
{
    // Lives for the whole process: destroying network objects after the application
    // object is gone is not safe.
    static auto *manager = new TethrasAPIManager;
    return *manager;
}

TethrasAPIManager::TethrasAPIManager() : m_alamofireManager(std::make_unique<HttpManager>())
{ }

TethrasAPIManager::~TethrasAPIManager() = default;

// Every error of this manager has code -1, so only the message in the localized description tells
// them apart.
Error TethrasAPIManager::makeError(const QString &message) const
{
    return Error(ErrorDomain, -1, { { Error::LocalizedDescriptionKey, message } });
}

QUrl TethrasAPIManager::siteURL() const
{
    return ServiceURL::fromSetting(QStringLiteral("tethrasSiteURL"));
}

// Builds the page from the site root, with the id as the "project_id" query value.
QUrl TethrasAPIManager::projectURL(const QString &projectID) const
{
    return ServiceReply::pageURL(siteURL(), QStringLiteral("project"), QStringLiteral("project_id"), projectID);
}

// Returns nullopt when no entry is stored, or when either "email" or "password" is not a string,
// so a half-filled entry counts as signed out.
std::optional<TethrasAPIManager::Credentials> TethrasAPIManager::credentials() const
{
    const auto data = KeyStore::defaultStore().loadDataForUserAccount(KeychainAccount);
    if (!data)
        return std::nullopt;
    const QVariant email = data->value(QStringLiteral("email"));
    const QVariant password = data->value(QStringLiteral("password"));
    if (!ServiceReply::isString(email) || !ServiceReply::isString(password))
        return std::nullopt;
    return Credentials { email.toString(), password.toString() };
}

// Uses the server's "result_message" when it is a string. Otherwise the reply gets the generic
// unexpected-response text.
Error TethrasAPIManager::errorOfReply(const QVariantMap &reply) const
{
    const QVariant message = reply.value(QStringLiteral("result_message"));
    return makeError(ServiceReply::isString(message) ? message.toString() : unexpectedResponse);
}

// There are three outcomes. A transport failure keeps its own error and is printed. A body that is
// not a JSON object becomes the generic error. An object is accepted only when "result_code" is
// the string "ok" and "data" is an object; anything else, including an ok code without data, is
// reported with the reply's message.
ServiceResult<QVariantMap> TethrasAPIManager::dataOfReply(const HttpResponse &response) const
{
    if (!response.isSuccess()) {
        ServiceReply::printLine(response.error.localizedDescription());
        return ServiceResult<QVariantMap>::failure(response.error);
    }
    if (response.json.typeId() != QMetaType::QVariantMap)
        return ServiceResult<QVariantMap>::failure(makeError(unexpectedResponse));
    const QVariantMap reply = response.json.toMap();
    const QVariant data = reply.value(QStringLiteral("data"));
    // toString alone would also accept a non-string value that converts to "ok", hence the extra
    // type check.
    if (reply.value(QStringLiteral("result_code")).toString() == QLatin1String("ok")
        && ServiceReply::isString(reply.value(QStringLiteral("result_code")))
        && data.typeId() == QMetaType::QVariantMap)
        return ServiceResult<QVariantMap>::success(data.toMap());
    return ServiceResult<QVariantMap>::failure(errorOfReply(reply));
}

RequestHandlePointer TethrasAPIManager::supportedLanguages(
    const QString &email, const QString &password, ServiceCompletion<QStringList> completion)
{
    // The handle gets its task before the call returns.
    auto handle = std::make_shared<RequestHandle>();
    HttpRequestTask *task
        = m_alamofireManager->request(TethrasRouter(TethrasRouter::Case::GetLanguages, email, password));
    handle->setTask(task);
    task->validate().responseJSON([this, completion = std::move(completion)](const HttpResponse &response) {
        const ServiceResult<QVariantMap> data = dataOfReply(response);
        if (!data.isSuccess())
            return completion(ServiceResult<QStringList>::failure(data.error));
        if (const auto codes = languageCodes(*data.value))
            return completion(ServiceResult<QStringList>::success(*codes));
        // This is reached when an ok envelope's "data" lacks a usable language list. The
        // envelope's message, if any, becomes the error.
        completion(ServiceResult<QStringList>::failure(errorOfReply(response.json.toMap())));
    });
    return handle;
}

RequestHandlePointer TethrasAPIManager::uploadProject(const QString &projectName, const QString &platform,
    const QString &xliffContent, ServiceCompletion<QString> completion)
{
    auto handle = std::make_shared<RequestHandle>();
    // The credentials are read on every upload rather than cached, so signing out or changing the
    // account takes effect on the next call.
    const auto account = credentials();
    if (!account) {
        ServiceReply::printLine(QStringLiteral("Tethras credentials no longer available"));
        completion(ServiceResult<QString>::failure(
            makeError(QStringLiteral("Tethras credentials missing - please log in again"))));
        return handle;
    }
    // Private to this upload and removed with the last reference, once the reply is in.
    auto folder = std::make_shared<QTemporaryDir>();
    // Both files are named after the project, so the archive holds the single entry
    // "<projectName>.xliff".
    const QString xliffPath = folder->filePath(projectName + QStringLiteral(".xliff"));
    const QString zipPath = folder->filePath(projectName + QStringLiteral(".zip"));
    // The checks short-circuit in order: an unusable temporary folder, a failed write or a failed
    // zip all end in the same error and skip the network.
    if (!folder->isValid() || !writeUtf8(xliffPath, folder->path(), xliffContent)
        || !ZipArchive::createZipFileAtPath(zipPath, { xliffPath })) {
        completion(ServiceResult<QString>::failure(makeError(QStringLiteral("Unable to create translation file"))));
        return handle;
    }
    // The first callback fills the multipart body. The second receives the prepared upload task,
    // or null with an error when the upload could not be started.
    m_alamofireManager->upload(
        TethrasRouter(TethrasRouter::Case::AddProject, account->email, account->password),
        [&](MultipartFormData &form) {
            form.appendText(QStringLiteral("projName"), projectName.toUtf8());
            form.appendText(QStringLiteral("platform"), platform.toUtf8());
            form.appendText(QStringLiteral("referrer"), "Verbosa");
            form.appendFile(QStringLiteral("zipFile"), zipPath);
        },
        [this, folder, handle, completion = std::move(completion)](HttpRequestTask *upload, const Error &error) {
            if (!upload) {
                ServiceReply::printLine(error.localizedDescription());
                return completion(
                    ServiceResult<QString>::failure(makeError(QStringLiteral("Unable to upload to Tethras server"))));
            }
            // The handle returned earlier gets its task only now and has none before this point.
            handle->setTask(upload);
            upload->responseJSON([this, folder, completion](const HttpResponse &response) {
                const ServiceResult<QVariantMap> data = dataOfReply(response);
                if (!data.isSuccess())
                    return completion(ServiceResult<QString>::failure(data.error));
                // A success needs a numeric "project_id" in data; otherwise the envelope's message
                // is the error.
                if (const auto id = projectID(*data.value))
                    return completion(ServiceResult<QString>::success(*id));
                completion(ServiceResult<QString>::failure(errorOfReply(response.json.toMap())));
            });
        });
    return handle;
}

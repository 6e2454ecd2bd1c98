/*
 * Stores each account's dictionary as a JSON item in the system keychain under one service name.
 * run() starts a QtKeychain job and blocks in a local event loop until it finishes, turning a job
 * error into an Error. A missing or non-object item loads as nullopt, and deleting an item that is
 * not there counts as success.
 */
#include "services/SystemKeyStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>

SystemKeyStore::SystemKeyStore(QString service) : m_service(std::move(service))
{ }

bool SystemKeyStore::run(QKeychain::Job &job, Error *error)
{
    // The job lives on the caller's stack, so it must not delete itself after finishing.
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // Other events keep being processed while waiting, but user input is held back until the job
    // ends.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (job.error() == QKeychain::NoError)
        return true;
    return Error::set(
        error, Error(ErrorDomain, int(job.error()), { { Error::LocalizedDescriptionKey, job.errorString() } }));
}

std::optional<QVariantMap> SystemKeyStore::loadDataForUserAccount(const QString &account)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(account);
    if (!run(job, nullptr))
        return std::nullopt;
    // JSON that is not an object is treated like a missing entry.
    const QJsonDocument document = QJsonDocument::fromJson(job.binaryData());
    if (!document.isObject())
        return std::nullopt;
    return document.object().toVariantMap();
}

bool SystemKeyStore::updateData(const QVariantMap &data, const QString &account, Error *error)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(account);
    job.setBinaryData(QJsonDocument(QJsonObject::fromVariantMap(data)).toJson(QJsonDocument::Compact));
    return run(job, error);
}

bool SystemKeyStore::deleteDataForUserAccount(const QString &account, Error *error)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(account);
    Error failure;
    // EntryNotFound counts as success, so deleting twice does not fail.
    if (run(job, &failure) || failure.code() == int(QKeychain::EntryNotFound))
        return true;
    return Error::set(error, failure);
}

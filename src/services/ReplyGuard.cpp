#include "services/ReplyGuard.h"

#include <QNetworkReply>
#include <QNetworkRequest>

void ReplyGuard::prepare(QNetworkRequest &request)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
}

ReplyGuard::ReplyGuard(QNetworkReply *reply) : QObject(reply), m_reply(reply)
{ }

QString ReplyGuard::failureDescription() const
{
    if (m_reply->error() == QNetworkReply::InsecureRedirectError) {
        const QUrl target = m_reply->url().resolved(m_reply->header(QNetworkRequest::LocationHeader).toUrl());
        const QString host
            = target.port() < 0 ? target.host() : QStringLiteral("%1:%2").arg(target.host()).arg(target.port());
        return tr("The server redirected the request to another host, %1; it was not followed.").arg(host);
    }
    return {};
}

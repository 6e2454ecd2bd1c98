#pragma once

#include <QList>
#include <QUrl>

class AlertPresenter;
class DerevireduvuZurevaDocument;

// What the welcome window asks of the application: the recent documents, opening one
// of them or any other through the Open command, and where to ask the user.
class WelcomeScreenDelegate
{
public:
    virtual QList<QUrl> recentDocumentURLs() const = 0;
    // Opens and shows the document; a failure is reported to the user. The document or nullptr.
    virtual DerevireduvuZurevaDocument *openDocumentWithURL(const QUrl &url) = 0;
    // The open panel, then the chosen document.
    virtual void openDocument() = 0;
    virtual AlertPresenter &alertPresenter() const = 0;

protected:
    ~WelcomeScreenDelegate() = default;
};

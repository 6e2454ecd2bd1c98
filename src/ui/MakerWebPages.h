#pragma once

#include <QUrl>

// The maker's pages the application opens in the browser.
class MakerWebPages
{
public:
    static QUrl website() { return QUrl(QStringLiteral("https://derevireduvuzureva.example.com/")); }
    static QUrl onlineGuide() { return QUrl(QStringLiteral("https://derevireduvuzureva.example.com/guide/")); }
    static QUrl feedback() { return QUrl(QStringLiteral("https://derevireduvuzureva.example.com/feedback/")); }
};

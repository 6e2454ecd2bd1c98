#pragma once

#include "services/Provider.h"

#include <QUrl>

// Where the list of translation providers lives and how it reads: the copy cached in
// the application's data folder, else the copy shipped among the resources; refreshed
// from the provider-list address of the maker's API.
class ProviderList
{
public:
    // "<generic data folder>/Verbosa": the application's support folder.
    static QString supportFolderPath();
    static QString cachedCopyPath();
    static QString shippedCopyPath();
    // The cached copy when it exists (even if it does not parse), else the shipped one.
    static QString currentPath();
    // The "providerListURL" setting.
    static QUrl refreshURL();

    // The providers of a "providers.json" file, in file order; elements without the
    // three strings are skipped. Prints the outcome on standard output.
    static QList<Provider> loadProviders(const QString &path);
};

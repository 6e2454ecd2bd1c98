#pragma once

#include "services/Provider.h"

#include <QUrl>

// Where the list of translation providers lives and how it reads: the copy cached in
// the application's data folder, else the copy shipped among the resources; refreshed
// from the provider-list address of the maker's API.
class ProviderList
{
public:
    // Bounds of a list that may be cached and read: a few dozen providers in a few KB.
    static constexpr qint64 MaximumListSize = 1024 * 1024;
    static constexpr qsizetype MaximumProviders = 100;
    static constexpr qsizetype MaximumFieldLength = 1000;

    // "<generic data folder>/Verbosa": the application's support folder.
    static QString supportFolderPath();
    static QString cachedCopyPath();
    static QString shippedCopyPath();
    // The cached copy when it exists (even if it does not parse), else the shipped one.
    static QString currentPath();
    // The "providerListURL" setting.
    static QUrl refreshURL();

    // Whether a downloaded list is within the bounds above and may replace the cache.
    static bool isAcceptable(const QByteArray &data);

    // The providers of a "providers.json" file, in file order; elements without the
    // three strings are skipped, a file larger than MaximumListSize is not read. Prints
    // the outcome on standard output.
    static QList<Provider> loadProviders(const QString &path);
};

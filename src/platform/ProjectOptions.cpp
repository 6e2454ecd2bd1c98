/*
 * Fills a ProjectOptions from four keys of the given defaults, each read through the getter for
 * its type, so the struct's initial values are replaced by whatever those getters return.
 */
#include "platform/ProjectOptions.h"

#include "platform/UserDefaults.h"

ProjectOptions ProjectOptions::fromUserDefaults(const UserDefaults &defaults)
{
    ProjectOptions options;
    options.convertUnicodeCharacters = defaults.boolForKey(QStringLiteral("convertUnicodeCharacters"));
    options.tokenSortOrder = defaults.integerForKey(QStringLiteral("tokenSortOrder"));
    options.defaultImportLanguage = defaults.stringForKey(QStringLiteral("defaultImportLanguage"));
    options.ibtoolPath = defaults.stringForKey(QStringLiteral("ibtoolPath"));
    return options;
}

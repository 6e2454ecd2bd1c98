/*
 * Keeps each preference under its own key in the shared UserDefaults, reading and writing them on
 * every call; the singleton itself holds no state. String preferences go through optionalString
 * and setOptionalString, where a null string means no value and removes the key. Integers and the
 * boolean are stored with setObject and read back through the defaults' typed getters.
 */
#include "platform/Preferences.h"

#include "platform/UserDefaults.h"

namespace {
const QString PreferredProviderKey = QStringLiteral("preferredProvider");
const QString NativyEmailKey = QStringLiteral("nativyEmail");
const QString TethrasEmailKey = QStringLiteral("tethrasEmail");
const QString LastExportDestinationKey = QStringLiteral("lastExportDestination");
const QString LastExportTypeKey = QStringLiteral("lastExportType");
const QString LastIncludeSourceLanguageKey = QStringLiteral("lastIncludeSourceLanguage");

// Read on every call: tests point the shared defaults at files of their own.
UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

// A key never set (or removed) reads as a null string; a stored empty string stays an
// empty, non-null one, so "signed in with an empty address" is not mistaken for "signed out".
QString optionalString(const QString &key)
{
    const QVariant value = defaults().objectForKey(key);
    // A key with no value gives an invalid QVariant, which becomes the null string that callers
    // read as "not set".
    if (!value.isValid())
        return {};
    const QString text = value.toString();
    // A value that is present but converts to a null string is turned into an empty one, so the
    // presence of the key is not lost.
    return text.isNull() ? QStringLiteral("") : text;
}

void setOptionalString(const QString &key, const QString &text)
{
    // Signing out is recorded by removing the key rather than by storing a null string; an empty
    // non-null string is stored as it is.
    if (text.isNull())
        defaults().removeObjectForKey(key);
    else
        defaults().setObject(text, key);
}
} // namespace

Preferences &Preferences::sharedInstance()
{
    // A function-local static built on first use; since it holds no state, every caller shares the
    // same empty object.
    static Preferences instance;
    return instance;
}

QString Preferences::preferredProvider() const
{
    return optionalString(PreferredProviderKey);
}

void Preferences::setPreferredProvider(const QString &provider)
{
    setOptionalString(PreferredProviderKey, provider);
}

QString Preferences::nativyEmail() const
{
    return optionalString(NativyEmailKey);
}

void Preferences::setNativyEmail(const QString &email)
{
    setOptionalString(NativyEmailKey, email);
}

QString Preferences::tethrasEmail() const
{
    return optionalString(TethrasEmailKey);
}

void Preferences::setTethrasEmail(const QString &email)
{
    setOptionalString(TethrasEmailKey, email);
}

qint64 Preferences::lastExportDestination() const
{
    // Stored as a qint64 through setObject and read back as an integer, so the value round-trips
    // whole.
    return defaults().integerForKey(LastExportDestinationKey);
}

void Preferences::setLastExportDestination(qint64 destination)
{
    defaults().setObject(destination, LastExportDestinationKey);
}

qint64 Preferences::lastExportType() const
{
    return defaults().integerForKey(LastExportTypeKey);
}

void Preferences::setLastExportType(qint64 type)
{
    defaults().setObject(type, LastExportTypeKey);
}

bool Preferences::lastIncludeSourceLanguage() const
{
    return defaults().boolForKey(LastIncludeSourceLanguageKey);
}

void Preferences::setLastIncludeSourceLanguage(bool include)
{
    defaults().setObject(include, LastIncludeSourceLanguageKey);
}

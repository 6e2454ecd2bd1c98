#pragma once

#include "platform/Error.h"

#include <QMutex>
#include <QSettings>
#include <QVariantMap>

#include <memory>

// The user's settings over QSettings, with a registration domain that answers for
// every key the user never set. One shared instance, as the platform's defaults.
class UserDefaults
{
public:
    // The shared instance; created on first use over the application's QSettings.
    static UserDefaults &standardUserDefaults();
    // Points the shared instance at a settings file of its own (tests: never the
    // user's settings). An empty path goes back to the application's settings.
    static void resetStandardUserDefaults(const QString &settingsFilePath = {});

    explicit UserDefaults(std::unique_ptr<QSettings> settings);

    // Adds to the registration domain; later registrations win per key.
    void registerDefaults(const QVariantMap &defaults);
    const QVariantMap &registeredDefaults() const { return m_registered; }
    // Registers the application's defaults (default_preferences.plist among the
    // resources); an empty "ibtoolPath" there becomes the ibtool built beside the
    // application, an empty "userGuideURL" the user guide written beside it.
    bool registerDefaultPreferences(Error *error = nullptr);

    QVariant objectForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;
    bool boolForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    QStringList stringArrayForKey(const QString &key) const;

    void setObject(const QVariant &value, const QString &key);
    void removeObjectForKey(const QString &key);

private:
    // A project is read on a thread of its own, which looks up settings too.
    mutable QMutex m_settingsMutex;
    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_registered;
};

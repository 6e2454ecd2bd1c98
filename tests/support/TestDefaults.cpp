/*
 * Swaps the shared user defaults to a settings file inside this object's temporary folder,
 * registers the application's default preferences, and only then applies the given values, so they
 * override the registered ones. The set and remove methods write straight to that shared store.
 */
#include "TestDefaults.h"

#include "platform/UserDefaults.h"

TestDefaults::TestDefaults(const QVariantMap &values)
{
    UserDefaults::resetStandardUserDefaults(m_dir.filePath(QStringLiteral("settings.ini")));
    UserDefaults::standardUserDefaults().registerDefaultPreferences();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        set(it.key(), it.value());
}

TestDefaults::~TestDefaults()
{
    // Points the shared store at a second file in the same folder before the folder and its files
    // are removed after this body runs.
    UserDefaults::resetStandardUserDefaults(m_dir.filePath(QStringLiteral("settings-after.ini")));
}

void TestDefaults::set(const QString &key, const QVariant &value)
{
    UserDefaults::standardUserDefaults().setObject(value, key);
}

void TestDefaults::remove(const QString &key)
{
    UserDefaults::standardUserDefaults().removeObjectForKey(key);
}

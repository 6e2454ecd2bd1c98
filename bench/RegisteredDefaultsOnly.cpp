#include "RegisteredDefaultsOnly.h"

#include "platform/UserDefaults.h"

RegisteredDefaultsOnly::RegisteredDefaultsOnly()
{
    UserDefaults::resetStandardUserDefaults(m_settingsDir.filePath(QStringLiteral("settings.ini")));
    UserDefaults::standardUserDefaults().registerDefaultPreferences();
}

/*
 * Reads settings from QSettings first and falls back to a registration map for keys never stored,
 * behind one process-wide instance. resetStandardUserDefaults swaps that instance for one over
 * another settings file and carries the registered defaults across. registerDefaultPreferences
 * fills the registration map from a property list among the resources, filling empty tool and
 * guide entries from paths beside the application. Every access to the QSettings object takes
 * m_settingsMutex.
 */
#include "platform/UserDefaults.h"

#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <utility>

namespace {
std::unique_ptr<UserDefaults> &sharedInstance()
{
    // A function-local static, so the pointer exists before first use; resetStandardUserDefaults
    // replaces what it holds.
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}

std::unique_ptr<QSettings> settingsFor(const QString &settingsFilePath)
{
    // An empty path gives QSettings for the application's organization and name; any other path an
    // INI file there.
    if (settingsFilePath.isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(settingsFilePath, QSettings::IniFormat);
}

// The build puts executables in bin/ and test executables in tests/, beside bin/.
QString builtIBToolPath()
{
    const QString applicationDir = QCoreApplication::applicationDirPath();
    // Looks in the application's folder first, then in a sibling bin/ folder, which a test
    // executable in tests/ reaches; cleanPath removes the "/../".
    const QString found = QStandardPaths::findExecutable(
        QStringLiteral("ibtool"), { applicationDir, applicationDir + QStringLiteral("/../bin") });
    // When nothing is found, the path in the application's folder is still returned, naming where
    // ibtool is expected.
    return found.isEmpty() ? applicationDir + QStringLiteral("/ibtool") : QDir::cleanPath(found);
}

// The user guide the build writes beside the application.
QString shippedUserGuideURL()
{
    const QString applicationDir = QCoreApplication::applicationDirPath();
    const QString guide = QStringLiteral("/Documentation/user-guide.html");
    QString path = applicationDir + guide;
    // The guide beside bin/ is taken only when it exists and the one next to the application does
    // not; otherwise the application folder's path is kept, even if missing.
    if (const QString besideBin = QDir::cleanPath(applicationDir + QStringLiteral("/../bin") + guide);
        !QFileInfo::exists(path) && QFileInfo::exists(besideBin))
        path = besideBin;
    return QUrl::fromLocalFile(path).toString();
}
} // namespace

UserDefaults &UserDefaults::standardUserDefaults()
{
    auto &instance = sharedInstance();
    // Created lazily over the application's settings on the first call.
    if (!instance)
        instance = std::make_unique<UserDefaults>(settingsFor({}));
    return *instance;
}

void UserDefaults::resetStandardUserDefaults(const QString &settingsFilePath)
{
    QVariantMap registered;
    // The registered defaults are copied before the assignment below destroys the old instance, so
    // registrations survive the switch.
    if (auto &instance = sharedInstance())
        registered = instance->registeredDefaults();
    sharedInstance() = std::make_unique<UserDefaults>(settingsFor(settingsFilePath));
    sharedInstance()->registerDefaults(registered);
}

UserDefaults::UserDefaults(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings))
{ }

void UserDefaults::registerDefaults(const QVariantMap &defaults)
{
    // insert() replaces an existing key, which is how a later registration wins.
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        m_registered.insert(it.key(), it.value());
}

bool UserDefaults::registerDefaultPreferences(Error *error)
{
    // An invalid QVariant means the resource could not be read; the reason goes to error.
    const QVariant resource = PropertyList::readFile(QStringLiteral(":/default_preferences.plist"), error);
    if (!resource.isValid())
        return false;
    QVariantMap defaults = resource.toMap();
    const QString ibtoolKey = QStringLiteral("ibtoolPath");
    // A missing key counts as empty too: value() then gives an invalid QVariant, whose string is
    // empty.
    if (defaults.value(ibtoolKey).toString().isEmpty())
        defaults.insert(ibtoolKey, builtIBToolPath());
    const QString userGuideKey = QStringLiteral("userGuideURL");
    if (defaults.value(userGuideKey).toString().isEmpty())
        defaults.insert(userGuideKey, shippedUserGuideURL());
    registerDefaults(defaults);
    return true;
}

QVariant UserDefaults::objectForKey(const QString &key) const
{
    const QMutexLocker locker(&m_settingsMutex);
    const QVariant stored = m_settings->value(key);
    // A stored value wins over a registered one; a key in neither gives an invalid QVariant, which
    // converts to an empty string, false or 0.
    return stored.isValid() ? stored : m_registered.value(key);
}

QString UserDefaults::stringForKey(const QString &key) const
{
    return objectForKey(key).toString();
}

bool UserDefaults::boolForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    // QSettings reads back "true"/"false" strings from its files.
    if (value.typeId() == QMetaType::QString)
        return value.toString() == QLatin1String("true") || value.toString().toInt() != 0;
    return value.toBool();
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    // A value that does not convert gives 0.
    return objectForKey(key).toLongLong();
}

QStringList UserDefaults::stringArrayForKey(const QString &key) const
{
    return objectForKey(key).toStringList();
}

void UserDefaults::setObject(const QVariant &value, const QString &key)
{
    const QMutexLocker locker(&m_settingsMutex);
    m_settings->setValue(key, value);
}

void UserDefaults::removeObjectForKey(const QString &key)
{
    const QMutexLocker locker(&m_settingsMutex);
    // Once removed, reads of the key answer with its registered default again.
    m_settings->remove(key);
}

#pragma once

#include <QTemporaryDir>
#include <QVariantMap>

// Points the shared user defaults at a private settings file for the lifetime of a
// test, so that no test reads or writes the user's own settings, and registers the
// application's default preferences, so that every test sees what the application sees.
class TestDefaults
{
public:
    explicit TestDefaults(const QVariantMap &values = {});
    ~TestDefaults();

    void set(const QString &key, const QVariant &value);
    void remove(const QString &key);

private:
    QTemporaryDir m_dir;
};

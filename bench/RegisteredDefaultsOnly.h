#pragma once

#include <QTemporaryDir>

// Points the user defaults at an empty file of their own and registers the defaults,
// so that a benchmark's results do not depend on who runs it. Lives as long as the run.
class RegisteredDefaultsOnly
{
public:
    RegisteredDefaultsOnly();

private:
    QTemporaryDir m_settingsDir;
};

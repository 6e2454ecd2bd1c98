#pragma once

// What the preferences window tells the application: whether the interface-file tool
// works, each time it was tested or turned off.
class PreferencesWindowDelegate
{
public:
    virtual void updateAllowedFileTypesWithIBToolWorking(bool working) = 0;

protected:
    ~PreferencesWindowDelegate() = default;
};

#pragma once

#include <QString>

// Our stand-in for the outside crash reporter: once started, a fatal signal or an
// uncaught exception leaves a line in a crash log in the application's data folder.
// Nothing is sent anywhere.
class CrashReporter
{
public:
    static CrashReporter &sharedCrashReporter();

    void configureWithIdentifier(const QString &identifier) { m_identifier = identifier; }
    const QString &identifier() const { return m_identifier; }
    // Opens the log for appending and installs the handlers; false when the log
    // cannot be opened (the application runs on without it).
    bool startManager();
    // "<application data>/CrashReports/<identifier>.log".
    QString crashLogPath() const;

private:
    CrashReporter() = default;

    QString m_identifier;
};

#pragma once

#include <QString>

// Typed access to the settings that the export page and the translation-service pages
// remember between runs; each property lives in the standard user defaults under its
// own name, so it outlives the process and falls back to the registered defaults.
class Preferences
{
public:
    static Preferences &sharedInstance();

    // Code of the translation provider last chosen.
    QString preferredProvider() const;
    void setPreferredProvider(const QString &provider);
    // The signed-in account of each service; a null string while signed out.
    QString nativyEmail() const;
    void setNativyEmail(const QString &email);
    QString tethrasEmail() const;
    void setTethrasEmail(const QString &email);

    // Export destination: 0 translation service, 1 translation .strings, 2 XLIFF.
    qint64 lastExportDestination() const;
    void setLastExportDestination(qint64 destination);
    // Export type: 1 missing, 2 translated, any other all tokens.
    qint64 lastExportType() const;
    void setLastExportType(qint64 type);
    bool lastIncludeSourceLanguage() const;
    void setLastIncludeSourceLanguage(bool include);

private:
    Preferences() = default;
};

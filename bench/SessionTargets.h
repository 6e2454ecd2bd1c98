#pragma once

#include <QString>

class File;
class Language;
class ManagedObjectContext;
class Token;

// Finds the file, language and key that a step of a scripted session names; each
// look-up that finds nothing says why in `error`.
class SessionTargets
{
public:
    explicit SessionTargets(ManagedObjectContext *context) : m_context(context) { }

    // By the File's path inside its language folder ("Localizable.strings") or by its
    // path relative to the project folder without the language folder
    // ("iina/Localizable.strings"); a name that several Files share must be a path.
    File *file(const QString &name, QString &error) const;
    // A language of the File, by its name as the project has it ("de", "Base", "zh-Hant").
    Language *language(const File *file, const QString &name, QString &error) const;
    // The File's first key of that name.
    Token *token(const File *file, const QString &key, QString &error) const;

    // The File's path relative to the project folder without the language folder.
    static QString relativePath(const File *file);

private:
    ManagedObjectContext *m_context;
};

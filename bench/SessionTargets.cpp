/*
 * Resolves the names used by a step of a scripted session to a File, a Language of that File and a
 * Token of that File, all looked up in the context given at construction. file() is the entry
 * point: its result is what language() and token() take. Every look-up that finds nothing returns
 * null and writes one sentence into error. error is left untouched on success.
 */
#include "SessionTargets.h"

#include "model/File.h"
#include "model/Language.h"
#include "model/LocalizedDirectory.h"
#include "model/Token.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

// Joins the directory's relative path and the File's path, e.g. "App" and "Sub/Main.strings" give
// "App/Sub/Main.strings". With no directory, or one with an empty relative path, only the cleaned
// File path is returned.
QString SessionTargets::relativePath(const File *file)
{
    const LocalizedDirectory *directory = file->localizedDirectory();
    if (!directory || directory->relativePath().isEmpty())
        return QDir::cleanPath(file->path());
    return QDir::cleanPath(directory->relativePath() + QLatin1Char('/') + file->path());
}

File *SessionTargets::file(const QString &name, QString &error) const
{
    const QString cleanName = QDir::cleanPath(name);
    QList<File *> byName;
    QStringList paths;
    for (File *file : File::findAllFilesInContext(m_context)) {
        const QString path = relativePath(file);
        // An exact folder-relative match returns at once, even if other Files share the same bare
        // path.
        if (path == cleanName)
            return file;
        // Bare-path matches are only collected, with their relative paths kept for the error
        // message.
        if (QDir::cleanPath(file->path()) == cleanName) {
            byName.append(file);
            paths.append(path);
        }
    }
    // A bare path is accepted only when exactly one File has it. With two or more, error names all
    // their relative paths, joined by ", ".
    if (byName.size() == 1)
        return byName.constFirst();
    if (byName.isEmpty())
        error = QStringLiteral("no file \"%1\" in the project").arg(name);
    else
        error = QStringLiteral("several files are named \"%1\": name one by its path (%2)")
                    .arg(name, paths.join(QStringLiteral(", ")));
    return nullptr;
}

Language *SessionTargets::language(const File *file, const QString &name, QString &error) const
{
    Language *language = Language::findLanguageWithName(name, m_context);
    if (!language) {
        error = QStringLiteral("no language \"%1\" in the project").arg(name);
        return nullptr;
    }
    // A language that exists in the project but is not among this File's languages is refused as
    // well, with a different message.
    if (!file->languages().contains(language)) {
        error = QStringLiteral("\"%1\" has no language \"%2\"").arg(relativePath(file), name);
        return nullptr;
    }
    return language;
}

Token *SessionTargets::token(const File *file, const QString &key, QString &error) const
{
    // An empty list is the only failure. Otherwise one token is always returned, even when several
    // share the key.
    const QList<Token *> tokens = file->tokensWithName(key);
    if (tokens.isEmpty()) {
        error = QStringLiteral("\"%1\" has no key \"%2\"").arg(relativePath(file), key);
        return nullptr;
    }
    // The index keeps no order: the first key of the file is the one meant.
    return *std::min_element(tokens.begin(), tokens.end(),
        [](const Token *left, const Token *right) { return left->index() < right->index(); });
}

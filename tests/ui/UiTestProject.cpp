/*
 * Creates each <language>.lproj folder and writes its Localizable.strings, returning empty if a
 * file cannot be opened. For "de", the file reads "hello" = "Hello de"; "bye" = "Bye";, so the
 * hello value differs per language.
 */
#include "UiTestProject.h"

#include <QDir>
#include <QFile>

QString UiTestProject::write(const QString &folder, const QStringList &languages)
{
    for (const QString &language : languages) {
        const QString lproj = folder + QStringLiteral("/") + language + QStringLiteral(".lproj");
        QDir().mkpath(lproj);
        QFile file(lproj + QStringLiteral("/Localizable.strings"));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("\"hello\" = \"Hello ");
        file.write(language.toUtf8());
        file.write("\";\n\"bye\" = \"Bye\";\n");
    }
    return folder;
}

/*
 * Loads a single strings file into a throwaway BenchProject rooted at the file's folder. It parses
 * the file with XRStringsFileReader and prints one compact JSON line per text in statement order.
 * On failure it prints one error line instead. Parse errors add the line and position taken from
 * the error's user info.
 */
#include "StringsFileDump.h"

#include "BenchProject.h"

#include "formats/XRStringsFileReader.h"
#include "model/File.h"
#include "model/LocalizedString.h"
#include "model/Token.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

void print(QTextStream &out, const QJsonObject &object)
{
    // Compact JSON contains no newlines, so each object occupies exactly one output line.
    out << QJsonDocument(object).toJson(QJsonDocument::Compact) << '\n';
}

} // namespace

int StringsFileDump::run(const QString &path, QTextStream &out)
{
    BenchProject project(QFileInfo(path).absolutePath());
    const auto [file, language] = project.addPlainFile(QFileInfo(path).absoluteFilePath());
    XRStringsFileReader reader;
    reader.setMainContext(project.context());
    Error error;
    if (!reader.readFile(file, language, &error)) {
        QJsonObject failure { { QStringLiteral("error"), error.localizedDescription() } };
        // Only the parse error code carries line and position. Any other read failure reports the
        // description alone.
        if (error.code() == XRStringsFileReader::ParseErrorCode) {
            failure.insert(QStringLiteral("line"), error.userInfoValue(XRStringsFileReader::ErrorLineKey).toInt());
            failure.insert(
                QStringLiteral("position"), error.userInfoValue(XRStringsFileReader::ErrorPositionInLineKey).toInt());
        }
        print(out, failure);
        return 1;
    }

    QList<Token *> tokens = file->tokens();
    // Sorting by index restores the statements' order in the file. stable_sort keeps tokens with
    // equal index in their listed order.
    std::stable_sort(tokens.begin(), tokens.end(), [](Token *a, Token *b) { return a->index() < b->index(); });
    for (const Token *token : std::as_const(tokens)) {
        // Only texts in the language the file was added with are printed. A key without such a
        // text prints nothing.
        for (const LocalizedString *text : token->localizedStringsForLanguage(language)) {
            print(out,
                { { QStringLiteral("key"), token->name() }, { QStringLiteral("value"), text->localizedString() },
                    { QStringLiteral("comment"), token->comments() } });
        }
    }
    return 0;
}

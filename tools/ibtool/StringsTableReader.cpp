/*
 * Loads a .strings file into a key -> text hash. read reads the file as text and hands it to
 * parse, which walks the statements with StringsStatementParser and cleans each key and value
 * token. Parse failures arrive as Exception, and read turns them into a message with a line and
 * column derived from the error's position in the text.
 */
#include "StringsTableReader.h"

#include "formats/StringsStatementParser.h"
#include "formats/StringsTokenText.h"
#include "platform/Error.h"
#include "platform/Exception.h"
#include "platform/TextFile.h"

using namespace Qt::Literals::StringLiterals;

bool StringsTableReader::read(const QString &path, QHash<QString, QString> *texts, QString *error)
{
    Error readError;
    const std::optional<TextFile> file = TextFile::read(path, &readError);
    if (!file) {
        *error = readError.localizedDescription();
        return false;
    }
    try {
        *texts = parse(file->text());
        return true;
    } catch (const Exception &exception) {
        // The position is an offset into file->text(); the helpers count from zero, so both
        // results get +1 for the message.
        const qsizetype position
            = exception.userInfo().value(SimpleStringsFileTokenizer::ErrorFilePositionKey).toLongLong();
        *error = u"Cannot parse %1: %2 (line %3, column %4)"_s.arg(path, exception.reason())
                     .arg(StringsTokenText::lineInFile(file->text(), position) + 1)
                     .arg(StringsTokenText::positionInLine(file->text(), position) + 1);
        return false;
    }
}

QHash<QString, QString> StringsTableReader::parse(const QString &text)
{
    // Texts are taken as written: \U sequences stay as they are, as the editor writes them
    // when it does not decode them.
    constexpr bool convertUnicode = false;
    StringsStatementParser parser(text, StringsStatementParser::FileHeader::Ignore);
    QHash<QString, QString> texts;
    while (parser.next()) {
        const StringsStatement &statement = parser.statement();
        // A key that stands alone carries no text to merge.
        if (statement.value.isAbsent())
            continue;
        // A repeated key keeps its last text, since insert replaces the earlier one.
        texts.insert(StringsTokenText::cleanToken(statement.key.in(text), convertUnicode),
            StringsTokenText::cleanTranslation(statement.value.in(text), convertUnicode));
    }
    return texts;
}

#include "StringsTableReader.h"

#include "formats/SimpleStringsFileTokenizer.h"
#include "formats/StringsTokenText.h"
#include "platform/Error.h"
#include "platform/Exception.h"
#include "platform/TextFile.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using TokenType = SimpleStringsFileTokenizer::TokenType;

const QString ParseErrorName = u"StringsTableReaderParseError"_s;

[[noreturn]] void fail(const QString &reason, qsizetype position)
{
    throw Exception(ParseErrorName, reason, { { SimpleStringsFileTokenizer::ErrorFilePositionKey, position } });
}

bool isText(TokenType type)
{
    return type == TokenType::QuotedString || type == TokenType::BareWord;
}

} // namespace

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
    enum class Expect { Key, Equals, Value, Semicolon };

    // Texts are taken as written: \U sequences stay as they are, as the editor writes them
    // when it does not decode them.
    constexpr bool convertUnicode = false;
    SimpleStringsFileTokenizer tokenizer(text);
    QHash<QString, QString> texts;
    Expect expect = Expect::Key;
    QString key;
    QString value;
    while (tokenizer.hasNextToken()) {
        const TokenType type = tokenizer.tokenType();
        const qsizetype position = tokenizer.scanLocation();
        const QStringView token = tokenizer.nextToken();
        if (type == TokenType::LineComment || type == TokenType::BlockComment)
            continue;
        switch (expect) {
        case Expect::Key:
            if (!isText(type))
                fail(u"expected translation key"_s, position);
            key = StringsTokenText::cleanToken(token, convertUnicode);
            expect = Expect::Equals;
            break;
        case Expect::Equals:
            if (token == u";")
                expect = Expect::Key;
            else if (token == u"=")
                expect = Expect::Value;
            else
                fail(u"expected '='"_s, position);
            break;
        case Expect::Value:
            if (!isText(type))
                fail(u"expected translated string"_s, position);
            value = StringsTokenText::cleanTranslation(token, convertUnicode);
            expect = Expect::Semicolon;
            break;
        case Expect::Semicolon:
            if (token != u";")
                fail(u"expected ';'"_s, position);
            texts.insert(key, value);
            expect = Expect::Key;
            break;
        }
    }
    if (expect != Expect::Key || tokenizer.tokenType() == TokenType::Undefined)
        fail(u"unexpected end of input"_s, tokenizer.scanLocation());
    return texts;
}

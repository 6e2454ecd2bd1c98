#pragma once

#include <QStringView>

#include <optional>

// Splits C, Objective-C, C++ or Swift source into the few token kinds that a search for
// localization macro calls needs, stepping over comments and every kind of literal.
class SourceCodeLexer
{
public:
    enum class Language { CFamily, Swift };

    enum class Kind {
        End,
        Identifier,
        StringLiteral, // "..." or @"...": text is the content between the quotes, escapes unresolved
        OpenParen,
        CloseParen,
        OpenBracket, // [ or {
        CloseBracket, // ] or }
        Comma,
        Colon,
        Other // any other punctuation, numbers, and literals whose text is not plain (raw, interpolated)
    };

    struct Token
    {
        Kind kind = Kind::End;
        QStringView text;
    };

    SourceCodeLexer(QStringView source, Language language);

    // Swift for ".swift" files, the C family for everything else.
    static Language languageOfFile(QStringView fileName);

    Token next();

    qsizetype position() const { return m_position; }
    void setPosition(qsizetype position) { m_position = position; }

private:
    // How a string literal opens at the position: characters before its quotes, quotes
    // and hashes (Swift's raw strings).
    struct StringOpener
    {
        qsizetype prefix;
        qsizetype quotes;
        qsizetype hashes;
    };

    std::optional<StringOpener> stringOpener() const;
    bool skipSpaceAndComments();
    void skipBlockComment();
    Token lexIdentifier();
    Token lexNumber();
    Token lexQuoted(qsizetype quotes, qsizetype hashes);
    Token lexCharacterLiteral();
    Token lexCppRawString();
    Token lexPunctuation();
    bool hasAt(qsizetype position, char16_t c) const;
    bool hasRunAt(qsizetype position, char16_t c, qsizetype count) const;
    Token token(Kind kind, qsizetype start) const;

    QStringView m_source;
    Language m_language;
    qsizetype m_position = 0;
};

#include "platform/LocalizableStringScanner.h"

#include "platform/SlashEscapes.h"

#include <utility>

using Kind = SourceCodeLexer::Kind;

const QString LocalizableStringScanner::DefaultMacroName = QStringLiteral("NSLocalizedString");
const QString LocalizableStringScanner::DefaultTableName = QStringLiteral("Localizable");

LocalizableStringScanner::LocalizableStringScanner(QString macroName) : m_macroName(std::move(macroName))
{ }

QList<LocalizableStringEntry> LocalizableStringScanner::scan(
    QStringView source, SourceCodeLexer::Language language) const
{
    QList<LocalizableStringEntry> entries;
    SourceCodeLexer lexer(source, language);
    for (SourceCodeLexer::Token token = lexer.next(); token.kind != Kind::End; token = lexer.next()) {
        if (token.kind != Kind::Identifier)
            continue;
        const std::optional<Form> form = formOf(token.text);
        if (!form)
            continue;
        const qsizetype afterName = lexer.position();
        if (lexer.next().kind != Kind::OpenParen) {
            lexer.setPosition(afterName);
            continue;
        }
        const qsizetype afterParenthesis = lexer.position();
        if (auto entry = readCall(lexer, *form, language))
            entries.append(std::move(*entry));
        // The arguments may hold further calls (in a bundle expression, say), so read them again.
        lexer.setPosition(afterParenthesis);
    }
    return entries;
}

std::optional<LocalizableStringScanner::Form> LocalizableStringScanner::formOf(QStringView identifier) const
{
    if (!identifier.startsWith(m_macroName))
        return std::nullopt;
    const QStringView suffix = identifier.sliced(m_macroName.size());
    if (suffix.isEmpty())
        return Form::Plain;
    if (suffix == u"FromTable")
        return Form::FromTable;
    if (suffix == u"FromTableInBundle")
        return Form::FromTableInBundle;
    if (suffix == u"WithDefaultValue")
        return Form::WithDefaultValue;
    return std::nullopt;
}

std::optional<LocalizableStringEntry> LocalizableStringScanner::readCall(
    SourceCodeLexer &lexer, Form form, SourceCodeLexer::Language language)
{
    const auto arguments = readArguments(lexer);
    if (!arguments)
        return std::nullopt;
    const auto roles
        = language == SourceCodeLexer::Language::Swift ? labelledRoles(*arguments) : positionalRoles(form, *arguments);
    return roles ? entryOf(*roles) : std::nullopt;
}

// Reads up to the closing parenthesis; nullopt when the text ends first or a bracket
// closes that the call did not open.
std::optional<QList<LocalizableStringScanner::Argument>> LocalizableStringScanner::readArguments(SourceCodeLexer &lexer)
{
    QList<Argument> arguments;
    QList<SourceCodeLexer::Token> tokens;
    bool nested = false;
    int depth = 0;
    for (SourceCodeLexer::Token token = lexer.next(); token.kind != Kind::End; token = lexer.next()) {
        const bool closing = token.kind == Kind::CloseParen || token.kind == Kind::CloseBracket;
        if (depth == 0 && closing) {
            if (token.kind == Kind::CloseBracket)
                return std::nullopt;
            if (!tokens.isEmpty() || nested || !arguments.isEmpty())
                arguments.append(argumentOf(tokens, nested));
            return arguments;
        }
        if (depth == 0 && token.kind == Kind::Comma) {
            arguments.append(argumentOf(tokens, nested));
            tokens.clear();
            nested = false;
        } else if (token.kind == Kind::OpenParen || token.kind == Kind::OpenBracket) {
            ++depth;
            nested = true;
        } else if (closing) {
            --depth;
        } else if (depth == 0) {
            tokens.append(token);
        }
    }
    return std::nullopt;
}

LocalizableStringScanner::Argument LocalizableStringScanner::argumentOf(
    const QList<SourceCodeLexer::Token> &tokens, bool nested)
{
    Argument argument;
    qsizetype first = 0;
    if (tokens.size() >= 2 && tokens[0].kind == Kind::Identifier && tokens[1].kind == Kind::Colon) {
        argument.label = tokens[0].text;
        first = 2;
    }
    if (nested || first == tokens.size())
        return argument;
    const QStringView word = tokens[first].text;
    if (tokens.size() == first + 1 && tokens[first].kind == Kind::Identifier)
        argument.isNil = word == u"nil" || word == u"Nil" || word == u"NULL" || word == u"nullptr";
    for (qsizetype i = first; i < tokens.size(); ++i) {
        if (tokens[i].kind != Kind::StringLiteral) {
            argument.literals.clear();
            break;
        }
        argument.literals.append(tokens[i].text);
    }
    return argument;
}

std::optional<LocalizableStringScanner::ArgumentsByRole> LocalizableStringScanner::positionalRoles(
    Form form, const QList<Argument> &arguments)
{
    static const QList<Role> plain { Role::Key, Role::Comment };
    static const QList<Role> fromTable { Role::Key, Role::Table, Role::Comment };
    static const QList<Role> fromTableInBundle { Role::Key, Role::Table, Role::Bundle, Role::Comment };
    static const QList<Role> withDefaultValue { Role::Key, Role::Table, Role::Bundle, Role::Value, Role::Comment };
    const QList<Role> &order = form == Form::Plain ? plain
        : form == Form::FromTable                  ? fromTable
        : form == Form::FromTableInBundle          ? fromTableInBundle
                                                   : withDefaultValue;
    if (arguments.size() != order.size())
        return std::nullopt;
    ArgumentsByRole roles {};
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (!arguments[i].label.isNull())
            return std::nullopt;
        roles[std::size_t(order[i])] = &arguments[i];
    }
    return roles;
}

// Swift: the key comes first without a label; the labelled arguments follow in any subset.
std::optional<LocalizableStringScanner::ArgumentsByRole> LocalizableStringScanner::labelledRoles(
    const QList<Argument> &arguments)
{
    if (arguments.isEmpty() || !arguments[0].label.isNull())
        return std::nullopt;
    ArgumentsByRole roles {};
    roles[std::size_t(Role::Key)] = &arguments[0];
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QStringView label = arguments[i].label;
        Role role;
        if (label == u"tableName")
            role = Role::Table;
        else if (label == u"bundle")
            role = Role::Bundle;
        else if (label == u"value")
            role = Role::Value;
        else if (label == u"comment")
            role = Role::Comment;
        else
            return std::nullopt;
        if (roles[std::size_t(role)])
            return std::nullopt;
        roles[std::size_t(role)] = &arguments[i];
    }
    return roles;
}

std::optional<LocalizableStringEntry> LocalizableStringScanner::entryOf(const ArgumentsByRole &roles)
{
    const Argument *key = roles[std::size_t(Role::Key)];
    const Argument *table = roles[std::size_t(Role::Table)];
    const Argument *value = roles[std::size_t(Role::Value)];
    const Argument *comment = roles[std::size_t(Role::Comment)];
    if (key->literals.isEmpty() || (table && table->literals.isEmpty() && !table->isNil))
        return std::nullopt;
    LocalizableStringEntry entry;
    entry.key = decoded(key->literals);
    if (entry.key.isEmpty())
        return std::nullopt;
    entry.tableName = table ? decoded(table->literals) : QString();
    if (entry.tableName.isEmpty())
        entry.tableName = DefaultTableName;
    entry.value = value ? decoded(value->literals) : QString();
    if (entry.value.isEmpty())
        entry.value = entry.key;
    const QString text = comment ? decoded(comment->literals) : QString();
    if (!text.isEmpty())
        entry.comments.append(text);
    return entry;
}

// Piece by piece, so that an escape cannot reach across into the next literal. \U sequences
// stay as text: whether they are decoded is the string table's choice when it is written.
QString LocalizableStringScanner::decoded(const QList<QStringView> &literals)
{
    QString text;
    for (const QStringView literal : literals)
        text += SlashEscapes::stringByReplacingSlashEscapes(literal, false);
    return text;
}

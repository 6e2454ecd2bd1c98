/*
 * Scans a source file's tokens for localization macro calls and turns each well-formed call into
 * an entry. scan keeps a stack of open calls: a macro name followed by an opening parenthesis
 * pushes a call and reserves its output slot, and read feeds each later token to the innermost
 * call. argumentOf turns the tokens between top-level commas into arguments. When a call closes,
 * positionalRoles (C family) or labelledRoles (Swift) assigns arguments to roles, and entryOf
 * checks and decodes them. Slots of calls that failed, or never closed, stay empty and are
 * dropped.
 */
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
    // Every token is read once. A call's arguments may hold further calls (in a bundle
    // expression, say): each opens a call of its own on the stack, and the calls around
    // it see it as a nested expression. Entries keep the order in which their calls begin.
    QList<std::optional<LocalizableStringEntry>> found;
    QList<OpenCall> open;
    SourceCodeLexer lexer(source, language);
    for (SourceCodeLexer::Token token = lexer.next(); token.kind != Kind::End; token = lexer.next()) {
        if (const std::optional<Form> form = token.kind == Kind::Identifier ? formOf(token.text) : std::nullopt) {
            const qsizetype afterName = lexer.position();
            const SourceCodeLexer::Token parenthesis = lexer.next();
            if (parenthesis.kind == Kind::OpenParen) {
                // The outer call sees the inner macro's name and parenthesis as its own tokens.
                // The parenthesis raises its depth and marks that argument nested, so the argument
                // cannot count as a literal.
                if (!open.isEmpty()) {
                    read(open.last(), token);
                    read(open.last(), parenthesis);
                }
                // The slot is reserved now, so entries keep the order in which calls begin, even
                // though inner calls close first.
                open.append(OpenCall { *form, found.size() });
                found.append(std::nullopt);
                continue;
            }
            // A macro name that is not followed by a parenthesis is rewound, so the next token is
            // read as usual.
            lexer.setPosition(afterName);
        }
        // A token that ends a call also ends a nested expression of the call around it.
        while (!open.isEmpty()) {
            // When the innermost call closes or fails, the same token is passed to the call around
            // it. For example, the parenthesis that closes an inner call also lowers the outer
            // call's depth.
            const Step step = read(open.last(), token);
            if (step == Step::Reading)
                break;
            const OpenCall call = open.takeLast();
            // A failed call leaves its slot empty.
            if (step == Step::Closed)
                found[call.slot] = entryOf(call, language);
        }
    }
    QList<LocalizableStringEntry> entries;
    // Calls still open at the end of the source also leave empty slots, which are skipped here.
    for (std::optional<LocalizableStringEntry> &entry : found) {
        if (entry)
            entries.append(std::move(*entry));
    }
    return entries;
}

std::optional<LocalizableStringScanner::Form> LocalizableStringScanner::formOf(QStringView identifier) const
{
    // The suffix must match exactly. With the default name, NSLocalizedStringFromTable gives
    // FromTable, while NSLocalizedStringX gives nothing.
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

std::optional<LocalizableStringEntry> LocalizableStringScanner::entryOf(
    const OpenCall &call, SourceCodeLexer::Language language)
{
    // Swift calls are always read by label, whatever the form.
    const auto roles = language == SourceCodeLexer::Language::Swift ? labelledRoles(call.arguments)
                                                                    : positionalRoles(call.form, call.arguments);
    return roles ? entryOf(*roles) : std::nullopt;
}

// Up to the closing parenthesis; a bracket that closes what the call did not open ends
// it without an entry.
LocalizableStringScanner::Step LocalizableStringScanner::read(OpenCall &call, const SourceCodeLexer::Token &token)
{
    const bool closing = token.kind == Kind::CloseParen || token.kind == Kind::CloseBracket;
    if (call.depth == 0 && closing) {
        // A square bracket at depth 0 closes something opened before the call, so the call is
        // abandoned.
        if (token.kind == Kind::CloseBracket)
            return Step::Failed;
        // An empty pair of parentheses gives no arguments. A trailing comma, as in "(a, )", still
        // adds an empty last argument, so that call counts two.
        if (!call.tokens.isEmpty() || call.nested || !call.arguments.isEmpty())
            call.arguments.append(argumentOf(call.tokens, call.nested));
        return Step::Closed;
    }
    if (call.depth == 0 && token.kind == Kind::Comma) {
        call.arguments.append(argumentOf(call.tokens, call.nested));
        call.tokens.clear();
        call.nested = false;
    } else if (token.kind == Kind::OpenParen || token.kind == Kind::OpenBracket) {
        ++call.depth;
        call.nested = true;
    } else if (closing) {
        --call.depth;
    } else if (call.depth == 0) {
        call.tokens.append(token);
    }
    return Step::Reading;
}

LocalizableStringScanner::Argument LocalizableStringScanner::argumentOf(
    const QList<SourceCodeLexer::Token> &tokens, bool nested)
{
    Argument argument;
    qsizetype first = 0;
    // A leading identifier and colon is taken as a label, as in tableName: "T". In the C family
    // any labelled argument makes positionalRoles reject the call.
    if (tokens.size() >= 2 && tokens[0].kind == Kind::Identifier && tokens[1].kind == Kind::Colon) {
        argument.label = tokens[0].text;
        first = 2;
    }
    // Nested or label-only arguments have no literals and are never nil.
    if (nested || first == tokens.size())
        return argument;
    const QStringView word = tokens[first].text;
    // Only a lone identifier can be nil.
    if (tokens.size() == first + 1 && tokens[first].kind == Kind::Identifier)
        argument.isNil = word == u"nil" || word == u"Nil" || word == u"NULL" || word == u"nullptr";
    // Every remaining token must be a string literal. Adjacent literals such as "a" "b" are kept
    // as separate pieces; any other token empties the list.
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
    // The count must match exactly; for example, NSLocalizedString with three arguments gives no
    // entry.
    if (arguments.size() != order.size())
        return std::nullopt;
    // Roles that the form lacks stay null, such as Value for FromTable.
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
    // The key must come first and carry no label.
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
        // A label used twice rejects the call.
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
    // The key must be a literal. A table may be a literal or nil, and both nil and an empty
    // literal mean the default table. The bundle is never read. A value or comment that is not a
    // literal decodes to empty.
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
    // An empty value, given or decoded, falls back to the key.
    if (entry.value.isEmpty())
        entry.value = entry.key;
    const QString text = comment ? decoded(comment->literals) : QString();
    // An empty comment adds nothing, which keeps comments non-empty.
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

#pragma once

#include "platform/LocalizableStringEntry.h"
#include "platform/SourceCodeLexer.h"

#include <QList>

#include <array>
#include <optional>

// Finds the calls of one localization macro family in the text of one source file: the
// macro itself and its FromTable, FromTableInBundle and WithDefaultValue forms, called with
// positional arguments in the C family and with labelled ones in Swift.
class LocalizableStringScanner
{
public:
    static const QString DefaultMacroName;
    static const QString DefaultTableName;

    explicit LocalizableStringScanner(QString macroName = DefaultMacroName);

    // Calls whose key or table is not a string literal, or whose key is empty, are passed over.
    QList<LocalizableStringEntry> scan(QStringView source, SourceCodeLexer::Language language) const;

private:
    enum class Form { Plain, FromTable, FromTableInBundle, WithDefaultValue };
    enum class Role { Key, Table, Bundle, Value, Comment };

    struct Argument
    {
        QStringView label; // Swift's "tableName:" and the like
        QList<QStringView> literals; // adjacent string literals, empty when the argument is no literal
        bool isNil = false;
    };
    using ArgumentsByRole = std::array<const Argument *, 5>;

    std::optional<Form> formOf(QStringView identifier) const;
    static std::optional<LocalizableStringEntry> readCall(
        SourceCodeLexer &lexer, Form form, SourceCodeLexer::Language language);
    static std::optional<QList<Argument>> readArguments(SourceCodeLexer &lexer);
    static Argument argumentOf(const QList<SourceCodeLexer::Token> &tokens, bool nested);
    static std::optional<ArgumentsByRole> positionalRoles(Form form, const QList<Argument> &arguments);
    static std::optional<ArgumentsByRole> labelledRoles(const QList<Argument> &arguments);
    static std::optional<LocalizableStringEntry> entryOf(const ArgumentsByRole &roles);
    static QString decoded(const QList<QStringView> &literals);

    QString m_macroName;
};

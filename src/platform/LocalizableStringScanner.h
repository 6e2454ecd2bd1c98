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

    // A call of the macro whose arguments are being read.
    struct OpenCall
    {
        Form form;
        qsizetype slot; // of its entry among those found
        QList<Argument> arguments;
        QList<SourceCodeLexer::Token> tokens; // of the argument being read
        bool nested = false;
        int depth = 0;
    };
    enum class Step { Reading, Closed, Failed };

    std::optional<Form> formOf(QStringView identifier) const;
    static Step read(OpenCall &call, const SourceCodeLexer::Token &token);
    static std::optional<LocalizableStringEntry> entryOf(const OpenCall &call, SourceCodeLexer::Language language);
    static Argument argumentOf(const QList<SourceCodeLexer::Token> &tokens, bool nested);
    static std::optional<ArgumentsByRole> positionalRoles(Form form, const QList<Argument> &arguments);
    static std::optional<ArgumentsByRole> labelledRoles(const QList<Argument> &arguments);
    static std::optional<LocalizableStringEntry> entryOf(const ArgumentsByRole &roles);
    static QString decoded(const QList<QStringView> &literals);

    QString m_macroName;
};

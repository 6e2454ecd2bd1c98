/*
 * Validates an ibtool-style argument list against two constant tables: the known options, each
 * with whether it takes a value, and the operations, each with its trigger option, its required
 * options and whether it reads an input file. parse registers the options with QCommandLineParser
 * and finds the single triggered operation. It then checks required options, stray options and the
 * input count, and stores the paths only after every check passes. A failure goes through fail,
 * which records the message and leaves the fields from any earlier successful parse as they were.
 */
#include "IBToolCommandLine.h"

#include <QCommandLineParser>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

struct OptionShape
{
    QLatin1StringView name;
    bool takesValue;
};

// Names are given without dashes. An entry with takesValue gets a value name, so
// QCommandLineParser itself rejects, for example, "--write" with no path.
constexpr std::array options {
    OptionShape { "version"_L1, false },
    OptionShape { "generate-strings-file"_L1, true },
    OptionShape { "strings-file"_L1, true },
    OptionShape { "write"_L1, true },
    OptionShape { "previous-file"_L1, true },
    OptionShape { "incremental-file"_L1, true },
    OptionShape { "localize-incremental"_L1, false },
};

struct OperationShape
{
    IBToolCommandLine::Operation operation;
    // The option that asks for the operation.
    QLatin1StringView trigger;
    // Further options the operation needs; no other option goes with it.
    std::array<QLatin1StringView, 3> required;
    // When false, any positional argument is an error; when true, exactly one is needed.
    bool takesInput;
};

// Unused slots of required stay empty views, which parse skips. MergeStrings, for example, holds {
// "write", "", "" }.
constexpr std::array operations {
    OperationShape { IBToolCommandLine::Operation::Version, "version"_L1, {}, false },
    OperationShape { IBToolCommandLine::Operation::GenerateStrings, "generate-strings-file"_L1, {}, true },
    OperationShape { IBToolCommandLine::Operation::MergeStrings, "strings-file"_L1, { "write"_L1 }, true },
    OperationShape { IBToolCommandLine::Operation::LocalizeIncremental, "localize-incremental"_L1,
        { "previous-file"_L1, "incremental-file"_L1, "write"_L1 }, true },
};

// Only the trigger and the required options may appear with an operation, so --write next to
// --generate-strings-file is rejected.
bool belongsTo(const OperationShape &shape, QStringView option)
{
    return option == shape.trigger
        || std::find(shape.required.begin(), shape.required.end(), option) != shape.required.end();
}

} // namespace

bool IBToolCommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    for (const OptionShape &option : options)
        parser.addOption(QCommandLineOption(option.name, {}, option.takesValue ? u"path"_s : QString()));
    // QCommandLineParser treats the first element as the program name, so a placeholder goes in
    // front of the arguments.
    if (!parser.parse(QStringList { u"ibtool"_s } + arguments))
        return fail(parser.errorText());

    const OperationShape *shape = nullptr;
    // Every operation is scanned so that a second trigger is reported as a clash rather than
    // ignored: --version with --strings-file fails with "--version cannot be combined with
    // --strings-file."
    for (const OperationShape &candidate : operations) {
        if (!parser.isSet(candidate.trigger))
            continue;
        if (shape)
            return fail(u"--%1 cannot be combined with --%2."_s.arg(shape->trigger, candidate.trigger));
        shape = &candidate;
    }
    if (!shape) {
        return fail(u"No operation given: use --version, --generate-strings-file, --strings-file or "
                    "--localize-incremental."_s);
    }
    // The empty check skips the unused slots of the fixed-size array.
    for (const QLatin1StringView required : shape->required) {
        if (!required.isEmpty() && !parser.isSet(required))
            return fail(u"--%1 needs --%2."_s.arg(shape->trigger, required));
    }
    for (const QString &option : parser.optionNames()) {
        if (!belongsTo(*shape, option))
            return fail(u"--%1 does not go with --%2."_s.arg(option, shape->trigger));
    }
    const QStringList inputs = parser.positionalArguments();
    // Version expects no input; each other operation expects exactly one.
    if (inputs.size() != (shape->takesInput ? 1 : 0)) {
        return fail(shape->takesInput ? u"--%1 needs exactly one input file."_s.arg(shape->trigger)
                                      : u"--%1 takes no input file."_s.arg(shape->trigger));
    }

    // Options that were not given come back from parser.value as empty strings. For --version,
    // inputs is empty, so value(0) gives an empty path.
    m_operation = shape->operation;
    m_inputPath = inputs.value(0);
    m_generateStringsPath = parser.value(u"generate-strings-file"_s);
    m_stringsPath = parser.value(u"strings-file"_s);
    m_writePath = parser.value(u"write"_s);
    m_previousPath = parser.value(u"previous-file"_s);
    m_incrementalPath = parser.value(u"incremental-file"_s);
    m_errorString.clear();
    return true;
}

// Always returns false, so callers can write return fail(...).
bool IBToolCommandLine::fail(const QString &message)
{
    m_errorString = message;
    return false;
}

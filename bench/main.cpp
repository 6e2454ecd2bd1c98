// projectbench: generates synthetic projects, dumps .strings files and measures
// opening, saving and exporting whole projects through the real documents, readers and
// writers.

#include "DocumentOpenBenchmark.h"
#include "ProjectGenerator.h"
#include "ProjectSession.h"
#include "SourceScanBenchmark.h"
#include "StringsFileDump.h"
#include "StringsReadBenchmark.h"
#include "XliffReadBenchmark.h"

#include "RegisteredDefaultsOnly.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace {

// Writes the parser's help and the command list to stderr. It returns 2, which every caller passes
// on as the exit code.
int usage(const QCommandLineParser &parser)
{
    QTextStream(stderr)
        << parser.helpText()
        << "\nCommands:\n"
           "  generate OUT --languages N --files F --keys K [--encoding utf8|utf16] [--interface-files I]\n"
           "  repeated OUT --keys K   (one file repeating one key K times)\n"
           "  dump FILE.strings\n"
           "  open PATH [--save] [--edit-one] [--export-xliff OUT] [--export-strings FILE] [--repeat N]\n"
           "  read FOLDER [--save] [--repeat N]\n"
           "  xliff FILE.xliff [--repeat N]\n"
           "  session PATH STEPS.json\n";
    return 2;
}

int generate(const QCommandLineParser &parser, const QStringList &arguments)
{
    bool ok = true;
    // Each call folds its check into ok, so all three counts are read before any rejection. A
    // non-number or a value of 0 or less fails; the defaults are 10, 10 and 100.
    auto count = [&](const QString &name) {
        bool valid = false;
        const int value = parser.value(name).toInt(&valid);
        ok = ok && valid && value > 0;
        return value;
    };
    const int languages = count(QStringLiteral("languages"));
    const int files = count(QStringLiteral("files"));
    const int keys = count(QStringLiteral("keys"));
    const QString encoding = parser.value(QStringLiteral("encoding"));
    // arguments[0] is the command, so exactly one more positional, OUT, is required. The encoding
    // must match utf8 or utf16 exactly.
    if (arguments.size() != 2 || !ok || (encoding != QLatin1String("utf8") && encoding != QLatin1String("utf16")))
        return usage(parser);

    ProjectGenerator generator(languages, files, keys,
        encoding == QLatin1String("utf16") ? ProjectGenerator::Encoding::Utf16 : ProjectGenerator::Encoding::Utf8);
    // Zero interface files is accepted and is the option's default; only a non-number or a
    // negative value is rejected.
    bool validInterfaceFiles = false;
    const int interfaceFiles = parser.value(QStringLiteral("interface-files")).toInt(&validInterfaceFiles);
    if (!validInterfaceFiles || interfaceFiles < 0)
        return usage(parser);
    generator.setInterfaceFileCount(interfaceFiles);
    QString message;
    // The generator's message goes to stderr and the exit code is 1.
    if (!generator.generate(arguments[1], &message)) {
        QTextStream(stderr) << "projectbench: " << message << '\n';
        return 1;
    }
    return 0;
}

// A project of one file that repeats one key K times, for the growth of reading it.
int repeated(const QCommandLineParser &parser, const QStringList &arguments)
{
    bool valid = false;
    const int keys = parser.value(QStringLiteral("keys")).toInt(&valid);
    if (arguments.size() != 2 || !valid || keys <= 0)
        return usage(parser);
    // Writes OUT/en.lproj/Localizable.strings with the same key line K times; K 3 gives three
    // identical lines.
    const QString folder = arguments[1] + QStringLiteral("/en.lproj");
    QFile file(folder + QStringLiteral("/Localizable.strings"));
    // Opening WriteOnly truncates an existing file, so a rerun does not append.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly)) {
        QTextStream(stderr) << "projectbench: cannot write " << file.fileName() << '\n';
        return 1;
    }
    for (int k = 0; k < keys; ++k)
        file.write("\"k\" = \"v\";\n");
    // The exit status follows the flush; the file closes when it goes out of scope.
    return file.flush() ? 0 : 1;
}

// The number of runs; 0 when the option is not a positive number.
int repeatCount(const QCommandLineParser &parser)
{
    bool valid = false;
    const int repeat = parser.value(QStringLiteral("repeat")).toInt(&valid);
    // The option defaults to "1", so an omitted --repeat gives 1. Values such as "0", "-2" or "x"
    // give 0, which callers turn into the usage text.
    return valid && repeat > 0 ? repeat : 0;
}

// Exits with 1 when the report carries an error.
int print(const QJsonObject &report)
{
    // Compact JSON keeps each report on one line.
    QTextStream(stdout) << QJsonDocument(report).toJson(QJsonDocument::Compact) << '\n';
    return report.contains(QStringLiteral("error")) ? 1 : 0;
}

int open(const QCommandLineParser &parser, const QStringList &arguments)
{
    const int repeat = repeatCount(parser);
    if (arguments.size() != 2 || repeat == 0)
        return usage(parser);
    DocumentOpenBenchmark::Options options;
    options.path = arguments[1];
    options.save = parser.isSet(QStringLiteral("save"));
    options.editOne = parser.isSet(QStringLiteral("edit-one"));
    // value() yields an empty string when an export option is not given.
    options.exportXliffFolder = parser.value(QStringLiteral("export-xliff"));
    options.exportStringsPath = parser.value(QStringLiteral("export-strings"));
    options.repeat = repeat;
    return print(DocumentOpenBenchmark(options).run());
}

int read(const QCommandLineParser &parser, const QStringList &arguments)
{
    const int repeat = repeatCount(parser);
    if (arguments.size() != 2 || repeat == 0)
        return usage(parser);
    // --save is passed through to the read benchmark; the folder is the only positional after the
    // command.
    return print(StringsReadBenchmark(arguments[1], parser.isSet(QStringLiteral("save")), repeat).run());
}

int xliff(const QCommandLineParser &parser, const QStringList &arguments)
{
    const int repeat = repeatCount(parser);
    if (arguments.size() != 2 || repeat == 0)
        return usage(parser);
    return print(XliffReadBenchmark(arguments[1], repeat).run());
}

int scan(const QCommandLineParser &parser, const QStringList &arguments)
{
    if (arguments.size() != 2)
        return usage(parser);
    // scan takes no --repeat; --save is its only option.
    return print(SourceScanBenchmark(arguments[1], parser.isSet(QStringLiteral("save"))).run());
}

// Runs the steps of a JSON file on the project, headless; see README for the steps.
int session(const QCommandLineParser &parser, const QStringList &arguments)
{
    if (arguments.size() != 3)
        return usage(parser);
    QFile stepsFile(arguments[2]);
    QJsonParseError parseError;
    // When the file cannot be opened, an empty byte array is parsed. That is no array, so the
    // message shows the file's error instead of the parse error.
    const QJsonDocument steps = QJsonDocument::fromJson(
        stepsFile.open(QIODevice::ReadOnly) ? stepsFile.readAll() : QByteArray(), &parseError);
    if (!steps.isArray()) {
        QTextStream(stderr) << "projectbench: " << arguments[2] << " is no JSON array of steps: "
                            << (stepsFile.isOpen() ? parseError.errorString() : stepsFile.errorString()) << '\n';
        // Returns 2, the same code as a usage error.
        return 2;
    }
    return print(ProjectSession(arguments[1], steps.array()).run());
}

} // namespace

int main(int argc, char *argv[])
{
    // A core application only; window benchmarks live in separate executables.
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures and checks .strings projects."));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("command"), QStringLiteral("generate, repeated, dump, open, read, xliff, scan or session"));
    parser.addOptions({
        { QStringLiteral("languages"), QStringLiteral("Number of languages."), QStringLiteral("N"),
            QStringLiteral("10") },
        { QStringLiteral("files"), QStringLiteral("Files per language."), QStringLiteral("F"), QStringLiteral("10") },
        { QStringLiteral("keys"), QStringLiteral("Keys per file."), QStringLiteral("K"), QStringLiteral("100") },
        { QStringLiteral("encoding"), QStringLiteral("utf8 or utf16."), QStringLiteral("E"), QStringLiteral("utf8") },
        { QStringLiteral("interface-files"), QStringLiteral("Small .xib files per language (generate)."),
            QStringLiteral("I"), QStringLiteral("0") },
    });
    // Flags without a value name; isSet reports whether they were given.
    parser.addOption({ QStringLiteral("save"), QStringLiteral("Save after opening (read: write every file back).") });
    parser.addOption(
        { QStringLiteral("edit-one"), QStringLiteral("Change one text, then save (a second run changes it back).") });
    parser.addOption({ QStringLiteral("export-xliff"),
        QStringLiteral("Export one XLIFF file per target language into this folder."), QStringLiteral("OUT") });
    parser.addOption({ QStringLiteral("export-strings"),
        QStringLiteral("Export every language into one translation .strings file."), QStringLiteral("FILE") });
    parser.addOption({ QStringLiteral("repeat"), QStringLiteral("Runs of open; the best is reported."),
        QStringLiteral("N"), QStringLiteral("1") });
    parser.process(app);

    // Held on the stack until main returns, across whichever command runs.
    const RegisteredDefaultsOnly defaults;

    const QStringList arguments = parser.positionalArguments();
    // value(0) gives an empty string when no positional was given, which ends in the usage text.
    const QString command = arguments.value(0);
    if (command == QLatin1String("generate"))
        return generate(parser, arguments);
    if (command == QLatin1String("repeated"))
        return repeated(parser, arguments);
    // dump with the wrong number of arguments falls through to the usage text at the end.
    if (command == QLatin1String("dump") && arguments.size() == 2) {
        QTextStream out(stdout);
        return StringsFileDump::run(arguments[1], out);
    }
    if (command == QLatin1String("open"))
        return open(parser, arguments);
    if (command == QLatin1String("read"))
        return read(parser, arguments);
    if (command == QLatin1String("xliff"))
        return xliff(parser, arguments);
    if (command == QLatin1String("scan"))
        return scan(parser, arguments);
    if (command == QLatin1String("session"))
        return session(parser, arguments);
    return usage(parser);
}

// projectbench: generates synthetic projects, dumps .strings files and measures
// reading and writing whole projects through the real readers and writers.

#include "ProjectGenerator.h"
#include "ProjectOpenBenchmark.h"
#include "StringsFileDump.h"

#include "platform/UserDefaults.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

int usage(const QCommandLineParser &parser)
{
    QTextStream(stderr) << parser.helpText()
                        << "\nCommands:\n"
                           "  generate OUT --languages N --files F --keys K [--encoding utf8|utf16]\n"
                           "  dump FILE.strings\n"
                           "  open PATH [--save] [--repeat N]\n";
    return 2;
}

int generate(const QCommandLineParser &parser, const QStringList &arguments)
{
    bool ok = true;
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
    if (arguments.size() != 2 || !ok || (encoding != QLatin1String("utf8") && encoding != QLatin1String("utf16")))
        return usage(parser);

    const ProjectGenerator generator(languages, files, keys,
        encoding == QLatin1String("utf16") ? ProjectGenerator::Encoding::Utf16 : ProjectGenerator::Encoding::Utf8);
    QString message;
    if (!generator.generate(arguments[1], &message)) {
        QTextStream(stderr) << "projectbench: " << message << '\n';
        return 1;
    }
    return 0;
}

int open(const QCommandLineParser &parser, const QStringList &arguments)
{
    bool valid = false;
    const int repeat = parser.value(QStringLiteral("repeat")).toInt(&valid);
    if (arguments.size() != 2 || !valid || repeat < 1)
        return usage(parser);
    const ProjectOpenBenchmark benchmark(arguments[1], parser.isSet(QStringLiteral("save")), repeat);
    QTextStream(stdout) << QJsonDocument(benchmark.run()).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures and checks .strings projects."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("generate, dump or open"));
    parser.addOptions({
        { QStringLiteral("languages"), QStringLiteral("Number of languages."), QStringLiteral("N"),
            QStringLiteral("10") },
        { QStringLiteral("files"), QStringLiteral("Files per language."), QStringLiteral("F"), QStringLiteral("10") },
        { QStringLiteral("keys"), QStringLiteral("Keys per file."), QStringLiteral("K"), QStringLiteral("100") },
        { QStringLiteral("encoding"), QStringLiteral("utf8 or utf16."), QStringLiteral("E"), QStringLiteral("utf8") },
    });
    parser.addOption({ QStringLiteral("save"), QStringLiteral("Write every file back after reading.") });
    parser.addOption({ QStringLiteral("repeat"), QStringLiteral("Runs of open; the best is reported."),
        QStringLiteral("N"), QStringLiteral("1") });
    parser.process(app);

    // The registered defaults (file order for writing) and no user settings: results
    // must not depend on who runs the benchmark.
    QTemporaryDir settingsDir;
    UserDefaults::resetStandardUserDefaults(settingsDir.filePath(QStringLiteral("settings.ini")));
    UserDefaults::standardUserDefaults().registerDefaultPreferences();

    const QStringList arguments = parser.positionalArguments();
    const QString command = arguments.value(0);
    if (command == QLatin1String("generate"))
        return generate(parser, arguments);
    if (command == QLatin1String("dump") && arguments.size() == 2) {
        QTextStream out(stdout);
        return StringsFileDump::run(arguments[1], out);
    }
    if (command == QLatin1String("open"))
        return open(parser, arguments);
    return usage(parser);
}

// projectbench: generates synthetic projects, dumps .strings files and measures
// reading and writing whole projects through the real readers and writers.

#include "ProjectGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

int usage(const QCommandLineParser &parser)
{
    QTextStream(stderr) << parser.helpText()
                        << "\nCommands:\n"
                           "  generate OUT --languages N --files F --keys K [--encoding utf8|utf16]\n";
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures and checks .strings projects."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("generate"));
    parser.addOptions({
        { QStringLiteral("languages"), QStringLiteral("Number of languages."), QStringLiteral("N"),
            QStringLiteral("10") },
        { QStringLiteral("files"), QStringLiteral("Files per language."), QStringLiteral("F"), QStringLiteral("10") },
        { QStringLiteral("keys"), QStringLiteral("Keys per file."), QStringLiteral("K"), QStringLiteral("100") },
        { QStringLiteral("encoding"), QStringLiteral("utf8 or utf16."), QStringLiteral("E"), QStringLiteral("utf8") },
    });
    parser.process(app);

    const QStringList arguments = parser.positionalArguments();
    const QString command = arguments.value(0);
    if (command == QLatin1String("generate"))
        return generate(parser, arguments);
    return usage(parser);
}

// windowbench: opens a project in the document window offscreen, every pane shown,
// and prints one JSON report of what the user waits for.
//   windowbench PATH [--file NAME] [--search TERM] [--repeat N] [--open-rounds N]
// With --open window|headless it only opens, as the fresh processes it starts to
// compare opening with and without the window.

#include "WindowBenchmark.h"

#include "RegisteredDefaultsOnly.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QJsonDocument>
#include <QTextStream>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures the document window on a project."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("path"), QStringLiteral("Project folder, .xcodeproj, or file."));
    parser.addOption(
        { QStringLiteral("file"), QStringLiteral("The file to switch to, search and edit."), QStringLiteral("NAME") });
    parser.addOption({ QStringLiteral("search"), QStringLiteral("The term typed into the search field."),
        QStringLiteral("TERM"), QStringLiteral("zq#") });
    parser.addOption({ QStringLiteral("repeat"), QStringLiteral("Runs of each measure; the median is reported."),
        QStringLiteral("N"), QStringLiteral("5") });
    parser.addOption({ QStringLiteral("open-rounds"),
        QStringLiteral("Rounds of fresh processes opening with and without the window."), QStringLiteral("N"),
        QStringLiteral("3") });
    parser.addOption({ QStringLiteral("open"), QStringLiteral("Only opens, with the window or without."),
        QStringLiteral("window|headless") });
    parser.process(app);
    WindowBenchmark::Options options;
    options.fileName = parser.value(QStringLiteral("file"));
    options.searchTerm = parser.value(QStringLiteral("search"));
    options.repeat = parser.value(QStringLiteral("repeat")).toInt();
    options.openRounds = parser.value(QStringLiteral("open-rounds")).toInt();
    const QString openOnly = parser.value(QStringLiteral("open"));
    if (openOnly == QLatin1String("window"))
        options.openOnly = WindowBenchmark::OpenOnly::Window;
    else if (openOnly == QLatin1String("headless"))
        options.openOnly = WindowBenchmark::OpenOnly::Headless;
    else if (!openOnly.isEmpty())
        parser.showHelp(2);
    if (parser.positionalArguments().size() != 1 || options.repeat < 1 || options.openRounds < 1
        || options.searchTerm.isEmpty())
        parser.showHelp(2);
    options.path = parser.positionalArguments().first();

    const RegisteredDefaultsOnly defaults;
    // The change tracking's lines about every marked file are not what is measured.
    static const QtMessageHandler defaultHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (type != QtInfoMsg)
            defaultHandler(type, context, message);
    });

    const QJsonObject report = WindowBenchmark(options).run();
    QTextStream(stdout) << QJsonDocument(report).toJson(QJsonDocument::Compact) << '\n';
    return report.contains(QStringLiteral("error")) ? 1 : 0;
}

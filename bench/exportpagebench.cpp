// exportpagebench: measures the export wizard's page on a project folder, offscreen.
//   exportpagebench PROJECT_FOLDER OUTPUT_FOLDER [--repeat N]

#include "ExportPageBenchmark.h"

#include "RegisteredDefaultsOnly.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QJsonDocument>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // Runs offscreen unless the caller chose a platform. It must be set before QApplication is
    // constructed, which is when the platform is picked.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures the export page."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("The project folder."));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("A folder for the exported files."));
    parser.addOption({ QStringLiteral("repeat"), QStringLiteral("Runs of each measure; the best is reported."),
        QStringLiteral("N"), QStringLiteral("3") });
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    const int repeat = parser.value(QStringLiteral("repeat")).toInt();
    // A non-numeric repeat converts to 0 and fails this check; showHelp ends the process with exit
    // code 2.
    if (arguments.size() != 2 || repeat < 1)
        parser.showHelp(2);

    // Held until main returns, so it spans the whole benchmark.
    const RegisteredDefaultsOnly defaults;

    const QJsonObject report = ExportPageBenchmark(arguments[0], arguments[1], repeat).run();
    QTextStream(stdout) << QJsonDocument(report).toJson();
    // Exits with 1 only when the project did not open, whatever the timings.
    return report.value(QStringLiteral("opened")).toBool() ? 0 : 1;
}

// windowpanesbench: measures the document window's navigation, statistics and log
// panes on a project folder, offscreen.
//   windowpanesbench PROJECT_FOLDER [--repeat N]

#include "WindowPanesBenchmark.h"

#include "platform/UserDefaults.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures the navigation, statistics and log panes."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("The project folder."));
    parser.addOption({ QStringLiteral("repeat"), QStringLiteral("Runs of each measure; the best is reported."),
        QStringLiteral("N"), QStringLiteral("5") });
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    const int repeat = parser.value(QStringLiteral("repeat")).toInt();
    if (arguments.size() != 1 || repeat < 1)
        parser.showHelp(2);

    // Registered defaults only: results must not depend on who runs the benchmark.
    QTemporaryDir settingsDir;
    UserDefaults::resetStandardUserDefaults(settingsDir.filePath(QStringLiteral("settings.ini")));
    UserDefaults::standardUserDefaults().registerDefaultPreferences();

    const QJsonObject report = WindowPanesBenchmark(arguments[0], repeat).run();
    QTextStream(stdout) << QJsonDocument(report).toJson();
    return report.value(QStringLiteral("opened")).toBool() ? 0 : 1;
}

// tablebench: opens a project and measures its token table offscreen (selecting a
// file, painting, searching, committing an edit); prints one JSON report.

#include "TokenTableBenchmark.h"

#include "platform/UserDefaults.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures the token table of a project."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("path"), QStringLiteral("Project folder, .xcodeproj, or file."));
    parser.addOption(
        { QStringLiteral("repeat"), QStringLiteral("Runs of each step."), QStringLiteral("N"), QStringLiteral("5") });
    parser.process(app);
    const int repeat = parser.value(QStringLiteral("repeat")).toInt();
    if (parser.positionalArguments().size() != 1 || repeat <= 0)
        parser.showHelp(2);

    // The registered defaults and no user settings, as projectbench runs.
    QTemporaryDir settingsDir;
    UserDefaults::resetStandardUserDefaults(settingsDir.filePath(QStringLiteral("settings.ini")));
    UserDefaults::standardUserDefaults().registerDefaultPreferences();
    // The change tracking's lines about every marked file are not what is measured.
    static const QtMessageHandler defaultHandler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (type != QtInfoMsg)
            defaultHandler(type, context, message);
    });

    const QJsonObject report = TokenTableBenchmark(parser.positionalArguments().first(), repeat).run();
    QTextStream(stdout) << QJsonDocument(report).toJson(QJsonDocument::Compact) << '\n';
    return report.contains(QStringLiteral("error")) ? 1 : 0;
}

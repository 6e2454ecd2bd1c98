#include "IBToolCommandLine.h"
#include "IBToolRunner.h"

#include <QCoreApplication>
#include <QTextStream>

// Callers treat anything on standard error as a failure, so a successful run prints
// nothing there; only --version prints on standard output.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    IBToolCommandLine commandLine;
    QString output;
    QString error;
    if (!commandLine.parse(application.arguments().mid(1)) || !IBToolRunner::run(commandLine, &output, &error)) {
        QTextStream(stderr) << "ibtool: error: " << (error.isEmpty() ? commandLine.errorString() : error) << '\n';
        return 1;
    }
    QTextStream(stdout) << output;
    return 0;
}

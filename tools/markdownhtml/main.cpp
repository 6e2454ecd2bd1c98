// Build-time tool: writes a Markdown document of docs/ as an HTML page.
//     markdownhtml IN.md OUT.html
#include "MarkdownToHtml.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    QTextStream errors(stderr);
    // Exit code 2 marks wrong usage; 1 marks a failed read or write.
    if (arguments.size() != 3) {
        errors << "usage: markdownhtml IN.md OUT.html\n";
        return 2;
    }
    QFile in(arguments[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        errors << "markdownhtml: cannot read " << arguments[1] << ": " << in.errorString() << '\n';
        return 1;
    }
    // QSaveFile writes to a temporary file and replaces OUT.html only on commit, so a failed run
    // leaves any earlier page untouched.
    QSaveFile out(arguments[2]);
    // The input is decoded as UTF-8, and the page is written as UTF-8, the charset it declares.
    if (!out.open(QIODevice::WriteOnly) || out.write(MarkdownToHtml::page(QString::fromUtf8(in.readAll())).toUtf8()) < 0
        || !out.commit()) {
        errors << "markdownhtml: cannot write " << arguments[2] << ": " << out.errorString() << '\n';
        return 1;
    }
    return 0;
}

/*
 * Dispatches a parsed command line to the component that handles its operation and returns that
 * component's result. Only the version operation writes *output; the other operations leave any
 * message in *error.
 */
#include "IBToolRunner.h"

#include "IBToolCommandLine.h"
#include "IncrementalLocalizer.h"
#include "LocalizablePropertyExtractor.h"
#include "LocalizedDocumentWriter.h"
#include "StringsTableReader.h"
#include "StringsTableWriter.h"

using namespace Qt::Literals::StringLiterals;

bool IBToolRunner::run(const IBToolCommandLine &commandLine, QString *output, QString *error)
{
    switch (commandLine.operation()) {
    case IBToolCommandLine::Operation::Version:
        *output = u"ibtool " IBTOOL_VERSION "\n"_s;
        return true;
    // Because && stops at the first false, the strings table is written only when extraction
    // succeeded.
    case IBToolCommandLine::Operation::GenerateStrings: {
        QList<LocalizableProperty> properties;
        return LocalizablePropertyExtractor::extract(commandLine.inputPath(), &properties, error)
            && StringsTableWriter::write(commandLine.generateStringsPath(), properties, error);
    }
    case IBToolCommandLine::Operation::MergeStrings: {
        QHash<QString, QString> texts;
        return StringsTableReader::read(commandLine.stringsPath(), &texts, error)
            && LocalizedDocumentWriter::write(commandLine.inputPath(), texts, commandLine.writePath(), error);
    }
    case IBToolCommandLine::Operation::LocalizeIncremental:
        return IncrementalLocalizer::localize(commandLine.previousPath(), commandLine.incrementalPath(),
            commandLine.inputPath(), commandLine.writePath(), error);
    }
    // Each Operation value returns inside the switch, so this point is reached only with a value
    // outside the enum.
    Q_UNREACHABLE();
    return false;
}

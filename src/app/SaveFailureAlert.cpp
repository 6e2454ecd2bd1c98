#include "app/SaveFailureAlert.h"

#include "formats/XRStringsFileReader.h"
#include "formats/XRStringsFileWriter.h"
#include "model/File.h"
#include "model/Language.h"
#include "platform/Error.h"

#include <QStringList>

Alert SaveFailureAlert::alert(const QList<Error> &failures)
{
    QStringList lines;
    for (const Error &failure : failures)
        lines.append(describe(failure));
    // Reopening would throw the unsaved edits away: the alert only says what failed.
    return { tr("Error saving project"),
        tr("Could not save project because an error occured.") + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')),
        { tr("Ok") }, {} };
}

QString SaveFailureAlert::describe(const Error &failure)
{
    const auto *file = failure.userInfoValue(XRStringsFileReader::ErrorFileKey).value<File *>();
    const auto *language = failure.userInfoValue(XRStringsFileReader::ErrorLanguageKey).value<Language *>();
    const QString writerReason = failure.userInfoValue(XRStringsFileWriter::ErrorDescriptionKey).toString();
    const QString reason = writerReason.isEmpty() ? failure.localizedDescription() : writerReason;
    if (file && language)
        return QStringLiteral("%1 (%2): %3").arg(file->relativePathForLanguage(language), language->name(), reason);
    const QString path = failure.userInfoValue(Error::FilePathKey).toString();
    return path.isEmpty() || reason.contains(path) ? reason : QStringLiteral("%1: %2").arg(path, reason);
}

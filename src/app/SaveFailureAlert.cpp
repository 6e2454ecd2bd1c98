/*
 * Turns save errors into one Error and into alert text. combined packs several errors into an
 * Error of its own domain. Its description joins each describe() line, and FailuresKey holds the
 * originals as QVariants; failuresIn unpacks them again. describe names the file and language when
 * the error carries both, and otherwise the path.
 */
#include "app/SaveFailureAlert.h"

#include "formats/XRStringsFileReader.h"
#include "formats/XRStringsFileWriter.h"
#include "model/File.h"
#include "model/Language.h"
#include "platform/Error.h"

#include <QStringList>

const QString SaveFailureAlert::ErrorDomain = QStringLiteral("SaveFailures");
const QString SaveFailureAlert::FailuresKey = QStringLiteral("SaveFailuresKey");

Error SaveFailureAlert::combined(const QList<Error> &failures)
{
    // A single failure passes through unchanged. failuresIn then returns it as a one-element list,
    // because it has no FailuresKey.
    if (failures.size() == 1)
        return failures.constFirst();
    // An empty list yields an error with an empty description and no stored list; failuresIn gives
    // that error back as itself.
    QStringList lines;
    QVariantList list;
    for (const Error &failure : failures) {
        lines.append(describe(failure));
        list.append(QVariant::fromValue(failure));
    }
    return Error(
        ErrorDomain, 1, { { Error::LocalizedDescriptionKey, lines.join(QLatin1Char('\n')) }, { FailuresKey, list } });
}

QList<Error> SaveFailureAlert::failuresIn(const Error &error)
{
    const QVariantList list = error.userInfoValue(FailuresKey).toList();
    // An error without a stored list was never combined, so it stands for itself.
    if (list.isEmpty())
        return { error };
    QList<Error> failures;
    for (const QVariant &failure : list)
        failures.append(failure.value<Error>());
    return failures;
}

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
    // The writer's own reason takes precedence over the general description when it is present.
    const QString reason = writerReason.isEmpty() ? failure.localizedDescription() : writerReason;
    // The relative-path form needs both the file and the language; with either one missing, the
    // text falls back to the error's file path.
    if (file && language)
        return QStringLiteral("%1 (%2): %3").arg(file->relativePathForLanguage(language), language->name(), reason);
    const QString path = failure.userInfoValue(Error::FilePathKey).toString();
    // The path is prefixed only when the reason does not already contain it, e.g. "/x/a.strings:
    // Disk full" instead of naming the path twice.
    return path.isEmpty() || reason.contains(path) ? reason : QStringLiteral("%1: %2").arg(path, reason);
}

/*
 * Extracts the localizable texts of three documents and keys each text by object ID and property.
 * A translation is kept only where the new base text equals the previous base text. The kept
 * translations are then written over a copy of the new base document.
 */
#include "IncrementalLocalizer.h"

#include "LocalizablePropertyExtractor.h"
#include "LocalizedDocumentWriter.h"

#include <QHash>

namespace {

// When two properties share a key, the later one wins, because QHash::insert replaces the earlier
// value.
QHash<QString, QString> textsByKey(const QList<LocalizableProperty> &properties)
{
    QHash<QString, QString> texts;
    for (const LocalizableProperty &property : properties)
        texts.insert(property.key(), property.text);
    return texts;
}

} // namespace

bool IncrementalLocalizer::localize(const QString &previousBasePath, const QString &localizedPath,
    const QString &newBasePath, const QString &outputPath, QString *error)
{
    QList<LocalizableProperty> previousBase;
    QList<LocalizableProperty> localized;
    QList<LocalizableProperty> newBase;
    // Stops at the first file that fails, so error names that file.
    if (!LocalizablePropertyExtractor::extract(previousBasePath, &previousBase, error)
        || !LocalizablePropertyExtractor::extract(localizedPath, &localized, error)
        || !LocalizablePropertyExtractor::extract(newBasePath, &newBase, error))
        return false;

    const QHash<QString, QString> previousTexts = textsByKey(previousBase);
    const QHash<QString, QString> localizedTexts = textsByKey(localized);
    QHash<QString, QString> carried;
    for (const LocalizableProperty &property : newBase) {
        const QString key = property.key();
        const auto previous = previousTexts.constFind(key);
        const auto translation = localizedTexts.constFind(key);
        // Example: for key b.normalTitle with previous "OK", new "OK" and localized "Bien", "Bien"
        // is carried over. If the new base says "Okay" instead, the key is not carried.
        if (previous != previousTexts.cend() && *previous == property.text && translation != localizedTexts.cend())
            carried.insert(key, *translation);
    }
    return LocalizedDocumentWriter::write(newBasePath, carried, outputPath, error);
}

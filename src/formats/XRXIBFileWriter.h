#pragma once

#include "formats/XRStringsFileWriter.h"

#include <QCoreApplication>
#include <QSet>

// Writes a .xib or .storyboard file in one language: ibtool merges the language's texts,
// as a .strings text, into the language's interface file, and the base writer writes the
// result back in place.
class XRXIBFileWriter : public XRStringsFileWriter
{
    Q_DECLARE_TR_FUNCTIONS(XRXIBFileWriter)

public:
    using XRStringsFileWriter::fileContentWithTokens;

    // The merged interface text; the statements text for a file of another type. Throws
    // Exception named ErrorDomain when a step of the merge fails.
    QString fileContentWithTokens(const QList<Token *> &tokens, Language *language,
        const QList<TokenSortDescriptor> &sortDescriptors, ExportType exportType) override;

protected:
    // Interface files are generated whole by the merge.
    std::optional<QString> textToWrite(File *file, Language *language, const QString *current) override;

private:
    // The keys that ibtool extracts from the file's interface file in the language now,
    // read into a private store.
    static QSet<QString> currentKeysOfFile(const File *file, const Language *language);
    // The interface file in the language with the statements merged in by ibtool.
    static QString mergedInterfaceText(const File *file, Language *language, const QString &statements);
};

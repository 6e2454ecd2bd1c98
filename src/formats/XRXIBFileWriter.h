#pragma once

#include "formats/XRStringsFileWriter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSet>

// Writes a .xib or .storyboard file in one language: ibtool merges the language's texts,
// as a .strings text, into the language's interface file, and the bytes the tool wrote,
// in the document's own encoding, replace the file.
class XRXIBFileWriter : public XRStringsFileWriter
{
    Q_DECLARE_TR_FUNCTIONS(XRXIBFileWriter)

public:
    using XRStringsFileWriter::fileContentWithTokens;

    // False with code 1 when the tool wrote the file in UTF-8 because its declared
    // encoding could not carry a text (it is written all the same); with code 2 when the
    // merge or the write failed, or a text holds a character XML cannot carry (the file
    // is then left alone).
    bool writeFile(File *file, Language *language, Error *error = nullptr) override;

    // The merged interface text; the statements text for a file of another type. Throws
    // Exception named ErrorDomain when a step of the merge fails.
    QString fileContentWithTokens(const QList<Token *> &tokens, Language *language,
        const QList<TokenSortDescriptor> &sortDescriptors, ExportType exportType) override;

private:
    // The statements of the tokens whose keys the interface file has now. Throws for a
    // text that XML cannot carry, which the tool could not merge as it is.
    QString statementsToMerge(const File *file, const QList<Token *> &tokens, Language *language,
        const QList<TokenSortDescriptor> &sortDescriptors, ExportType exportType);
    // The keys that ibtool extracts from the file's interface file in the language now,
    // read into a private store.
    static QSet<QString> currentKeysOfFile(const File *file, const Language *language);
    // The interface file in the language with the statements merged in by ibtool.
    static QByteArray mergedInterfaceBytes(const File *file, Language *language, const QString &statements);
};

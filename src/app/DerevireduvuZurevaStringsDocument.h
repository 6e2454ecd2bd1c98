#pragma once

#include "app/DerevireduvuZurevaTranslationDocument.h"
#include "platform/CompressedBytes.h"
#include "platform/TextEncoding.h"

#include <QString>

#include <optional>

class TextFile;
class TranslationStringsFileEdits;

// An open translation .strings file: the keys of several project files in blocks per
// language. Save applies the user's edits to the blocks of the file as it is on disk now
// (asking where another program changed an edited entry too); UTF-8 and UTF-16 stay, a
// legacy 8-bit encoding while it holds every character. A file that another program
// deleted is made again from the text last read or written, once the user agrees.
class DerevireduvuZurevaStringsDocument : public DerevireduvuZurevaTranslationDocument
{
    Q_OBJECT

public:
    using DerevireduvuZurevaTranslationDocument::DerevireduvuZurevaTranslationDocument;

    // Reads the file at the document's path and writes the result to the URL's.
    bool saveToURL(const QUrl &url, Error *error) override;
    using DerevireduvuZurevaTranslationDocument::saveToURL;

protected:
    bool readTranslationFile(const QString &path, Error *error) override;
    QString parseErrorDescription() const override;

private:
    // The text to apply the edits to: the file's on disk, or, where another program
    // deleted it (gone), the one last read or written, once the user agrees.
    std::optional<TextFile> textToEdit(const QString &path, bool &gone, Error *error);
    TranslationStringsFileEdits fileEdits();
    // The file holds the store's keys as these bytes: the next save starts from them.
    void rememberSaved(std::optional<CompressedBytes> bytes, TextEncoding encoding);

    // The file's bytes as last read or written, kept encoded and compressed: a tenth of
    // the size of the text or less.
    std::optional<CompressedBytes> m_savedBytes;
    TextEncoding m_savedEncoding;
};

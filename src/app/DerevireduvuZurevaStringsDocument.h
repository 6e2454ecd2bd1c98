#pragma once

#include "app/DerevireduvuZurevaTranslationDocument.h"

// An open translation .strings file: the keys of several project files in blocks per
// language. Save applies the user's edits to the blocks of the file as it is on disk.
class DerevireduvuZurevaStringsDocument : public DerevireduvuZurevaTranslationDocument
{
    Q_OBJECT

public:
    using DerevireduvuZurevaTranslationDocument::DerevireduvuZurevaTranslationDocument;

    bool saveToURL(const QUrl &url, Error *error) override;
    using DerevireduvuZurevaTranslationDocument::saveToURL;

protected:
    bool readTranslationFile(const QString &path, Error *error) override;
    QString parseErrorDescription() const override;
};

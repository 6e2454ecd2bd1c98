#pragma once

#include "app/DerevireduvuZurevaTranslationDocument.h"

// An open translation .strings file: the keys of several project files in blocks per
// language, saved back as one block per file and language.
class DerevireduvuZurevaStringsDocument : public DerevireduvuZurevaTranslationDocument
{
    Q_OBJECT

public:
    using DerevireduvuZurevaTranslationDocument::DerevireduvuZurevaTranslationDocument;

protected:
    bool readTranslationFile(const QString &path, Error *error) override;
    QString parseErrorDescription() const override;
    QString contentForFiles(const QList<File *> &files, const QList<Language *> &languages) const override;
};

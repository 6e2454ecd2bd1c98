#pragma once

#include "app/DerevireduvuZurevaTranslationDocument.h"

// An open XLIFF file, saved back with its source language and, when it holds exactly two
// languages, its target language.
class DerevireduvuZurevaXliffDocument : public DerevireduvuZurevaTranslationDocument
{
    Q_OBJECT

public:
    using DerevireduvuZurevaTranslationDocument::DerevireduvuZurevaTranslationDocument;

protected:
    bool readTranslationFile(const QString &path, Error *error) override;
    QString parseErrorDescription() const override;
    QString contentForFiles(const QList<File *> &files, const QList<Language *> &languages) const override;
};

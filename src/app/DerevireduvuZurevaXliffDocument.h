#pragma once

#include "app/DerevireduvuZurevaTranslationDocument.h"

// An open XLIFF file. Saving changes only the units the user changed in the file it was
// read from, in the encoding it declares; when that file is gone, the whole store is
// written with its source language and, when it holds exactly two languages, its target
// language.
class DerevireduvuZurevaXliffDocument : public DerevireduvuZurevaTranslationDocument
{
    Q_OBJECT

public:
    using DerevireduvuZurevaTranslationDocument::DerevireduvuZurevaTranslationDocument;

    bool saveToURL(const QUrl &url, Error *error) override;
    using DerevireduvuZurevaTranslationDocument::saveToURL;

protected:
    bool readTranslationFile(const QString &path, Error *error) override;
    QString parseErrorDescription() const override;
    QString contentForFiles(const QList<File *> &files, const QList<Language *> &languages) const override;

private:
    // After a save to the document's own file, whose keys are now those of the store.
    void rememberSaved(const QUrl &url);
};

#pragma once

#include "app/DerevireduvuZurevaDocument.h"

// An open translation file (a translation .strings or an XLIFF file): reads the one file
// into the store and saves the user's edits into it (saveToURL, by kind).
class DerevireduvuZurevaTranslationDocument : public DerevireduvuZurevaDocument
{
    Q_OBJECT

public:
    static const QString ErrorDomain;

    using DerevireduvuZurevaDocument::DerevireduvuZurevaDocument;

    // Reads the file at projectDirectoryPath(); a failure goes to the log and leaves the
    // kind's own error.
    bool prepareProjectWithError(LoadedProject &loaded, DocumentLoad &load, Error *error) override;
    // Saves the file when one of its Files was edited; the error is logged and returned.
    QList<Error> writeProject() override;
    // Saves the file, edited or not; the error is logged and returned.
    QList<Error> saveCurrentFile();

protected:
    // The kind's reader, filling the store from the file.
    virtual bool readTranslationFile(const QString &path, Error *error) = 0;
    virtual QString parseErrorDescription() const = 0;
};

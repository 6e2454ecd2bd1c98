#pragma once

#include "app/DerevireduvuZurevaTranslationDocument.h"

#include <QByteArray>
#include <QString>

#include <optional>

// An open XLIFF file. Saving applies the user's edits to the units of the file as it is
// on disk now, in the encoding it declares; what another program wrote there stays.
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

private:
    // The bytes to apply the edits to: the file's on disk, or, where another program
    // deleted it (gone), those last read or written, once the user agrees.
    std::optional<QByteArray> bytesToEdit(const QString &path, bool &gone, Error *error);
    // After a save that met another program's changes: the store takes what the file
    // now holds wherever it holds something else, as saved.
    void adoptSavedFile(const QByteArray &bytes, const QString &path);
    // The file holds the store's keys as these bytes: the next save starts from them.
    void rememberSaved(const QByteArray &bytes);

    QByteArray m_savedBytes;
};

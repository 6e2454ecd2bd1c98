#pragma once

#include "formats/XRTranslationStringsFileReader.h"

// Writes the translations of a translation .strings file back into an open project:
// each block header must name a directory, file and language the project has.
class XRTranslationStringsFileImportReader : public XRTranslationStringsFileReader
{
public:
    static const QString NoticeDomain;
    enum NoticeCode { EmptyValuesSkipped = 1, KeyAdded = 2 };

    // Reads the file like its base and notes, as one info notice, how many empty values
    // it left out: an empty value is a key the translator did not translate, and storing
    // it would hide the development language's text. Each key the project did not have
    // is added to its file with an info notice of its own. A failed read notes nothing.
    bool readTranslationFileWithPath(const QString &path, Error *error = nullptr);
    const QList<Error> &notices() const { return m_notices; }

protected:
    // A block header selects what it names; any other comment is the next key's.
    void handleComment(const QString &comment) override;
    void handleTokenWithName(const QString &name, const QString &tokenValue, int index) override;
    // The imported comment becomes the key's in the block's language only where it differs
    // from the one there; a key without comment in the file keeps the one it has.
    void recordComment(Token *token) override;

    // Each selects what its keyword names and returns whether the keyword was present;
    // a name the project does not have raises.
    bool processCommentForLocalizedDirectory(const QString &comment);
    bool processCommentForFile(const QString &comment);
    bool processCommentForLanguage(const QString &comment);

private:
    QString m_path;
    qsizetype m_skippedEmptyValues = 0;
    QList<Error> m_notices;
};

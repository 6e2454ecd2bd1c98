#pragma once

#include "formats/XRTranslationStringsFileReader.h"

// Writes the translations of a translation .strings file back into an open project:
// each block header must name a directory, file and language the project has.
class XRTranslationStringsFileImportReader : public XRTranslationStringsFileReader
{
protected:
    void handleComment(const QString &comment) override;
    void handleTokenWithName(const QString &name, const QString &tokenValue, int index) override;

    // Each selects what its keyword names and returns whether the keyword was present;
    // a name the project does not have raises.
    bool processCommentForLocalizedDirectory(const QString &comment);
    bool processCommentForFile(const QString &comment);
    bool processCommentForLanguage(const QString &comment);
};

#pragma once

#include <QString>

class UserDefaults;

// The user's choices that reading and writing a project follow. The document that owns
// a store hands them down (ProjectDocumentInterface::projectOptions), so that the model
// and the formats read no settings; a store without a document takes these defaults.
struct ProjectOptions
{
    // "convertUnicodeCharacters": \U sequences are read as the characters they name.
    bool convertUnicodeCharacters = false;
    // "tokenSortOrder": the order of keys in written files (Token::sortIndexWithType).
    qint64 tokenSortOrder = 0;
    // "defaultImportLanguage": code or name of the primary translation language.
    QString defaultImportLanguage;
    // "ibtoolPath": the tool interface files are read and written with.
    QString ibtoolPath;

    // The values the user set, else the registered ones.
    static ProjectOptions fromUserDefaults(const UserDefaults &defaults);
};

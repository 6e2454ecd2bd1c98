#pragma once

#include "platform/Error.h"

#include <QList>
#include <QString>

class File;
class Language;
class Token;
class XmlTextWriter;

// Writes the keys of project files as an XLIFF 1.2 document for one source language and
// an optional target language.
class XliffFileWriter
{
public:
    static const QString ErrorDomain;
    // Read by the log as an entry with the description and no type of its own.
    static constexpr int LeftOutCharacterCode = 301;

    // Whether texts can be exported for translation into the language: not the base
    // texts of interface files, not the files outside language folders.
    static bool canBeTargetLanguage(const Language *language);
    // The language whose text stands in a unit's `source`: the base text for interface
    // files that have one, else the source language's.
    static const Language *sourceTextLanguage(const File *file, const Language *sourceLanguage);

    // The warning that characters of a key's texts were left out, each named once.
    static Error leftOutCharactersWarning(
        const QString &original, const QString &key, const QString &characters, const Error::Subject &subject = {});

    // The XLIFF text: one `file` element per File, one `trans-unit` per token. The export
    // type is accepted for the callers' sake; every token is written.
    QString contentForFiles(
        const QList<File *> &files, const Language *sourceLanguage, const Language *targetLanguage, int type);

    // One warning for each key with characters that XML cannot carry and that were left
    // out of the last content.
    const QList<Error> &warnings() const { return m_warnings; }

private:
    // A key's texts in the source and target languages; empty where it has none.
    struct UnitTexts
    {
        QStringView source;
        QStringView target;
    };

    void writeUnits(XmlTextWriter &writer, const QList<Token *> &tokens, const QString &original,
        const Language *sourceLanguage, const Language *targetLanguage);
    void writeUnit(XmlTextWriter &writer, Token *token, const UnitTexts &texts, const QString &original);

    QList<Error> m_warnings;
};

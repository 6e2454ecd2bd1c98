#pragma once

#include <QList>
#include <QString>

class File;
class Language;

// Writes the keys of project files as an XLIFF 1.2 document for one source language and
// an optional target language.
class XliffFileWriter
{
public:
    // The XLIFF text: one `file` element per File, one `trans-unit` per token. The export
    // type is accepted for the callers' sake; every token is written.
    QString contentForFiles(
        const QList<File *> &files, const Language *sourceLanguage, const Language *targetLanguage, int type) const;
};

#pragma once

#include "formats/TextPatch.h"

#include <QHash>
#include <QString>

class InterfaceDocumentReader;
struct LocalizableProperty;

// Copies an interface document with its localizable texts taken from a strings table
// (key -> text). Only the characters of texts that change are rewritten: the
// declaration, quoting, references, attribute order and indentation stay as read.
class LocalizedDocumentWriter
{
public:
    static bool write(
        const QString &inputPath, const QHash<QString, QString> &texts, const QString &outputPath, QString *error);

private:
    LocalizedDocumentWriter(const QString &source, const QHash<QString, QString> &texts);

    // False with m_error when the document cannot be read or a text cannot be stored.
    bool collectChanges();
    void changeStartElement(InterfaceDocumentReader &reader);
    void changeAttribute(const LocalizableProperty &property, const QString &original, qsizetype tagEnd);
    void changeContent(InterfaceDocumentReader &reader, const LocalizableProperty &property, qsizetype tagEnd);
    // The table's text for the key when it differs from the original; records an error
    // for a text XML cannot hold.
    const QString *changedText(const QString &key, const QString &original);

    const QString &m_source;
    const QHash<QString, QString> &m_texts;
    TextPatch m_patch;
    QString m_error;
};

#pragma once

#include <QHash>
#include <QString>

class InterfaceDocumentReader;
class QXmlStreamWriter;

// Copies an interface document with its localizable texts taken from a strings table
// (key -> text); texts the table does not name and everything else pass through as read.
class LocalizedDocumentWriter
{
public:
    static bool write(
        const QString &inputPath, const QHash<QString, QString> &texts, const QString &outputPath, QString *error);

private:
    LocalizedDocumentWriter(
        InterfaceDocumentReader &reader, const QHash<QString, QString> &texts, QXmlStreamWriter &writer);

    // False with m_error when the document cannot be read or a text cannot be stored.
    bool copy();
    void copyToken();
    void copyStartElement();
    // The table's text for the key, else the original; records an error for a text XML cannot hold.
    QString textFor(const QString &key, const QString &original);
    void writeCharacters(const QString &text);

    InterfaceDocumentReader &m_reader;
    const QHash<QString, QString> &m_texts;
    QXmlStreamWriter &m_writer;
    QString m_error;
};

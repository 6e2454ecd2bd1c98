#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringConverter>

#include <optional>

// The text of an XML document (XLIFF, .xib, .storyboard) decoded as XML 1.0 says: by its
// byte order mark, else by its first bytes and the encoding its declaration names, else
// as UTF-8; and the bytes of an edited text in that same encoding. Every reader and
// writer of such documents decodes through it, so that what a save patches is what the
// reader read.
class XmlDocumentText
{
public:
    // The bytes of an edited text.
    struct Encoded
    {
        QByteArray bytes;
        // The first character the declared encoding cannot carry, when the text was
        // written in UTF-8 (with its declaration saying so) for it; null otherwise.
        QString uncarriedCharacter;
    };

    // Nothing, and the reason (when asked), when the document declares an encoding that cannot be
    // written back as it was read, or holds bytes that are not valid in its encoding:
    // such a document is refused, never guessed at.
    static std::optional<XmlDocumentText> decode(QByteArrayView bytes, QString *failure);

    const QString &text() const { return m_text; }
    // As the declaration names it, else the one the bytes were found in.
    const QString &encodingName() const { return m_encodingName; }

    // The text, edited from this one with its declaration left as it was, in this
    // document's encoding; in UTF-8 when that encoding cannot carry one of its characters.
    Encoded encode(const QString &text) const;
    // The log's warning (code 1, a file re-encoded as UTF-8) for a text that encode() had
    // to write in UTF-8.
    Error reencodedWarning(const QString &path, const Encoded &encoded) const;

    static const QString ErrorDomain;
    static constexpr int ReencodedCode = 1;

private:
    struct Declaration
    {
        QString encoding;
        // Where the encoding's name stands in the text; -1 without one.
        qsizetype encodingStart = -1;
    };

    static std::optional<XmlDocumentText> decoded(QByteArrayView bytes, QString *failure);
    static Declaration declarationOf(QStringView start);
    // Decodes the bytes after the mark in the encoding that the declaration names.
    bool decodeDeclared(QByteArrayView bytes, QString *failure);
    // Nothing when the encoding cannot carry every character of the text.
    std::optional<QByteArray> encoded(QStringView text) const;
    QByteArray inUtf8(QString text) const;

    QString m_text;
    QString m_encodingName;
    // Qt's own converters; other encodings go by name through ICU.
    std::optional<QStringConverter::Encoding> m_encoding;
    bool m_hasBom = false;
    qsizetype m_declaredEncodingStart = -1;
};

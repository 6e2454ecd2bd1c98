#include "StringsTableWriter.h"

#include "platform/Error.h"
#include "platform/SlashEscapes.h"
#include "platform/StringsCommentText.h"
#include "platform/TextFile.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Backslashes are always escaped, so that the reader gets every text back as it was,
// whether or not it decodes \U sequences.
QString escaped(QStringView text)
{
    return SlashEscapes::stringByAddingSlashEscapesForStringsFile(text, true);
}

// A text inside the comment must neither end it early nor break its line (escaped, it
// holds no line break): readers take a first comment of several lines for the header.
QString commentSafe(QStringView text)
{
    return StringsCommentText::withCommentEndsBroken(escaped(text));
}

} // namespace

QString StringsTableWriter::text(const QList<LocalizableProperty> &properties)
{
    QString text;
    for (const LocalizableProperty &property : properties) {
        text += u"\n/* Class = \"%1\"; %2 = \"%3\"; ObjectID = \"%4\"; */\n"_s.arg(commentSafe(property.className),
            commentSafe(property.property), commentSafe(property.text), commentSafe(property.objectId));
        text += u"\"%1\" = \"%2\";\n"_s.arg(escaped(property.key()), escaped(property.text));
    }
    return text;
}

bool StringsTableWriter::write(const QString &path, const QList<LocalizableProperty> &properties, QString *error)
{
    Error writeError;
    if (TextFile::write(path, WriteScope::namedByUser(), text(properties),
            TextEncoding(TextEncoding::Scheme::Utf16LE, true), &writeError))
        return true;
    *error = writeError.localizedDescription();
    return false;
}

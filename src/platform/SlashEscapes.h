#pragma once

#include <QString>
#include <QStringView>

// Backslash escapes of .strings text: resolved on read, added on write, each the exact
// inverse of the other for either setting of unicode decoding.
namespace SlashEscapes {

// Resolves \\ \" \' \n \t \r \a \b \f \v and octal \o, \oo, \ooo. With
// decodeUnicodeSequences also \Uhhhh and \uhhhh (1 to 4 hex digits; a high and a low
// surrogate in a row make one character), in the same pass, so that an escaped
// backslash never starts a sequence. An unknown escape such as \q drops its backslash,
// as Apple's parser does: a file read and written back keeps the meaning the runtime
// gave it. A \U sequence naming a lone surrogate stays as text, since a lone surrogate
// cannot be stored in a file; without decoding every \U sequence stays as text.
QString stringByReplacingSlashEscapes(QStringView text, bool decodeUnicodeSequences);
// The same into `into`, whose buffer is reused when it is not shared (a reader's key
// buffer); `text` must not view into `into`.
void replaceSlashEscapes(QStringView text, bool decodeUnicodeSequences, QString &into);

// Decodes only the \U and \u sequences; other escapes stay as they stand, \\ included.
QString stringByDecodingUnicodeSequences(QStringView text);

// Escapes the backslash, the double quote and the control characters a, b, t, n, v,
// f, r. When \U sequences are not decoded on read (unicodeSequencesDecoded false), the
// backslash of a \U-plus-hex sequence is written as it stands, so that a \U sequence the
// user sees keeps its form in the file; the text then read back is the same, but a real
// backslash followed by U and hex digits cannot survive a later read that does decode
// (Apple's runtime, or this editor with the setting turned on): it becomes that character.
QString stringByAddingSlashEscapesForStringsFile(QStringView text, bool unicodeSequencesDecoded);

} // namespace SlashEscapes

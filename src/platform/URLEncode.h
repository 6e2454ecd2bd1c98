#pragma once

#include <QString>
#include <QStringView>

// HTML character references and URL query encoding of texts.
namespace URLEncode {

// Replaces the character references "&amp;", "&lt;", "&gt;", "&quot;", the named ones
// of HTML 4 for U+00A0 to U+00FF ("&nbsp;" to "&yuml;") and the numeric ones ("&#233;",
// "&#xE9;") by their characters, in one pass: "&amp;lt;" becomes "&lt;". A reference
// that names no character (unknown name, no ";", a surrogate, beyond U+10FFFF, zero)
// stays as it stands.
QString decodeHTMLEntities(QStringView text);

// Replaces "&", "<" and ">" by "&amp;", "&lt;" and "&gt;".
QString encodeHTMLEntities(QStringView text);

// The UTF-8 bytes of the text with every character outside "A-Za-z0-9-._~"
// percent-encoded, so that a value holds no character a query or a path reads ("&",
// "=", "/", "+", ...); a space becomes "%20".
QString urlencode(QStringView text);

// Appends name=value to a query: "&" before it unless the query is empty, the value
// urlencoded, the name as given. Returns the query.
QString &appendValue(QString &query, QStringView value, QStringView name);

} // namespace URLEncode

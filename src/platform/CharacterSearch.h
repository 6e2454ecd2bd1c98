#pragma once

#include <QStringView>

// Finds one ASCII character in UTF-16 text, as the .strings parsers do for every quote,
// star and backslash: through the C library's byte search, which each platform tunes,
// taking a byte match only where it is a whole character. Several times faster than
// QStringView::indexOf() on texts of a usual length, where the call costs more than
// the search.
namespace CharacterSearch {

// The first position at or after `from` (0 up to the size) where `character` (1 to
// 0x7f) stands, or -1.
qsizetype indexOfAscii(QStringView text, char16_t character, qsizetype from = 0);

} // namespace CharacterSearch

#pragma once

#include "formats/StringsEntryEdit.h"
#include "formats/XliffContent.h"

#include <QList>

class ManagedObjectContext;

// What an XLIFF document holds otherwise than the store, as the reader of a document
// would take it into the store: each unit lands on the key XliffUnitPairing names (one
// the store lacks where its keys of that name run out), a key holds the texts of the
// units that land on it, the last one in each language, and the note of the last of
// them as its comment; a key no unit lands on is not the document's. For each File and
// language: the entries of the keys whose text or comment differs, none for a text the
// document does not hold, and those of keys the store lacks. Elements of a File or in a
// language the store does not have are left out.
class XliffDocumentDifferences
{
public:
    static QList<LanguageEntriesOnDisk> between(ManagedObjectContext *context, const XliffContent &content);
};

#include "formats/StringsFileEdits.h"

#include <QHash>

size_t StringsFileEdits::contentHash(const QString &text)
{
    // A fixed seed: hashes are compared across the session, never stored.
    return qHash(text, 0);
}

#include "formats/StringsFileEdits.h"

#include <QHash>

size_t StringsFileEdits::contentHash(QStringView text)
{
    // A fixed seed: hashes are compared across the session, never stored. Not zero, so
    // that Qt takes its hardware-assisted hash: a large file hashes in a fraction of the time.
    return qHash(text, size_t(0x9e3779b97f4a7c15ull));
}

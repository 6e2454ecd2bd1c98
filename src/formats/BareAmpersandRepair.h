#pragma once

#include <QString>

// The lenient second attempt at reading XML: hand-edited files often carry a bare "&"
// ("Tom & Jerry").
class BareAmpersandRepair
{
public:
    // Escapes every ampersand that starts no reference, outside CDATA sections.
    static QString repaired(const QString &text);
};

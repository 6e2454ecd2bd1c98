#pragma once

#include <QByteArray>

// The lenient second attempt at reading XML: hand-edited files often carry a bare "&"
// ("Tom & Jerry").
class BareAmpersandRepair
{
public:
    // Escapes every ampersand that starts no reference, outside CDATA sections. Only for
    // encodings where "&" is one byte; others come back unchanged.
    static QByteArray repaired(const QByteArray &data);
};

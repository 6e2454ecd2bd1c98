#include "formats/BareAmpersandRepair.h"

#include <cctype>

namespace {
bool isNameByte(char c, bool first)
{
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '_' || c == ':' || u >= 0x80)
        return true;
    return !first && ((u >= '0' && u <= '9') || c == '.' || c == '-');
}

// Whether `data` holds a character or entity reference from `position` (just after an
// ampersand) to its semicolon.
bool isReferenceAt(QByteArrayView data, qsizetype position)
{
    qsizetype i = position;
    if (i < data.size() && data[i] == '#') {
        const bool hex = ++i < data.size() && data[i] == 'x';
        const qsizetype digitsStart = hex ? ++i : i;
        const auto isDigit = [hex](char c) {
            const auto u = static_cast<unsigned char>(c);
            return hex ? isxdigit(u) != 0 : isdigit(u) != 0;
        };
        while (i < data.size() && isDigit(data[i]))
            ++i;
        return i > digitsStart && i < data.size() && data[i] == ';';
    }
    if (i >= data.size() || !isNameByte(data[i], true))
        return false;
    while (i < data.size() && isNameByte(data[i], false))
        ++i;
    return i < data.size() && data[i] == ';';
}

} // namespace

QByteArray BareAmpersandRepair::repaired(const QByteArray &data)
{
    if (data.contains('\0'))
        return data;
    static const QByteArray cdataStart("<![CDATA[");
    static const QByteArray cdataEnd("]]>");
    const QByteArrayView view(data);
    QByteArray repaired;
    repaired.reserve(data.size() + 64);
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i] == '<' && view.sliced(i).startsWith(cdataStart)) {
            const qsizetype end = data.indexOf(cdataEnd, i + cdataStart.size());
            const qsizetype next = end < 0 ? data.size() : end + cdataEnd.size();
            repaired += view.sliced(i, next - i);
            i = next - 1;
            continue;
        }
        repaired += data[i];
        if (data[i] == '&' && !isReferenceAt(data, i + 1))
            repaired += "amp;";
    }
    return repaired;
}

#pragma once
#include <QByteArray>

namespace SRecLines {
// A record of the given type with a correct count and checksum.
inline QByteArray Rec(const char* type, const QByteArray& addrHex, const QByteArray& dataHex)
{
    const QByteArray body = QByteArray::fromHex(addrHex + dataHex);
    quint32 sum = quint32(body.size() + 1);
    for (char b : body)
        sum += uchar(b);
    const QByteArray count = QByteArray::number(body.size() + 1, 16).rightJustified(2, '0');
    const QByteArray check = QByteArray::number(~sum & 0xFF, 16).rightJustified(2, '0');
    return (QByteArray(type) + count + body.toHex() + check).toUpper();
}
}

#pragma once
#include <QByteArray>
#include <QList>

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

// A small image: a header record, data records, a termination record.
inline QList<QByteArray> Image(const char* header, int records, int seed)
{
    QList<QByteArray> lines{Rec("S0", "0000", QByteArray(header).toHex())};
    for (int i = 0; i < records; ++i) {
        QByteArray data;
        for (int b = 0; b < 4; ++b)
            data.append(char((seed * 53 + i * 7 + b * 13) & 0xFF));
        lines.append(Rec("S1", QByteArray::number(0x1000 + i * 4, 16).rightJustified(4, '0'), data.toHex()));
    }
    lines.append(Rec("S9", "0000", ""));
    return lines;
}

// The lines, each followed by end.
inline QByteArray JoinWith(const QList<QByteArray>& lines, const QByteArray& end)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + end;
    return bytes;
}
}

/*
 * Turns hexadecimal text into numbers and back, and adds 16-bit words, with no state kept between
 * calls.
 */
#include "flash/FlashConv.h"

bool HexStrToInt(QByteArrayView text, quint32& value)
{
    if (text.isEmpty() || text.size() > 8)
        return false;
    quint32 v = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        // Each digit moves the earlier ones up four bits: "1F" gives 1, then 0x1F.
        v = v << 4 | quint32(digit);
    }
    // Reached only when every digit was good, so a refused text leaves value untouched.
    value = v;
    return true;
}

QString WordToHex(quint32 value)
{
    return QStringLiteral("%1").arg(value & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

quint16 AddWord(quint16 a, quint16 b)
{
    return quint16((quint32(a) + b) & 0xFFFF);
}

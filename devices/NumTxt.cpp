/*
 * Converts between numbers and their texts by value type, tests typed texts, and moves bytes into
 * the order the panel data uses. The conversions read as far as they can and mostly report
 * nothing, so a text should pass its test first: ValTxtTest picks the range test for a type, then
 * TxtToVal gives the value, and MaxMinTest compares two texts that are already valid. The
 * functions share only constant tables, so nothing carries over between calls.
 */
#include "devices/NumTxt.h"

#include <cmath>
#include <cstring>

namespace {

int HexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// ASCII digits only; QChar::isDigit would also accept the decimal digits of other scripts.
bool IsDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

bool HasSign(const QString& s) { return s.startsWith(u'+') || s.startsWith(u'-'); }

// Decimal text as a 64-bit integer; false when it is none or out of range.
bool ToInt64(const QString& text, qint64& v)
{
    bool ok = false;
    v = text.toLongLong(&ok, 10);
    return ok;
}

bool ToReal(const QString& text, double& v)
{
    bool ok = false;
    v = text.toDouble(&ok);
    return ok && std::isfinite(v);
}

}  // namespace

QString ValToTxt(quint32 value, int valType, int is32)
{
    switch (valType) {
    case 0:
        return QString::number(value);
    case 1:
        // The 16-bit cast brings the sign back: 65535 is written as "-1".
        return is32 ? QString::number(qint32(value)) : QString::number(qint16(value & 0xFFFF));
    case 2:
    case 3: {
        QString s = QString::number(value, 16).toUpper();
        // Without the flag only the low 16 bits show: 0x12345 becomes "2345".
        return is32 || s.size() <= 4 ? s : s.right(4);
    }
    case 6:
        return QString::number(value, 8);
    default:
        return {};
    }
}

quint32 TxtToVal(const QString& text, int valType, bool* ok)
{
    QString s = text.trimmed();
    if (s.isEmpty())
        s = QStringLiteral("0");
    bool good = true;
    quint32 v = 0;
    switch (valType) {
    case 0: {
        qint64 n = 0;
        good = ToInt64(s, n);
        // Keeps the low 32 bits: "4294967296" gives 0 and "-1" gives 4294967295, both with good
        // still true.
        v = good ? quint32(quint64(n)) : 0;
        break;
    }
    case 1: {
        const int n = s.toInt(&good, 10);
        v = good ? quint32(n) : 0;
        break;
    }
    case 2:
    case 3:
        v = HexToInt(s);
        break;
    default:
        good = false;
        break;
    }
    if (ok)
        *ok = good;
    return v;
}

void ValsToStrings(QStringList& list, const quint32* values, int count, int valType, int is32)
{
    list.clear();
    // A null array ends the loop at once and leaves the list empty.
    for (int i = 0; values && i < count; ++i)
        list << ValToTxt(values[i], valType, is32);
}

QString ValLimitTxt(int valType, int valLen, int which)
{
    static const char* const limits[4][4] = {
        // 16-bit min, 16-bit max, 32-bit min, 32-bit max
        {"0", "65535", "0", "4294967295"},
        {"-32768", "32767", "-2147483648", "2147483647"},
        {"0", "FFFF", "0", "FFFFFFFF"},
        {"0", "9999", "0", "99999999"},
    };
    if (valType < 0 || valType > 3)
        return {};
    // The column is 2 for 32-bit plus 1 for the maximum: type 1 with valLen 1 and which 1 reads
    // column 3, "2147483647".
    return QString::fromLatin1(limits[valType][(valLen == 1 ? 2 : 0) + (which == 1 ? 1 : 0)]);
}

quint32 HexToInt(const QString& text)
{
    quint32 v = 0;
    for (QChar c : text) {
        const int d = HexDigit(c);
        if (d < 0)
            break;
        v = v * 16 + quint32(d);  // wraps modulo 2^32 past eight digits
    }
    return v;
}

double HexToFloat(const QString& text)
{
    double v = 0;
    for (QChar c : text) {
        const int d = HexDigit(c);
        if (d < 0)
            break;
        // A double holds 13 hex digits exactly; longer runs are rounded instead of wrapping.
        v = v * 16 + d;
    }
    return v;
}

quint32 OctToInt(const QString& text)
{
    quint32 v = 0;
    for (QChar c : text) {
        if (!IsDigit(c))
            break;
        v = v * 8 + quint32(c.unicode() - '0');
    }
    return v;
}

quint32 BcdToInt(const QString& text)
{
    // Cutting to eight digits keeps HexToInt from wrapping, so the first eight digits decide the
    // value: "1234" gives 0x1234, which is 4660.
    return HexToInt(text.left(8));
}

quint8 HexTxtToByte(const char* p)
{
    if (!p)
        return 0;
    unsigned v = 0;
    for (int i = 0; i < 2; ++i) {
        const char c = p[i];
        if (c >= '0' && c <= '9')
            v = v << 4 | unsigned(c - '0');
        else if (c >= 'A' && c <= 'F')
            v = v << 4 | unsigned(c - 'A' + 10);
        // Ends at a terminator, so the second character is not read when the text is empty. A
        // skipped character leaves v unshifted: "7x" gives 7, not 0x70.
        if (c == '\0')
            break;
    }
    return quint8(v);
}

void ByteToHexTxt(quint8 value, char* p)
{
    static const char digits[] = "0123456789ABCDEF";
    if (!p)
        return;
    p[0] = digits[value >> 4];
    p[1] = digits[value & 15];
}

int WideStrToData(const char16_t* text, uchar* buf)
{
    if (!text || !buf)
        return 0;
    int n = 0;
    for (; text[n]; ++n) {
        // "A" (U+0041) is stored as 00 41 whatever the byte order of the machine.
        buf[2 * n] = uchar(text[n] >> 8);  // high byte first
        buf[2 * n + 1] = uchar(text[n]);
    }
    return n;
}

QByteArray WideStrToData(const QString& text)
{
    qsizetype n = text.indexOf(QChar(0));
    if (n < 0)
        n = text.size();
    QByteArray out(2 * n, '\0');
    for (qsizetype i = 0; i < n; ++i) {
        out[2 * i] = char(text[i].unicode() >> 8);
        out[2 * i + 1] = char(text[i].unicode());
    }
    return out;
}

void SpaceToZero(char* buf, int n)
{
    for (int i = 0; buf && i < n; ++i)
        if (buf[i] == ' ')
            buf[i] = '0';
}

void ReverseBytes(void* dst, const void* src, int n)
{
    if (!dst || !src || n <= 0)
        return;
    auto* d = static_cast<unsigned char*>(dst);
    const auto* s = static_cast<const unsigned char*>(src);
    // True when the two half-open byte ranges share a byte, including dst equal to src. The plain
    // loop at the end would then read source bytes it had already overwritten.
    if (d < s + n && s < d + n) {
        // Overlapping: move the bytes where they belong, then swap in place.
        if (d != s)
            std::memmove(d, s, size_t(n));
        // Stops where the indexes meet, so the middle byte of an odd count stays in place.
        for (int i = 0, j = n - 1; i < j; ++i, --j) {
            const unsigned char t = d[i];
            d[i] = d[j];
            d[j] = t;
        }
        return;
    }
    for (int i = 0; i < n; ++i)
        d[i] = s[n - 1 - i];
}

bool IsDecTxt(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!IsDigit(c))
            return false;
    return true;
}

bool IsAlnumTxt(const QString& text)
{
    for (QChar c : text)
        if (!IsDigit(c) && !(c.unicode() >= 'A' && c.unicode() <= 'Z'))
            return false;
    return true;
}

bool IsHexTxt(const QString& text)
{
    for (QChar c : text)
        if (HexDigit(c) < 0)
            return false;
    return true;
}

bool IsOctTxt(const QString& text)
{
    for (QChar c : text)
        if (!(c.unicode() >= '0' && c.unicode() <= '7'))
            return false;
    return true;
}

bool IsSignedDecTxt(const QString& text)
{
    // Drops one sign at most: "+-5" fails on the second sign, and a lone "-" fails because
    // IsDecTxt refuses an empty text.
    return IsDecTxt(HasSign(text) ? text.mid(1) : text);
}

bool UIntRangeTest(const QString& text, int is32)
{
    qint64 v = 0;
    // IsDecTxt rules out signs, so v cannot be negative; a digit run too long for 64 bits fails in
    // ToInt64. Leading zeros do not count against the range.
    if (!IsDecTxt(text) || !ToInt64(text, v))
        return false;
    return v <= (is32 ? qint64(4294967295LL) : qint64(65535));
}

bool IntRangeTest(const QString& text, int is32)
{
    qint64 v = 0;
    if (!IsSignedDecTxt(text) || !ToInt64(text, v))
        return false;
    // A double is exact well past the 32-bit limits, so any rounding of larger values cannot move
    // them into range.
    const double r = double(v);
    return is32 ? r >= -2147483648.0 && r <= 2147483647.0 : r >= -32768.0 && r <= 32767.0;
}

bool Int16RangeTest(const QString& text)
{
    bool ok = false;
    if (!IsSignedDecTxt(text))
        return false;
    const int v = text.toInt(&ok, 10);
    return ok && v >= -32768 && v <= 32767;
}

bool Int32RangeTest(const QString& text)
{
    double v = 0;
    // The lowest value, "-2147483648", has 11 characters, so the length limit lets it through,
    // while "+00000000005" with 12 is refused.
    if (!IsSignedDecTxt(text) || (HasSign(text) && text.size() >= 12) || !ToReal(text, v))
        return false;
    return v >= -2147483648.0 && v <= 2147483647.0;
}

bool ValTxtTest(const QString& text, int valType, int is32, int digits, bool checkDigits)
{
    const QString s = text.trimmed().toUpper();
    if (checkDigits) {
        qsizetype n = s.size();
        // The sign takes none of the allowed digits: "-123" passes with digits 3 for type 1. For
        // the other types it is counted, and their range tests refuse it anyway.
        if (valType == 1 && HasSign(s))
            --n;
        if (s.contains(u'.') || n > digits)
            return false;
    }
    switch (valType) {
    case 0:
        return UIntRangeTest(s, is32);
    case 1:
        return IntRangeTest(s, is32);
    case 2:
        // The range is only a length here, since every run of 4 or 8 hex digits fits 16 or 32
        // bits. Leading zeros therefore count: "00001" fails as 16-bit.
        return IsHexTxt(s) && s.size() <= (is32 ? 8 : 4);
    case 3:
        return IsDecTxt(s) && s.size() <= (is32 ? 8 : 4);
    default:
        return false;
    }
}

bool MaxMinTest(const QString& maxTxt, const QString& minTxt, int valType, int decimals)
{
    const QString hi = maxTxt.trimmed();
    const QString lo = minTxt.trimmed();
    // Hex and BCD have no decimal places, so they go to the switch below whatever decimals says.
    if (decimals > 0 && (valType == 0 || valType == 1)) {
        double a = 0, b = 0;
        if (!ToReal(hi, a) || !ToReal(lo, b))
            return false;
        if (valType == 1)
            return float(a) >= float(b);
        // Whole parts, taken as unsigned 32-bit numbers.
        auto whole = [](double r) {
            const double t = std::trunc(r);
            // Converting a double outside the 64-bit range to an integer is undefined, so such
            // values become 0 before the cast. Within it, 12.9 becomes 12 and -1 becomes
            // 4294967295.
            return t >= -9.2e18 && t <= 9.2e18 ? quint32(quint64(qint64(t))) : quint32(0);
        };
        return float(whole(a)) >= float(whole(b));
    }
    switch (valType) {
    case 0: {
        qint64 a = 0, b = 0;
        if (!ToInt64(hi, a) || !ToInt64(lo, b))
            return false;
        // Compares the low 32 bits, the same value TxtToVal gives for type 0.
        return quint32(quint64(a)) >= quint32(quint64(b));
    }
    case 1: {
        bool okA = false, okB = false;
        const int a = hi.toInt(&okA, 10);
        const int b = lo.toInt(&okB, 10);
        return okA && okB && a >= b;
    }
    case 2:
        // Compared by value, not as text: "FF" (255) is above "1A0" only as a string, since "1A0"
        // is 416.
        return HexToInt(hi) >= HexToInt(lo);
    case 3:
        // Digits read as nibbles keep their decimal order, so comparing the stored forms is
        // enough: 0x1000 is above 0x0999 just as 1000 is above 999.
        return BcdToInt(hi) >= BcdToInt(lo);
    default:
        return false;
    }
}

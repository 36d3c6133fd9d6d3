/*
 * Normalizes, checks, compares and converts the texts of the lower and upper limit. The type
 * number selects the reading throughout: 0 unsigned, 1 and 4 signed, 2 hexadecimal, 3 BCD. The
 * functions keep no state; the part readers build on NormalizeNumTxt, and the float comparison
 * builds on them.
 */
#include "objdialogs/TValStGetLogic.h"

#include "devices/NumTxt.h"

#include <cmath>
#include <limits>

// The numeric input's limit texts. Every reading here refuses what is no number instead
// of raising, so a bad limit is reported by its message.

namespace {
bool ReadI64(const QString& t, qint64& v)
{
    bool ok = false;
    // Twenty characters are enough for the longest 64-bit value, -9223372036854775808. A failed
    // reading leaves v at 0.
    v = t.size() <= 20 ? t.toLongLong(&ok) : 0;
    return ok;
}

bool ReadDouble(const QString& t, double& v)
{
    bool ok = false;
    v = t.size() <= 64 ? t.toDouble(&ok) : 0;
    // Qt also reads "inf" and "nan" as numbers, so these are refused here.
    return ok && std::isfinite(v);
}
}

// Brings equal numbers to one spelling: " -007.50 " becomes "-7.5", "+.50" becomes "0.5" and an
// empty text "0". It does not test that the text is a number, and "-0" keeps its sign.
QString TValStGetLogic::NormalizeNumTxt(const QString& text)
{
    QString t = text.trimmed();
    const bool neg = t.startsWith(u'-');
    if (t.startsWith(u'-') || t.startsWith(u'+'))
        t.remove(0, 1);
    while (t.startsWith(u'0'))
        t.remove(0, 1);
    // Trailing zeros go only when there is a point; otherwise 100 would shrink to 1.
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t == QLatin1String("."))
            t = QStringLiteral("0");
        else if (t.startsWith(u'.'))
            t.prepend(u'0');
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    if (t.isEmpty())
        t = QStringLiteral("0");
    return neg ? QLatin1Char('-') + t : t;
}

QString TValStGetLogic::IntPartTxt(const QString& text)
{
    const QString n = NormalizeNumTxt(text);
    const int p = int(n.indexOf(u'.'));
    return p < 0 ? n : n.left(p);
}

qint64 TValStGetLogic::IntPartVal(const QString& text)
{
    qint64 v = 0;
    // Unreadable text counts as 0, so callers cannot tell it from a real zero.
    return ReadI64(IntPartTxt(text), v) ? v : 0;
}

QString TValStGetLogic::FracPartTxt(const QString& text)
{
    const QString n = NormalizeNumTxt(text);
    const int p = int(n.indexOf(u'.'));
    return p < 0 ? QString() : n.mid(p + 1);
}

double TValStGetLogic::FracValue(const QString& text)
{
    // The fraction text has lost its sign, so it is put back: "-3.25" gives -0.25. Without it,
    // negative limits would compare the wrong way round.
    const QString t = (text.trimmed().startsWith(u'-') ? QStringLiteral("-0.") : QStringLiteral("0.")) + FracPartTxt(text);
    double v = 0;
    return ReadDouble(t, v) ? v : 0;
}

// Gives 0 when max is greater, 1 when equal and 2 when smaller. For -3.25 against -3.5 the whole
// parts are both -3, so -0.25 against -0.5 decides and the result is 0.
int TValStGetLogic::FloatLimitCompare(const QString& max, const QString& min)
{
    const qint64 a = IntPartVal(max), b = IntPartVal(min);
    if (a != b)
        return a > b ? 0 : 2;
    const double fa = FracValue(max), fb = FracValue(min);
    return fa > fb ? 0 : (fa == fb ? 1 : 2);
}

bool TValStGetLogic::FloatLimitTest(const QString& text, int intIndex, int /*decIndex*/)
{
    const QString t = text.trimmed();
    // A limit with a decimal point can never pass the later whole-number test: refused here.
    if (t.isEmpty() || t.contains(u'.'))
        return false;
    const bool signedText = t.startsWith(u'+') || t.startsWith(u'-');
    // The test below 128 keeps out digits of other scripts, which isDigit accepts.
    if (!(t[0].isDigit() && t[0].unicode() < 128) && !(signedText && t.size() > 1))
        return false;
    const QString digits = signedText ? t.mid(1) : t;
    // The list index is one less than the digits allowed: index 2 accepts "-999" and refuses
    // "1000".
    if (!IsDecTxt(digits) || digits.size() > intIndex + 1)
        return false;
    qint64 v = 0;
    if (!ReadI64(t, v))
        return false;
    // Ten digits can still exceed 32 bits, as 2147483648 does.
    return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
}

bool TValStGetLogic::LimitTxtTest(const QString& text, int type, int is32, int intDigits, int decDigits, bool checkDigits)
{
    QString t = text.trimmed().toUpper();
    if (checkDigits) {
        int l = int(t.size());
        if ((type == 1 || type == 4) && (t.startsWith(u'+') || t.startsWith(u'-')))
            --l;
        // Counted from 1, with 0 for no point. "12.34" has l = 5 and p = 3, hence two decimals and
        // two whole digits.
        const int p = int(t.indexOf(u'.')) + 1;
        if (decDigits == 0) {
            if (p > 0 || l > intDigits)
                return false;
        } else if (l - p > decDigits || p - 1 > intDigits) {
            return false;
        }
        // The range tests then see the digits as a whole number, "12.34" as 1234.
        t.remove(u'.');
    }
    // One hexadecimal or BCD digit takes four bits, so 32 bits hold eight and 16 bits four.
    const int most = is32 ? 8 : 4;
    switch (type) {
    case 0:
        return UIntRangeTest(t, is32);
    case 1:
        return IntRangeTest(t, is32);
    case 2:
        return !t.isEmpty() && IsHexTxt(t) && t.size() <= most;
    case 3:
        return IsDecTxt(t) && t.size() <= most;
    case 4:
        return true;
    default:
        return false;
    }
}

// Equal limits pass; a text that ReadI64 or ReadDouble cannot read fails.
bool TValStGetLogic::LimitOrderTest(const QString& maxTxt, const QString& minTxt, int type, int decDigits)
{
    const QString a = maxTxt.trimmed(), b = minTxt.trimmed();
    if (decDigits > 0 && (type == 0 || type == 1)) {
        double x = 0, y = 0;
        if (!ReadDouble(a, x) || !ReadDouble(b, y))
            return false;
        if (type == 0)
            return std::trunc(x) >= std::trunc(y);
        return x >= double(float(y));
    }
    qint64 x = 0, y = 0;
    switch (type) {
    case 0:
        if (!ReadI64(a, x) || !ReadI64(b, y))
            return false;
        return quint32(x) >= quint32(y);
    case 1:
    case 4:
        if (!ReadI64(a, x) || !ReadI64(b, y))
            return false;
        return qint32(x) >= qint32(y);
    case 2:
        return HexToInt(a) >= HexToInt(b);
    case 3:
        return BcdToInt(a) >= BcdToInt(b);
    default:
        return false;
    }
}

QString TValStGetLogic::LimitToTxt(quint32 value, int type, int is32)
{
    switch (type) {
    case 0:
    case 2:
    case 3:
    case 6:
        return ValToTxt(value, type, is32);
    case 1:
    case 7:
        // Type 7 is written like type 1, as a signed number.
        return ValToTxt(value, 1, is32);
    case 4:
        return QString::number(double(qint32(value)));
    default:
        return QString();
    }
}

quint32 TValStGetLogic::TxtToLimit(const QString& text, int type)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        t = QStringLiteral("0");
    qint64 v = 0;
    switch (type) {
    case 0:
        return ReadI64(t, v) ? quint32(v) : 0;
    case 1:
    case 4:
        return ReadI64(t, v) ? quint32(qint32(v)) : 0;
    case 2:
    case 3:
        // BCD is read as hexadecimal on purpose of its layout: "1234" becomes 0x1234, one digit in
        // each four bits.
        return HexToInt(t);
    default:
        return 0;
    }
}

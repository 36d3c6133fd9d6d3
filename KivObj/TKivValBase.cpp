/*
 * Draws the numeric display's sample and turns raw 32-bit values into text. BmpRePaint brings the
 * object bitmap to panel pixels, draws zeros into a work image the size of the frame's inner area,
 * copies that back and scales the result up again. ValToStr paints nothing: it picks the digits by
 * value type and lets Decimal set the zeros and the point.
 */
#include "KivObj/TKivValBase.h"

#include "KivObj/TMonoBmp.h"
#include "KivObj/TRefDevLine.h"
#include "devices/NumTxt.h"

#include <algorithm>

namespace {

// Longest text the panel's value buffer holds, its terminator aside.
constexpr int MaxValText = 39;

// Digits with a point before the last d of them; more digits than the layout's n + d
// leave only the last n integer digits.
QString PlainDecimal(QString s, int n, int d)
{
    // With d = 2 the digits "5" become "005" here and "0.05" at the end.
    if (d > 0 && s.size() <= d)
        s = QString(d + 1 - s.size(), QLatin1Char('0')) + s;  // a value below 1 still gets its "0."
    // With n = 3 and d = 2, "1234567" has seven digits for five places, so "345" comes back
    // without point or decimals.
    if (s.size() > n + d) {
        const QString intPart = s.left(s.size() - d);
        return intPart.right(n);
    }
    if (d > 0)
        s.insert(s.size() - d, QLatin1Char('.'));
    return s;
}

// n zeros with the integer digits over them from the right, then "." and d decimals.
QString ZeroedDecimal(QString s, int n, int d)
{
    // Only the decimals are padded here, so the integer part may be empty: "5" with n = 3 and d =
    // 2 gives "05", then "000.05".
    if (d > 0 && s.size() < d)
        s = QString(d - s.size(), QLatin1Char('0')) + s;
    const QString decimals = d > 0 ? s.right(d) : QString();
    // Cutting to n digits keeps the zero count in the next step from going negative.
    const QString intDigits = s.left(s.size() - decimals.size()).right(n);
    QString text = QString(n - intDigits.size(), QLatin1Char('0')) + intDigits;
    if (d > 0)
        text += QLatin1Char('.') + decimals;
    return text;
}

QString Decimal(const QString& digits, int n, int d, bool zeros)
{
    return zeros ? ZeroedDecimal(digits, n, d) : PlainDecimal(digits, n, d);
}

} // namespace

TKivValBase::TKivValBase(TKivObjType type)
{
    ObjBmp.SetSize(48, 16);
    SetWidth(int(48 * ObjSize));
    SetHeight(int(16 * ObjSize));
    SetObjType(type);
    BmpFollowSize = true;
    FontSet(0);
}

void TKivValBase::BmpRePaint()
{
    if (ObjBmp.Empty())
        return;
    // W and H must be read after this call, since all the layout below counts in panel pixels.
    ObjBmp.ToPanel(DotWidth, DotHeight);
    const int W = ObjBmp.Width(), H = ObjBmp.Height();
    FontSet(fontsize);
    BmpClear();

    const QString intStr(IntNum, QLatin1Char('0'));
    const QString decStr(DecNum, QLatin1Char('0'));
    const TInner a = FrameInner(W, H, 4);
    const int r = a.Reserve;
    QImage work = TMonoBmp::Make(a.Right - a.Left, a.Bottom - a.Top);
    const int AW = a.Right - a.Left;

    const int c = std::max(GetWideTextWidth(QStringLiteral("0")), int(CellWidth));
    const int t = GetWideTextHeight(QStringLiteral("0"));
    const bool zeros = ShowMode == LeadingZeros;
    int n;
    // Cells of the full layout: the digits, one for a sign and one for a point. Signed with 5
    // integer and 2 decimal digits takes 9; without leading zeros a single integer zero is drawn,
    // so 4 cells go and 5 remain.
    if (ValType == 1)
        n = DecNum > 0 ? IntNum + DecNum + 2 : IntNum + 1;
    else
        n = DecNum > 0 ? IntNum + DecNum + 1 : IntNum;
    int tw = c * n;
    if (!zeros)
        tw -= ValType == 7 ? c * (IntNum - 2) : c * (IntNum - 1);  // a float keeps one cell more
    // Centres the text by halves, and starts at the top when it is taller than the area.
    const int y = (H - r) / 2 > t / 2 ? (H - r) / 2 - t / 2 : 0;

    const int signCells = ValType == 1 ? 1 : 0;
    const QString sign = QStringLiteral("$");
    const QString zero = QStringLiteral("0");
    const QString point = QStringLiteral(".");
    auto drawLeft = [&] {
        const int s = signCells;
        if (s)
            TextOutBmp(work, 0, y, sign);
        // k counts the integer cells before the point. It stays 1 when IntNum is 0 and no digit is
        // drawn, so the point keeps its place.
        int k = 1;
        if (zeros) {
            TextOutBmp(work, c * s, y, intStr);
            k = IntNum;
        } else if (IntNum != 0) {
            TextOutBmp(work, c * s, y, zero);
        }
        if (DecNum > 0) {
            TextOutBmp(work, c * (k + s) + c / 2, y, point);
            TextOutBmp(work, c * (k + s + 1), y, decStr);
        }
    };
    // Right and centred samples start at x0; both end the same way.
    auto drawFrom = [&](int x0) {
        // s counts the cells used so far. With c = 8, a sign and three leading zeros from x0 = 10,
        // s ends at 4: the point goes to 46, half a cell in, and the decimals to 50.
        int s = signCells;
        if (s)
            TextOutBmp(work, x0, y, sign);
        if (zeros) {
            TextOutBmp(work, x0 + c * s, y, intStr);
            s += IntNum;
        } else {
            TextOutBmp(work, x0 + c * s, y, zero);
            s += 1;
        }
        if (DecNum > 0) {
            TextOutBmp(work, x0 + c * s + c / 2, y, point);
            TextOutBmp(work, x0 + c * s + c, y, decStr);
        }
    };

    if (tw < W - r) {
        switch (HPos) {
        case 0: drawLeft(); break;
        case 1: drawFrom(AW - tw); break;
        case 2: drawFrom((AW - tw) / 2); break;
        default: break;
        }
    } else if (HPos == 0) {
        drawLeft();
    } else {
        drawFrom(AW - tw);  // may start left of the area
    }

    // The frame is painted after the sample is copied in, so it lies on top; scaling to dots comes
    // last because both draw in panel pixels.
    TMonoBmp::Draw(ObjBmp.Image(), a.Left, a.Top, work);
    if (ObjFrame != 0)
        ObjFramePaint();
    ObjBmp.ToDots(W, H, DotWidth, DotHeight);
    Invalidate();
}

int TKivValBase::PrePrnObjInf(TListBmp& bmp, int x, int y)
{
    // The basic lines are added first, and the position they return is where the device line is
    // appended.
    return TRefDevLine::Append(bmp, x, PrePrnObjBasicInf(bmp, x, y), RdAddrTxt);
}

QString TKivValBase::ValToStr(quint32 value) const
{
    return ValToStr(value, ValType, ValLen, IntNum, DecNum, ShowMode == LeadingZeros);
}

QString TKivValBase::ValToStr(quint32 value, int valType, int valLen, int intNum, int decNum, bool leadingZeros)
{
    // Negative counts become 0, because right() with a negative count would return the whole
    // string.
    const int n = std::max(intNum, 0), d = std::max(decNum, 0);
    QString text;
    switch (valType) {
    case 0:
        text = Decimal(QString::number(value), n, d, leadingZeros);
        break;
    case 1: {
        // A 16-bit value is sign-extended from its low word, so 0xFFFE reads as -2. The 64-bit
        // type lets -2147483648 be negated without overflow.
        const qint64 v = valLen == 0 ? qint64(qint16(value)) : qint64(qint32(value));
        // The sign stands in front; the digits are those of the magnitude.
        text = (v > 0 ? QStringLiteral("+") : QStringLiteral("-"))
               + Decimal(QString::number(v < 0 ? -v : v), n, d, leadingZeros);
        break;
    }
    case 2: case 3: case 4: {
        // With n = 4, 0x1A gives "001A", and "001AH" for type 2; with n = 2, 0x1234 keeps "34".
        QString hex = QString::number(value, 16).toUpper();
        if (hex.size() < n)
            hex = QString(n - hex.size(), QLatin1Char('0')) + hex;
        text = hex.right(n);
        if (valType == 2)
            text += QLatin1Char('H');
        break;
    }
    case 5: {
        // Binary ignores the digit counts: the value 5 gives "101B", or 16 or 32 digits before the
        // B with leading zeros.
        const int bits = valLen == 0 ? 16 : 32;
        const quint32 v = bits == 16 ? (value & 0xFFFF) : value;
        text = leadingZeros ? QString::number(v, 2).rightJustified(bits, QLatin1Char('0')) : QString::number(v, 2);
        text += QLatin1Char('B');
        break;
    }
    case 7: {
        const qint64 v = qint32(value);
        const QString s = QString::number(v < 0 ? -v : v);
        // At most four digits are kept, cut and not rounded: 12345 gives "+1.234e+ 4", the
        // exponent being the digit count less one.
        const int L = int(s.size()), k = std::min(L, 4);
        text = ((value & 0x80000000u) ? QStringLiteral("-") : QStringLiteral("+")) + s.left(1) + QLatin1Char('.')
               + s.mid(1, k - 1) + QStringLiteral("e+") + QString::number(L - 1).rightJustified(2, QLatin1Char(' '));
        break;
    }
    default:
        break;
    }
    // Even 32 binary digits with their B take only 33 characters, so the cut matters just for very
    // wide zero-filled layouts.
    return text.left(MaxValText);
}

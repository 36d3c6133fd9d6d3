/*
 * Draws a round dial with ticks, value labels and a needle into a monochrome picture, and turns
 * values into label texts and back. BmpRePaint draws the bare dial; MeterPoint calls it first,
 * which wipes the previous needle, and then adds one for the new value. Both take their angles
 * from Sweep and Start. Both also bring the bitmap to panel pixels before drawing and back to
 * screen dots afterwards, so drawing code belongs between those two calls.
 */
#include "KivObj/TCirMeter.h"

#include "KivObj/MeterGeom.h"
#include "KivObj/TMonoCanvas.h"
#include "KivObj/TPixelText.h"
#include "KivObj/TRefDevLine.h"
#include "devices/NumTxt.h"

#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
// Angles that should fall on the top or bottom may miss them by rounding.
constexpr double AngleEps = 1e-9;
// The parsers' text buffer holds 19 characters and its terminator.
constexpr int MaxParsedText = 19;

using MeterGeom::AtAngle;
using MeterGeom::Trunc;

} // namespace

TCirMeter::TCirMeter()
{
    ObjBmp.SetSize(50, 50);
    SetWidth(int(50 * ObjSize));
    SetHeight(int(50 * ObjSize));
    PaintMode = true;
    BmpFollowSize = false;
    KeepSquare = 1;
    SetObjType(9);
    FontSet(0);
}

double TCirMeter::Sweep() const
{
    return MeterStyle == 1 ? 2 * Pi : 5 * Pi / 3;
}

// With angle 0 at the left and pi/2 at the top, -pi/2 is the bottom, where the full dial starts
// and ends. The other dial runs from -60 to 240 degrees, lower left to lower right, which leaves a
// gap of 60 degrees at the bottom.
double TCirMeter::Start() const
{
    return MeterStyle == 1 ? -Pi / 2 : -Pi / 3;
}

void TCirMeter::BmpRePaint()
{
    if (ObjBmp.Empty())
        return;
    ObjBmp.ToPanel(DotWidth, DotHeight);
    const int W = ObjBmp.Width(), H = ObjBmp.Height();
    BmpClear();
    FontSet(fontsize);
    const int fh = std::abs(TPixelText::LineHeight(ObjFont));
    QImage& img = ObjBmp.Image();
    TMonoCanvas c(img);
    c.BrushClear = true;

    Radius = H / 2;
    const int cx = W / 2, cy = H / 2;
    c.Ellipse(0, 0, W, H);

    // The steps below divide by MainScale - 1, so one tick would divide by zero. With 3 major and
    // 2 minor ticks over 0 to 100 on the 300-degree dial, major ticks lie 150 degrees apart, minor
    // ones 50, and the labels read 0, 50 and 100.
    if (MainScale >= 2) {
        const bool full = MeterStyle == 1;
        const int last = MainScale - 1;
        const double step = Sweep() / last;
        const double substep = step / (SubScale + 1);
        const double valStep = (double(MaxVal) - double(MinVal)) / last;
        for (int i = 0; i <= last; ++i) {
            const double a = Start() + i * step;
            c.PenWidth = 2;
            const QPoint outer = AtAngle(cx, cy, Radius, a), inner = AtAngle(cx, cy, Radius - 8, a);
            c.MoveTo(outer.x(), outer.y());
            c.LineTo(inner.x(), inner.y());
            c.PenWidth = 1;

            // The last label takes MaxVal itself, so rounding cannot miss it. The others pass
            // through qint64 because converting a negative double straight to an unsigned type is
            // undefined; -50 becomes 4294967246, the same 32 bits as the signed value.
            const quint32 v = i == last ? MaxVal : quint32(qint64(MinVal + i * valStep));
            const QString text = ValTypeToIntDecString(v, ValType & 0x0F, 0, IntNum, DecNum);
            const int tw = TPixelText::Width(ObjFont, text);
            int x = inner.x(), y = inner.y();
            // A label starts at the inner end of its tick and is shifted to stay inside the dial:
            // centred below the top tick, centred above the bottom one, to the right of ticks on
            // the left half and pulled back left on the right half.
            if (full) {
                if (std::abs(a - Pi / 2) < AngleEps) {
                    x -= tw / 2;
                } else if (std::abs(a + Pi / 2) < AngleEps) {
                    x -= tw / 2;
                    y -= fh;
                } else if (a > -Pi / 2 && a < Pi / 2) {
                    y -= fh / 2;
                } else if (a > Pi / 2 && a < 3 * Pi / 2) {
                    x -= std::abs(Trunc(std::cos(a) * tw));
                    y -= fh / 2;
                }
            } else {
                if (a >= Pi / 2 - 0.05 && a < Pi / 2 + 0.05) {
                    x -= tw / 2;
                } else if (a > Pi / 2 && a <= 3 * Pi / 2 && a >= Pi - 0.05 && a <= Pi + 0.05) {
                    x = Radius;
                    y -= a > Pi ? fh : fh / 2;
                } else if (a > Pi / 2 && a <= 3 * Pi / 2) {
                    x -= tw;
                    y -= a > Pi ? fh : fh / 2;
                } else if (a >= -Pi / 3 && a < Pi / 2) {
                    y -= fh / 2;
                }
            }
            // The 360-degree dial's last tick is its first; it gets no second label.
            if (!(full && i == last))
                TPixelText::Draw(img, ObjFont, x, y, text);

            if (i < last)
                for (int j = 1; j <= SubScale; ++j) {
                    const double sa = a + j * substep;
                    const QPoint o = AtAngle(cx, cy, Radius, sa), in = AtAngle(cx, cy, Radius - 6, sa);
                    c.MoveTo(o.x(), o.y());
                    c.LineTo(in.x(), in.y());
                }
        }
    }
    ObjBmp.ToDots(W, H, DotWidth, DotHeight);
    Invalidate();
}

// The value is kept even when the bitmap is empty, so a later PaintData can still show it. On the
// 300-degree dial from 0 to 100, the value 50 gives 50 * 300 / 100 - 60 = 90 degrees, a needle
// straight up.
void TCirMeter::MeterPoint(quint32 value)
{
    BmpRePaint();
    CurVal = value;
    if (ObjBmp.Empty())
        return;
    ObjBmp.ToPanel(DotWidth, DotHeight);
    const int W = ObjBmp.Width(), H = ObjBmp.Height();
    const int cx = W / 2, cy = H / 2, r = W / 2;

    // Limited to the range, the 32-bit values compared as unsigned.
    quint32 v = CurVal;
    if (v < quint32(MinVal))
        v = quint32(MinVal);
    else if (v > MaxVal)
        v = MaxVal;
    const quint32 range = MaxVal - quint32(MinVal);
    // Equal limits give no angle: the needle rests at the start of the scale.
    const double a = range == 0 ? Start() : double(v - quint32(MinVal)) * Sweep() / double(range) + Start();
    TMonoCanvas c(ObjBmp.Image());
    const QPoint tip = AtAngle(cx, cy, r, a);
    c.MoveTo(tip.x(), tip.y());
    c.LineTo(cx, cy);

    ObjBmp.ToDots(W, H, DotWidth, DotHeight);
    Invalidate();
}

void TCirMeter::Paint(QPainter& p)
{
    if (!ObjBmp.Empty())
        DrawShown(p, QRect(0, 0, Width, Height));
    if (Selected)
        SelRect(p);
}

TKivObj::TPaintReach TCirMeter::PaintReach() const
{
    const QRect control(0, 0, Width, Height);
    // The picture is opaque and fills the control; without one nothing is covered.
    return ReachOf(ObjBmp.Empty() ? QRect() : control, control);
}

void TCirMeter::PaintData(int w, int h, QByteArray& data)
{
    MeterPoint(CurVal);
    PaintPicture(w, h, data);
}

int TCirMeter::PrePrnObjInf(TListBmp& bmp, int x, int y)
{
    return TRefDevLine::Append(bmp, x, PrePrnObjBasicInf(bmp, x, y), RdAddrTxt);
}

QString TCirMeter::ValTypeToIntDecString(quint32 value, int valType, int is32, int intNum, int decNum)
{
    QString s;
    switch (valType) {
    case 0: case 3: s = QString::number(value); break;
    case 1: s = ValToTxt(value, 1, is32); break;
    case 2: s = ValToTxt(value, 2, 1); break;
    default: break;
    }
    // Places the point by counting digits from the right. With decNum 2, 1234 becomes 12.34; 5
    // with intNum 3 becomes 0.05, padded with zeros. Only with intNum 0 can a text of exactly
    // decNum digits get the bare point, so 45 becomes .45.
    if (decNum > 0) {
        if (s.size() > decNum)
            s.insert(s.size() - decNum, QLatin1Char('.'));
        else if (s.size() < intNum + decNum)
            s = QStringLiteral("0.") + QString(decNum - s.size(), QLatin1Char('0')) + s;
        else
            s.prepend(QLatin1Char('.'));
    }
    return s;
}

QString TCirMeter::ValTypeToString(quint32 value, int valType, int is32)
{
    switch (valType) {
    case 0: case 3: return QString::number(value);
    case 1: return ValToTxt(value, 1, is32);
    case 2: return ValToTxt(value, 2, is32);
    default: return {};
    }
}

quint32 TCirMeter::StrToValType(const QString& text, int valType)
{
    const QString t = text.left(MaxParsedText);
    switch (valType) {
    case 0: case 1: return TxtToVal(t, valType);
    case 2: case 3: return HexToInt(t);
    default: return 0;
    }
}

// Undoes the point by dropping it, so its place does not count: 12.34 and 123.4 both give 1234. It
// goes before StrToValType cuts the text, so the point does not use up one of the characters that
// count.
quint32 TCirMeter::StrToIntDecValType(const QString& text, int valType, int, int)
{
    QString t = text;
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        t.remove(dot, 1);
    return StrToValType(t, valType);
}

quint32 TCirMeter::atoh(const char* s)
{
    return s ? HexToInt(QString::fromLatin1(s)) : 0;
}

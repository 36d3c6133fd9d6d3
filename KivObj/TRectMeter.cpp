/*
 * Draws the meter in two layers: the face with its arc, ticks and numbers goes into the bitmap,
 * the needle straight onto the control's canvas. BmpRePaint leaves the radius and pivot in bitmap
 * pixels and MeterPoint scales them to the control, so the face has to be built before a needle
 * can be placed. Paint puts down the face and then the needle. Later MeterPoint calls move it on
 * from NeedleVal, which together with NeedleShown records what the canvas holds.
 */
#include "KivObj/TRectMeter.h"

#include "KivObj/MeterGeom.h"
#include "KivObj/TMonoCanvas.h"
#include "KivObj/TPixelText.h"
#include "KivObj/TRefDevLine.h"

#include <QPainter>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr double MeterPi = std::numbers::pi;

using MeterGeom::AtAngle;
using MeterGeom::Trunc;

} // namespace

TRectMeter::TRectMeter()
{
    ObjBmp.SetSize(70, 35);
    BmpFollowSize = true;
    SetObjType(10);
    FontSet(0);
}

void TRectMeter::BmpRePaint()
{
    if (ObjBmp.Empty())
        return;
    ObjBmp.ToPanel(DotWidth, DotHeight);
    const int W = ObjBmp.Width(), H = ObjBmp.Height();
    FontSet(fontsize);
    const int fh = std::abs(TPixelText::LineHeight(ObjFont));
    QImage& img = ObjBmp.Image();
    TMonoCanvas c(img);

    // The button-face brush is light: it packs as white.
    c.BrushBlack = false;
    c.Rectangle(0, 0, W, H);

    // The arc's square box starts inside the face and may run out below it: 70 by 35 gives Y1 =
    // 23, Y2 = 85, radius 31 and the pivot at (35, 54).
    const int X1 = 4, Y1 = ((H - 6) / 2 * 6) / 4 + 2, X2 = W - 4, Y2 = Y1 + X2 - X1;
    Radius = (Y2 - Y1) / 2;
    const int q = Radius / 2;
    // The end points lie on the diagonals through the centre: with radius 31, q is 15, so they sit
    // 16 to either side of the pivot and 16 above it.
    c.Arc(X1, Y1, X2, Y2, X2 - q, Y1 + q, X1 + q, Y1 + q);

    PivotX = W / 2;
    PivotY = (Y1 + Y2) / 2;
    // Fewer than two marks would make the divisor last zero or negative.
    if (MainScale >= 2) {
        const int last = MainScale - 1;
        MainStep = (MeterPi / 2) / last;
        SubStep = MainStep / (SubScale + 1);
        const qint64 valStep = (qint64(MaxVal) - MinVal) / last;
        for (int i = 0; i <= last; ++i) {
            const double a = i * MainStep + MeterPi / 4;
            c.PenWidth = 2;
            const QPoint in = AtAngle(PivotX, PivotY, Radius, a), out = AtAngle(PivotX, PivotY, Radius + 10, a);
            c.MoveTo(in.x(), in.y());
            c.LineTo(out.x(), out.y());
            c.PenWidth = 1;

            // The last mark shows MaxVal itself because valStep is cut to a whole number: 0 to 100
            // with four marks reads 0, 33, 66, 100.
            const QString text = QString::number(i == last ? qint64(MaxVal) : i * valStep + MinVal);
            const int tw = TPixelText::Width(ObjFont, text);
            const int lx = a > MeterPi / 2 ? Trunc(out.x() + std::cos(a) * tw * 0.5) : Trunc(out.x() - std::cos(a) * tw);
            const int ly = out.y() - fh;
            if (i == last)
                TPixelText::Draw(img, ObjFont, W - tw - 2, out.y() - fh, text);
            else if (i == last / 2)
                TPixelText::Draw(img, ObjFont, lx - tw / 2, ly, text);
            else
                TPixelText::Draw(img, ObjFont, lx, ly, text);

            if (i < last)
                for (int j = 1; j <= SubScale; ++j) {
                    const double sa = a + j * SubStep;
                    const QPoint si = AtAngle(PivotX, PivotY, Radius, sa), so = AtAngle(PivotX, PivotY, Radius + 6, sa);
                    c.MoveTo(si.x(), si.y());
                    c.LineTo(so.x(), so.y());
                }
        }
    } else {
        MainStep = SubStep = 0;
    }
    ObjBmp.ToDots(W, H, DotWidth, DotHeight);
    Invalidate();
}

void TRectMeter::Needle(QPainter& canvas, qint64 u, int px, int py, int r) const
{
    // Widened before subtracting, since two qint32 limits can lie further apart than a qint32
    // holds.
    const qint64 range = qint64(MaxVal) - MinVal;
    // Equal limits give no angle: the needle rests at the start of the scale.
    const double a = range == 0 ? MeterPi / 4 : double(u - MinVal) * MeterPi * 0.5 / double(range) + MeterPi / 4;
    const QPoint tip = AtAngle(px, py, r, a);
    canvas.drawLine(tip, QPoint(px, py));
}

void TRectMeter::MeterPoint(QPainter& canvas, qint32 v)
{
    const int bw = ObjBmp.Width(), bh = ObjBmp.Height();
    if (bw <= 0 || bh <= 0)
        return;
    const int px = PivotX * Width / bw, py = PivotY * Height / bh, r = Radius * Width / bw;
    if (v < MinVal || v > MaxVal) {
        // The limits may be crossed, and std::clamp needs its bounds in order.
        NeedleVal = std::clamp(NeedleVal, std::min(MinVal, MaxVal), std::max(MinVal, MaxVal));
        return;
    }
    canvas.save();
    // Unsmoothed, a line drawn again covers the same whole pixels and so cancels itself.
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setClipRect(QRect(0, 0, Width, Height), Qt::IntersectClip);  // the control's own canvas
    canvas.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    canvas.setPen(QPen(Qt::red, 2));
    if (!NeedleShown) {
        Needle(canvas, v, px, py, r);
    } else {
        // One unit at a time; a long way goes in bigger strides so it never stalls the page.
        const qint64 from = NeedleVal, to = v;
        const qint64 dist = std::llabs(to - from);
        // Rounded up to keep within MaxNeedleSteps: a distance of 250 gives strides of 3 and 84
        // steps.
        const qint64 stride = std::max<qint64>(1, (dist + MaxNeedleSteps - 1) / MaxNeedleSteps);
        qint64 cur = from;
        // Runs at least once: at an unchanged value the two equal lines cancel and the needle
        // stays.
        do {
            const qint64 next = to > cur ? std::min(cur + stride, to) : std::max(cur - stride, to);
            Needle(canvas, cur, px, py, r);
            Needle(canvas, next, px, py, r);
            cur = next;
            // This blocks the calling thread: 100 steps of 20 ms take two seconds.
            if (StepDelay > 0)
                QThread::msleep(ulong(StepDelay));
        } while (cur != to);
    }
    canvas.restore();
    NeedleVal = v;
    NeedleShown = 1;
}

void TRectMeter::Paint(QPainter& p)
{
    if (!ObjBmp.Empty())
        DrawShown(p, QRect(0, 0, Width, Height));
    // A repaint starts without a needle, so MeterPoint must draw one line and erase none.
    NeedleShown = 0;
    MeterPoint(p, NeedleVal);
    if (Selected)
        SelRect(p);
}

TKivObj::TPaintReach TRectMeter::PaintReach() const
{
    // Its paint keeps where the needle was drawn: it is never passed over.
    const QRect control(0, 0, Width, Height);
    return ReachOf(ObjBmp.Empty() ? QRect() : control, control, false);
}

int TRectMeter::PrePrnObjInf(TListBmp& bmp, int x, int y)
{
    return TRefDevLine::Append(bmp, x, PrePrnObjBasicInf(bmp, x, y), RdAddrTxt);
}

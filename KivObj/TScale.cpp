/*
 * Draws a ruler: a baseline on one side, evenly spaced main ticks with number labels, and shorter
 * sub ticks between them. BmpRePaint switches the bitmap to panel pixels, clears it, draws the
 * side that the low nibble of ScaleDir names, and switches back to dots. The label text comes from
 * TickLabel, which handles the counting direction, so the drawing code places tick i the same way
 * whether the scale counts up or down.
 */
#include "KivObj/TScale.h"

#include "KivObj/TMonoCanvas.h"
#include "KivObj/TPixelText.h"

#include <cstdlib>

TScale::TScale(TUnpainted)
{
    ObjBmp.SetSize(30, 10);
    SetObjType(7);
    PaintMode = false;
    BmpFollowSize = true;
    FontSet(0);
}

TScale::TScale() : TScale(TUnpainted{})
{
    // Every new scale starts with the same picture in the same font: drawn once, then shared.
    thread_local QFont madeFont;
    thread_local TKivBitmap made;
    // The picture is reused while the object font still equals the one it was drawn in; otherwise
    // it is drawn again and replaces the kept one. Each thread keeps its own copy, so no lock is
    // needed.
    if (!made.Empty() && ObjFont == madeFont) {
        ObjBmp = made;
        return;
    }
    BmpRePaint();
    made = ObjBmp;
    madeFont = ObjFont;
}

QString TScale::TickLabel(int i) const
{
    const bool down = ScaleDir > 15;
    if (MainTicks < 2)
        return QString::number(down ? ScaleMax : ScaleMin);
    // The last label is the exact end value, because the whole-number step may fall short of it: 0
    // to 10 with 5 ticks has step 2 and reads 0, 2, 4, 6, 10.
    if (i >= MainTicks - 1)
        return QString::number(down ? ScaleMin : ScaleMax);
    // 64-bit, so the whole 32-bit range neither overflows nor wraps.
    const qint64 step = (qint64(ScaleMax) - ScaleMin) / (MainTicks - 1);
    // For 0 to 100 with 5 ticks the step is 25, so tick 1 reads 25 counting up and 75 counting
    // down.
    return QString::number(down ? ScaleMax - i * step : ScaleMin + i * step);
}

void TScale::BmpRePaint()
{
    if (ObjBmp.Empty())
        return;
    ObjBmp.ToPanel(DotWidth, DotHeight);
    const int W = ObjBmp.Width(), H = ObjBmp.Height();
    BmpClear();
    FontSet(fontsize);
    if (MainTicks >= 2) {
        const int fH = ControlFontHeight, fh = std::abs(fH);
        const int th = TPixelText::LineHeight(ObjFont);
        const int last = MainTicks - 1;
        QImage& img = ObjBmp.Image();
        TMonoCanvas c(img);
        auto line = [&c](int x0, int y0, int x1, int y1) {
            c.MoveTo(x0, y0);
            c.LineTo(x1, y1);
        };
        auto label = [&](int i, int x, int y) { TPixelText::Draw(img, ObjFont, x, y, TickLabel(i)); };
        auto labelWidth = [&](int i) { return TPixelText::Width(ObjFont, TickLabel(i)); };
        // Along a horizontal scale: the first label at the left edge, the last flush right.
        auto labelX = [&](int i, double tickX) {
            const int tw = labelWidth(i);
            if (i == 0)
                return 0;
            if (i == last)
                return W - tw;
            return int(tickX - tw / 2);
        };

        switch (ScaleDir & 0x0F) {
        case 0: {
            line(1, H - 1, W - 1, H - 1);
            // A fractional spacing puts the last tick at W - 1: with W 100 and 5 ticks, p is 24.5
            // and the ticks start at 1 and end at 99.
            const float p = float(W - 2) / float(last);
            // Two sub ticks cut the gap into three parts; with p 24.5 the first two fall at x 9
            // and 17.
            const float q = p / float(SubTicks + 1);
            for (int i = 0; i <= last; ++i) {
                const float x = float(i) * p + 1;
                line(int(x), H / 2, int(x), H - fH);
                if (i < last)
                    for (int j = 1; j <= SubTicks; ++j) {
                        const int sx = int(float(i) * p + 1 + float(j) * q);
                        line(sx, H * 3 / 4, sx, H);
                    }
                label(i, labelX(i, x), 0);
            }
            break;
        }
        case 1: {
            line(1, 1, W - 1, 1);
            // The spacing here is a whole number, so the remainder is left at the right end: with
            // W 100 and 5 ticks, p is 24 and the last tick stands at 97.
            const int p = (W - 2) / last;
            const double q = double(p) / (SubTicks + 1);
            for (int i = 0; i <= last; ++i) {
                const int x = i * p + 1;
                line(x, 1, x, H / 2);
                if (i < last)
                    for (int j = 1; j <= SubTicks; ++j) {
                        const int sx = int(i * p + 1 + j * q);
                        line(sx, 1, sx, H / 4);
                    }
                label(i, labelX(i, x), H - fh);
            }
            break;
        }
        case 2:
        case 3: {
            const bool left = (ScaleDir & 0x0F) == 2;
            const int bx = left ? W - 1 : 1;
            line(bx, fh / 2, bx, H - fh / 2);
            // Half a font height stays free at each end for the labels: with H 112 and 5 ticks, p
            // is 25 and the ticks lie at y 6, 31, 56, 81 and 106.
            const int p = (H - fh) / last;
            const double q = double(p) / (SubTicks + 1);
            for (int i = 0; i <= last; ++i) {
                const int y = i * p + fh / 2;
                line(bx, y, W / 2, y);
                if (i < last)
                    for (int j = 1; j <= SubTicks; ++j) {
                        const int sy = int(i * p + fh / 2 + j * q);
                        line(bx, sy, left ? W * 3 / 4 : W / 4, sy);
                    }
                if (left)
                    label(i, W / 2 - labelWidth(i), y - th / 2);
                else
                    label(i, W / 2, i * p);
            }
            break;
        }
        default:
            break;
        }
    }
    ObjBmp.ToDots(W, H, DotWidth, DotHeight);
}

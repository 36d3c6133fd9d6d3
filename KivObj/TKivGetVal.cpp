/*
 * Draws the older input's "#" sample on a work bitmap the size of the frame's inside, then copies
 * it into the object bitmap and adds the frame. Unlike a single text run, the sign, integer
 * digits, point and decimals are placed separately on a grid of equal cells.
 */
#include "KivObj/TKivGetVal.h"

#include "KivObj/TKivValBase.h"
#include "KivObj/TMonoBmp.h"
#include "KivObj/TRefDevLine.h"

#include <algorithm>

TKivGetVal::TKivGetVal() : TKivGetValBase(20) {}

void TKivGetVal::SetSurface(quint8 v)
{
    Surface = v;
    // With PaintMode off, Paint stretches the bitmap over the whole control.
    PaintMode = false;
    BmpRePaint();
}

void TKivGetVal::BmpRePaint()
{
    if (ObjBmp.Empty())
        return;
    ObjBmp.ToPanel(DotWidth, DotHeight);
    const int W = ObjBmp.Width(), H = ObjBmp.Height();
    FontSet(fontsize);
    BmpClear();

    const TInner a = FrameInner(W, H, 4);
    // Reserve is what the frame takes from both sides together: 6 for frame 2, so a width of 48
    // leaves 42.
    const int r = a.Reserve;
    QImage work = TMonoBmp::Make(a.Right - a.Left, a.Bottom - a.Top);
    const int AW = a.Right - a.Left;
    const int t = GetWideTextHeight(QStringLiteral("0"));
    const int c = std::max(GetWideTextWidth(QStringLiteral("0")), int(CellWidth));
    const QString intStr(IntNum, QLatin1Char('#'));
    const QString decStr(DecNum, QLatin1Char('#'));

    // The fifth entry takes a sign cell without drawing a sign.
    int n;
    if (ValType == 1 || ValType == 4)
        n = DecNum > 0 ? IntNum + DecNum + 2 : IntNum + 1;
    else
        n = DecNum > 0 ? IntNum + DecNum + 1 : IntNum;
    const int tw = c * n;

    int y = 0;
    // y counts inside work, which is itself placed at a.Top. Text too high for the room stays at
    // 0.
    if ((H - r) / 2 > t / 2) {
        if (VPos == 2)
            y = (H - r) / 2 - t / 2;
        else if (VPos == 0)
            y = r;
        else
            y = H - r - t;
    }

    const int signCells = ValType == 1 ? 1 : 0;
    const QString sign = QStringLiteral("$");
    const QString point = QStringLiteral(".");
    auto drawLeft = [&] {
        const int s = signCells;
        if (s)
            TextOutBmp(work, 0, y, sign);
        TextOutBmp(work, c * s, y, intStr);
        if (DecNum > 0) {
            // The point sits half a cell into its own cell. With c 8, one sign cell and 5 integer
            // digits, it goes to 52 and the decimals to 56.
            TextOutBmp(work, c * (IntNum + s) + c / 2, y, point);
            TextOutBmp(work, c * (IntNum + s + 1), y, decStr);
        }
    };
    auto drawFrom = [&](int x0) {
        int s = signCells;
        if (s)
            TextOutBmp(work, x0, y, sign);
        TextOutBmp(work, x0 + c * s, y, intStr);
        s += IntNum;
        if (DecNum > 0) {
            TextOutBmp(work, x0 + c * s + c / 2, y, point);
            TextOutBmp(work, x0 + c * s + c, y, decStr);
        }
    };

    // The strict test keeps the start from going negative: with frame 2 and W 48, AW is 41 and tw
    // is at most 41.
    if (tw < W - r) {
        switch (HPos) {
        case 0: drawLeft(); break;
        case 1: drawFrom(AW - tw); break;
        case 2: drawFrom((AW - tw) / 2); break;
        default: break;
        }
    } else {
        drawLeft();  // too wide: from the left whatever the alignment
    }

    TMonoBmp::Draw(ObjBmp.Image(), a.Left, a.Top, work);
    if (ObjFrame != 0)
        ObjFramePaint();
    // The frame must be drawn before this, while the bitmap is still in panel pixels.
    ObjBmp.ToDots(W, H, DotWidth, DotHeight);
    RecordSelRgn();
    Invalidate();
}

int TKivGetVal::PrePrnObjInf(TListBmp& bmp, int x, int y)
{
    return TRefDevLine::Append(bmp, x, PrePrnObjBasicInf(bmp, x, y), WrAddrTxt);
}

QString TKivGetVal::ValToStr(quint32 value) const
{
    return TKivValBase::ValToStr(value, ValType, ValLen, IntNum, DecNum, false);
}

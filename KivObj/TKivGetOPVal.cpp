/*
 * Draws a sample of "#" digits into the object bitmap. BmpRePaint brings the bitmap to panel
 * pixels, sets the font, draws the sample and the frame, and goes back to dot cells. The measuring
 * methods read the current font and bitmap size, so their results fit the sample only between
 * those two conversions.
 */
#include "KivObj/TKivGetOPVal.h"

#include "KivObj/TMonoBmp.h"

#include <algorithm>

namespace {

// How much wider the panel draws a field of 2-10 digits in fonts 1-3 than the digits alone.
constexpr int WidthCorrection[9][3] = {
    {3, 3, 2},   {6, 4, 2},   {9, 6, 2},   {12, 9, 4},  {14, 10, 4},
    {18, 12, 7}, {20, 14, 7}, {26, 16, 7}, {26, 18, 9},
};

// Right-hand padding of a right-aligned field by font, for thick and other frames.
constexpr int ThickPad[4] = {3, 4, 3, 2};
constexpr int ThinPad[4] = {2, 3, 2, 1};

// The panel's value text buffer holds 36 bytes with its terminator.
constexpr int MaxSample = 35;

} // namespace

TKivGetOPVal::TKivGetOPVal() : TKivGetValBase(23)
{
    OPStructInit();
    // Cleared after the reset, so the count is 0 whatever the reset leaves.
    OpCount = 0;
}

TKivGetOPVal::TRectI TKivGetOPVal::SurfaceRect(int, bool) const
{
    const int s = 2 * GetSurfaceWidth();
    const int W = ObjBmp.Width(), H = ObjBmp.Height();
    // Right and Bottom are one short of the size: a 48 x 16 bitmap gives a field of 47 x 15.
    return {s, s, W - s - 1, H - s - 1};
}

QString TKivGetOPVal::SetValText(int, bool result) const
{
    if (!result)
        return {};
    QString text;
    if (ValType == 1 || ValType == 4 || ValType == 7)
        text += QLatin1Char('$');
    text += QString(IntNum, QLatin1Char('#'));
    if (DecNum != 0)
        text += QLatin1Char('.') + QString(DecNum, QLatin1Char('#'));
    return text.left(MaxSample);
}

int TKivGetOPVal::GetActHeight(double h) const
{
    const double t = GetWideTextHeight(QStringLiteral("0"));
    // Only top and bottom placement keep clear of a thick frame; the middle is taken over the full
    // height.
    const double m = (VPos == 0 || VPos == 1) && (ObjFrame == 2 || ObjFrame == 3) ? 2 : 0;
    double y = 0;
    // Text as high as the room or higher starts at 0. With h 40, t 16 and no margin, the middle is
    // 20 - 8 = 12.
    if ((h - m) / 2 > t / 2) {
        if (VPos == 2)
            y = (h - m) / 2 - t / 2;
        else if (VPos == 0)
            y = m;
        else
            y = h - m - t;
    }
    return int(y);
}

int TKivGetOPVal::IntNumToWidth(double width) const
{
    double extra = 0;
    // The table covers 2-10 integer digits in fonts 1-3 only; this test keeps the index inside it.
    // Five digits in font 1 add 12.
    if (IntNum >= 2 && IntNum <= 10 && fontsize >= 1 && fontsize <= 3)
        extra = WidthCorrection[IntNum - 2][fontsize - 1];
    return int(width + extra);
}

int TKivGetOPVal::GetActWidth(double) const
{
    const int z = GetWideTextWidth(QStringLiteral("0"));
    int n;
    // A sign and a point take one cell each: 5.2 digits need 9 cells when signed, 8 when unsigned.
    if (ValType == 1 || ValType == 7)
        n = DecNum != 0 ? IntNum + DecNum + 2 : IntNum + 1;
    else
        n = DecNum != 0 ? IntNum + DecNum + 1 : IntNum;
    return IntNumToWidth(double(z) * n);
}

void TKivGetOPVal::DrawValue(QImage& bmp, int y, int width, const QString& text) const
{
    const int W = ObjBmp.Width();
    const int AW = bmp.width();
    int x = 0;
    // A sample as wide as the bitmap or wider starts at 0, whatever the alignment.
    if (W > width) {
        const bool thick = ObjFrame == 2 || ObjFrame == 3;
        const bool thin = ObjFrame == 0 || ObjFrame == 1 || ObjFrame == 4 || ObjFrame == 5;
        switch (HPos) {
        case 0:
            x = thick ? 2 : (ObjFrame == 1 || ObjFrame == 4 || ObjFrame == 5) ? 1 : 0;
            break;
        case 1: {
            int p = 0;
            if (fontsize >= 0 && fontsize <= 3)
                p = thick ? ThickPad[fontsize] : thin ? ThinPad[fontsize] : 0;
            x = AW - width - p;
            break;
        }
        case 2:
            x = (AW - width) / 2;
            break;
        default:
            return;
        }
    }
    // The corrected width moves only the start; TextOutBmp still sets the characters CellWidth
    // apart.
    TextOutBmp(bmp, float(x), float(y), text);
}

void TKivGetOPVal::DisplayResult(QImage& work, const TRectI& rect)
{
    work = TMonoBmp::Make(rect.Right - rect.Left, rect.Bottom - rect.Top);
    const int H = ObjBmp.Height();
    DrawValue(work, GetActHeight(H), GetActWidth(), SetValText(0, true));
    TMonoBmp::Draw(ObjBmp.Image(), 0, 0, work);
}

void TKivGetOPVal::BmpRePaint()
{
    QImage work;
    if (ObjBmp.Empty())
        return;
    ObjBmp.ToPanel(DotWidth, DotHeight);
    const int W = ObjBmp.Width(), H = ObjBmp.Height();
    // The font comes before any measuring, since it sets the cell width and the face the text
    // sizes depend on.
    FontSet(fontsize);
    BmpClear();
    DisplayResult(work, SurfaceRect(0, true));  // the value alone: the only layout there is
    if (ObjFrame != 0)
        ObjFramePaint();
    ObjBmp.ToDots(W, H, DotWidth, DotHeight);
    RecordSelRgn();
    Invalidate();
}

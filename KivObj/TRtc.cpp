/*
 * Paints the clock's placeholder: format and font size choose a stock picture by name, which is
 * then placed in the frame. The default constructor delegates to the unpainted one, which sets the
 * fields and a bitmap of the picture's size, and then loads the picture itself. BmpRePaint
 * rebuilds the names before it fetches the picture, so a change to TimeMode or fontsize shows
 * after the next repaint.
 */
#include "KivObj/TRtc.h"

#include "KivObj/TKivRes.h"
#include "KivObj/TListBmp.h"
#include "KivObj/TMonoBmp.h"

#include <algorithm>
#include <cstdlib>

TRtc::TRtc() : TRtc(TUnpainted{})
{
    ObjBmp = TKivBitmap(TKivRes::Bitmap(ResName));
}

TRtc::TRtc(TUnpainted)
{
    RdNameFlag = 1;
    ObjBmp.SetSize(20, 10);
    SetWidth(int(20 * ObjSize));
    SetHeight(int(10 * ObjSize));
    RdStation = 1;
    BmpFollowSize = true;
    SetObjType(16);
    HPos = 0;
    VPos = 2;
    TimeMode = 0;
    RdAddr = 4096;
    RdMemFlag = 0;
    FontSet(0);
    CellSuffix = QStringLiteral("_805");
    FmtName = QStringLiteral("HHMMSS");
    ResName = QStringLiteral("HHMMSS_805");
    const QSize size = TKivRes::Bitmap(ResName).size();
    ObjBmp = TKivBitmap(size.width(), size.height());
}

void TRtc::NamePicture()
{
    switch (fontsize) {
    case 0: CellSuffix = QStringLiteral("_805"); break;
    case 1: CellSuffix = QStringLiteral("_808"); break;
    case 2: CellSuffix = QStringLiteral("_1208"); break;
    default: CellSuffix = QStringLiteral("_1608"); break;
    }
    // The high nibble is masked off, so 0x11 gives SUN just as 0x01 does; with fontsize 1 the full
    // name becomes SUN_808.
    switch (TimeMode & 0x0F) {
    case 0: FmtName = QStringLiteral("HHMMSS"); break;
    case 1: FmtName = QStringLiteral("SUN"); break;
    default: FmtName = QStringLiteral("YYYYMMSS"); break;
    }
    ResName = FmtName + CellSuffix;
}

void TRtc::BmpRePaint()
{
    if (ObjBmp.Empty())
        return;
    ObjBmp.ToPanel(DotWidth, DotHeight);
    const int w = ObjBmp.Width(), h = ObjBmp.Height();
    FontSet(fontsize);
    NamePicture();
    BmpClear();

    const TInner r = FrameInner(w, h, 5);
    const int s = r.Reserve;
    const QImage pic = TKivRes::Bitmap(ResName);
    const int pw = pic.width(), ph = pic.height();
    // A picture taller than h - s gives a negative offset; the max turns it into 0, so the top
    // stays at r.Top.
    const int y = r.Top + std::max(0, (h - s) / 2 - ph / 2);
    int x = r.Left;
    if (HPos == 1)
        x = w - 1 - s / 2 - pw;
    else if (HPos == 2)
        x = w / 2 - pw / 2;
    TMonoBmp::Draw(ObjBmp.Image(), x, y, pic);
    ObjFramePaint();
    ObjBmp.ToDots(w, h, DotWidth, DotHeight);
    Invalidate();
}

int TRtc::PrePrnObjInf(TListBmp& bmp, int x, int y)
{
    const int y1 = PrePrnObjBasicInf(bmp, x, y);
    bmp.Grow(std::abs(bmp.FontHeight()));
    const QString line = QStringLiteral("Reference Device:") + RdAddrTxt;
    bmp.TextOut(x, y1, line);
    return y1 + bmp.TextHeight(line);
}

/*
 * Draws the half-full bar shown in the editor: a frame, then black over the half the bar starts
 * from. The default constructor delegates first, so the picture has its size before BmpRePaint
 * runs.
 */
#include "KivObj/TProgBar.h"

#include "KivObj/TMonoCanvas.h"
#include "KivObj/TRefDevLine.h"

TProgBar::TProgBar() : TProgBar(TUnpainted{})
{
    BmpRePaint();
}

TProgBar::TProgBar(TUnpainted)
{
    ObjBmp.SetSize(10, 20);
    SetObjType(8);
    BmpFollowSize = true;
    SetWidth(int(10 * ObjSize));
    SetHeight(int(20 * ObjSize));
    PaintMode = false;
}

void TProgBar::BmpRePaint()
{
    if (ObjBmp.Empty())
        return;
    ObjBmp.ToPanel(DotWidth, DotHeight);
    const int W = ObjBmp.Width(), H = ObjBmp.Height();
    TMonoCanvas c(ObjBmp.Image());
    c.Rectangle(0, 0, W, H);
    c.BrushBlack = true;
    // With H at 20, direction 0 fills from 10 to the bottom; a direction above 3 leaves the bare
    // frame.
    switch (ProgBarDirect) {
    case 0: c.FillRect(0, H / 2, W, H); break;
    case 1: c.FillRect(0, 0, W, H / 2); break;
    case 2: c.FillRect(W / 2, 0, W, H); break;
    case 3: c.FillRect(0, 0, W / 2, H); break;
    default: break;
    }
    ObjBmp.ToDots(W, H, DotWidth, DotHeight);
    Invalidate();
}

int TProgBar::PrePrnObjInf(TListBmp& bmp, int x, int y)
{
    return TRefDevLine::Append(bmp, x, PrePrnObjBasicInf(bmp, x, y), RdAddrTxt);
}

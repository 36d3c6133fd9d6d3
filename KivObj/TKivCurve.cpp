/*
 * Shows a blank rectangle in the button colour: BmpRePaint only clears the bitmap, and Paint fills
 * the control and lays the selection handles over it.
 */
#include "KivObj/TKivCurve.h"

#include "KivObj/TRefDevLine.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

TKivCurve::TKivCurve()
{
    ObjBmp.SetSize(30, 30);
    SetWidth(int(30 * ObjSize));
    SetHeight(int(30 * ObjSize));
    BmpFollowSize = true;
    SetObjType(14);
}

void TKivCurve::BmpRePaint()
{
    if (!ObjBmp.Empty())
        BmpClear();
}

void TKivCurve::Paint(QPainter& p)
{
    // A one-bit bitmap has no grey: the face colour goes straight onto the control.
    if (!ObjBmp.Empty())
        p.fillRect(QRect(0, 0, Width, Height), QGuiApplication::palette().color(QPalette::Button));
    if (Selected)
        SelRect(p);
}

TKivObj::TPaintReach TKivCurve::PaintReach() const
{
    const QRect control(0, 0, Width, Height);
    // A translucent button colour lets what lies beneath show through, so the control claims to
    // cover its place only at alpha 255.
    const bool opaque = !ObjBmp.Empty() && QGuiApplication::palette().color(QPalette::Button).alpha() == 255;
    return ReachOf(opaque ? control : QRect(), control);
}

int TKivCurve::PrePrnObjInf(TListBmp& bmp, int x, int y)
{
    return TRefDevLine::Append(bmp, x, PrePrnObjBasicInf(bmp, x, y), RdAddrTxt);
}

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

int TKivCurve::PrePrnObjInf(TListBmp& bmp, int x, int y)
{
    return TRefDevLine::Append(bmp, x, PrePrnObjBasicInf(bmp, x, y), RdAddrTxt);
}

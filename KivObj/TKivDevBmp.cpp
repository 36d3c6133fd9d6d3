/*
 * Keeps two picture numbers and a state, and loads the chosen stock picture into the object
 * bitmap. Either picture setter shows its picture at once, whatever CurPt holds. The last call
 * therefore decides what is seen, until BmpRePaint chooses by state again.
 */
#include "KivObj/TKivDevBmp.h"

#include "KivObj/TLampRes.h"
#include "KivObj/TRefDevLine.h"

TKivDevBmp::TKivDevBmp() : TKivDevBmp(TUnpainted{})
{
    ShowPlaceholder();  // until the first repaint
}

TKivDevBmp::TKivDevBmp(TUnpainted)
{
    ObjBmp.SetSize(16, 16);
    SetWidth(int(16 * ObjSize));
    SetHeight(int(16 * ObjSize));
    CurPt = 0;
    RdMemFlag = 0;
    PaintMode = false;
    BmpFollowSize = false;
    SetObjType(3);
    RdAddr = 2048;
    RdStation = 1;
    // With BmpFollowSize off, resizing the control leaves this bitmap's size alone.
    ObjBmp = TKivBitmap(TLampRes::Size, TLampRes::Size);  // the placeholder's size
    OnBmp = 0;
    OffBmp = 0;
    RdNameFlag = 1;
}

void TKivDevBmp::ShowPlaceholder()
{
    ObjBmp = TLampRes::Placeholder(QStringLiteral("BIT-0"));
}

void TKivDevBmp::ShowPicture(quint8 n)
{
    ObjBmp = TLampRes::PictureDots(n, DotWidth, DotHeight);
}

void TKivDevBmp::SetOnBmp(quint8 n)
{
    OnBmp = n;
    ShowPicture(n);
}

void TKivDevBmp::SetOffBmp(quint8 n)
{
    OffBmp = n;
    ShowPicture(n);
}

void TKivDevBmp::SetCurPt(qint32 v)
{
    CurPt = v;
    if (v == 1)
        SetOnBmp(OnBmp);
    else
        SetOffBmp(OffBmp);
}

void TKivDevBmp::BmpRePaint()
{
    if (CurPt != 0)
        SetOnBmp(OnBmp);
    else
        SetOffBmp(OffBmp);
}

void TKivDevBmp::PaintData(int w, int h, QByteArray& data)
{
    // Repainting first gives the page the picture for CurPt, not the one a setter showed last.
    BmpRePaint();
    PaintPicture(w, h, data);
}

int TKivDevBmp::PrePrnObjInf(TListBmp& bmp, int x, int y)
{
    return TRefDevLine::Append(bmp, x, PrePrnObjBasicInf(bmp, x, y), RdAddrTxt);
}

/*
 * Paints an object as just a dotted frame, borrowing ObjFrame for the painting and then restoring
 * it.
 */
#include "pages/TKeptObj.h"

TKeptObj::TKeptObj(TKivObjType t)
{
    SetObjType(t);
    BmpFollowSize = true;
    ObjBmp.SetSize(16, 16);
}

void TKeptObj::BmpRePaint()
{
    if (ObjBmp.Empty())
        return;
    ObjBmp.Fill(false);
    const quint8 frame = ObjFrame;
    ObjFrame = 5;  // dotted
    ObjFramePaint();
    ObjFrame = frame;
    Invalidate();
}

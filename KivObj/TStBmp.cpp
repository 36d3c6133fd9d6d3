/*
 * Loads a picture file into the object's bitmap and sizes the object to it. Repainting leaves the
 * pixels as they are, since the bitmap is the only copy kept here.
 */
#include "KivObj/TStBmp.h"
#include "platform/TUserPicture.h"

#include "KivObj/TMonoBmp.h"

#include <algorithm>

TStBmp::TStBmp()
{
    SetObjType(5);
    BmpFollowSize = false;
    ObjBmp.SetSize(16, 16);
    PaintMode = false;
}

bool TStBmp::BmpLoad(const QString& fileName, int maxWidth, int maxHeight)
{
    QImage p = TUserPicture::Read(fileName);
    if (p.isNull())
        return false;
    // Each side is capped on its own: a 200 x 50 file with limits 128 x 64 loads as 128 x 50.
    const int w = std::min(p.width(), maxWidth), h = std::min(p.height(), maxHeight);
    ObjBmp.SetSize(w * DotWidth, h * DotHeight);
    BmpModify(p);
    ObjBmp.Fill(false);
    TMonoBmp::CopyRect(ObjBmp.Image(), 0, 0, p, 0, 0, w, h);
    SetWidth(int(ObjBmp.Width() * ObjSize));
    SetHeight(int(ObjBmp.Height() * ObjSize));
    ObjBmp.StretchPanel(w, h);
    return true;
}

void TStBmp::BmpRePaint()
{
    if (ObjBmp.Empty())
        return;
    RecordSelRgn();
    Invalidate();
}

void TStBmp::BmpCopyIn(const QImage& picture, int)
{
    ObjBmp = TKivBitmap(picture);
}

#include "KivObj/TActBmp.h"
#include "platform/TUserPicture.h"

#include "KivObj/TMonoBmp.h"
#include "KivObj/TPanelImage.h"
#include "KivObj/TRefDevLine.h"
#include "KivObj/TStateSelect.h"

#include <algorithm>

TActBmp::TActBmp()
{
    BmpFollowSize = false;
    PaintMode = false;
    RdNameFlag = 1;
    RdMemFlag = 0;
    SetObjType(6);
    ObjBmp.SetSize(NewSide, NewSide);
    CurPt = 0;
    RdStation = 1;
    RdAddr = 2048;
    SetStateNum(2);
    Reverse = 0;
}

void TActBmp::SetBmpPt(qint32 state)
{
    CurPt = state;
    ObjBmp.Fill(false);
    BmpRePaint();
}

// The file names go with their states, so a state added later never shows an old name.
void TActBmp::SetStateNum(quint8 n)
{
    TotalState = n;
    // A list already of the count is left alone: it may still share its data with the
    // object it was copied from.
    if (StateVals.size() != n)
        StateVals.resize(n, 0);
    const bool shrink = n < StateBmps.size();
    if (StateBmps.size() != n)
        StateBmps.resize(n, TKivBitmap(NewSide, NewSide));
    if (StateFiles.size() != n)
        StateFiles.resize(n);
    if (shrink)
        SetBmpPt(TotalState - 1);
}

bool TActBmp::BmpLoad(const QString& fileName, int maxWidth, int maxHeight)
{
    const int s = ShownState();
    if (s < 0 || s >= StateBmps.size())
        return false;
    QImage img = TUserPicture::Read(fileName);
    if (img.isNull())
        return false;
    // A limit of 0 or below: none.
    const int w = std::min({img.width(), maxWidth > 0 ? maxWidth : img.width(), TKivBitmap::MaxSide});
    const int h = std::min({img.height(), maxHeight > 0 ? maxHeight : img.height(), TKivBitmap::MaxSide});
    if (w != img.width() || h != img.height())
        img = img.copy(0, 0, w, h);
    BmpModify(img);
    StateBmps[s] = TKivBitmap(img);
    BmpRePaint();
    return true;
}

void TActBmp::BmpCopyIn(const QImage& picture, int index)
{
    if (index >= 0 && index < StateBmps.size())
        StateBmps[index] = TKivBitmap(picture);
}

void TActBmp::CurRangeSelect(quint32 value)
{
    CurVal = value;
    SetBmpPt(TStateSelect::Picture(value, ValKind, ValType, Reverse != 0, StateVals, TotalState));
}

int TActBmp::ActBmpSizeGet(const TKivBitmap& picture)
{
    return int(TPanelImage::PackedSize(picture.Width(), picture.Height()));
}

void TActBmp::ActBmpDataGet(QByteArray& buf, const TKivBitmap& picture)
{
    TPanelImage::PackTo(buf, picture.Image());
}

void TActBmp::ActBmpDataSet(QByteArrayView data, int, TKivBitmap& picture)
{
    if (data.isNull())
        return;
    TPanelImage::Unpack(picture.Image(), data);
}

// The object follows the picture it shows: the bitmap and the control take its size.
void TActBmp::BmpRePaint()
{
    const int s = ShownState();
    if (TotalState > 0 && s >= 0 && s < StateBmps.size()) {
        const TKivBitmap& pic = StateBmps[s];
        const int w = pic.Width(), h = pic.Height();
        // Held: only the size the picture gives the object (its paint comes later).
        if (PaintHeld)
            ObjBmp = TKivBitmap(w, h);
        else
            ObjBmp.SetSize(w, h);
        if (w > 0 && h > 0) {
            if (!PaintHeld) {
                ObjBmp.Fill(false);
                TMonoBmp::Draw(ObjBmp.Image(), 0, 0, pic.Image());
            }
            ObjBmp.ToDots(w, h, DotWidth, DotHeight);
        }
    }
    FitPicture();
    RecordSelRgn();
    Invalidate();
}

void TActBmp::FitPicture()
{
    const int s = ShownState();
    if (TotalState <= 0 || s < 0 || s >= StateBmps.size() || StateBmps[s].Width() <= 0 || StateBmps[s].Height() <= 0)
        return;
    SetWidth(int(ObjBmp.Width() * ObjSize));
    SetHeight(int(ObjBmp.Height() * ObjSize));
}

int TActBmp::PrePrnObjInf(TListBmp& bmp, int x, int y)
{
    return TRefDevLine::Append(bmp, x, PrePrnObjBasicInf(bmp, x, y), RdAddrTxt);
}

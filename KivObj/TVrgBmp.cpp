/*
 * Maps a value to one of five ranges and shows that range's lamp picture. SetCurrentRange stores
 * the value, gets the range from RangeOf and hands it to SetCurPt, which repaints. BmpRePaint
 * reads CurPt and not CurVal, so changed thresholds show only after the range is chosen again.
 */
#include "KivObj/TVrgBmp.h"

#include "KivObj/TLampRes.h"
#include "KivObj/TRefDevLine.h"

TVrgBmp::TVrgBmp() : TVrgBmp(TUnpainted{})
{
    ObjBmp = TLampRes::Placeholder(QStringLiteral("VBIT-0"));
}

TVrgBmp::TVrgBmp(TUnpainted)
{
    ObjBmp.SetSize(16, 16);
    SetWidth(int(16 * ObjSize * DotWidth));
    SetHeight(int(16 * ObjSize * DotHeight));
    PaintMode = false;
    BmpFollowSize = false;
    SetObjType(4);
    ObjBmp = TKivBitmap(TLampRes::Size, TLampRes::Size);  // the placeholder's size
}

int TVrgBmp::RangeOf(quint32 v) const
{
    const bool signed16 = ValLen == 0 && ValType == 1;
    auto threshold = [&](int i) {
        return signed16 ? qint64(qint16(RangeVal[size_t(i)])) : qint64(RangeVal[size_t(i)]);
    };
    const qint64 value = v;
    int r = 4;
    for (int i = 0; i < Ranges; ++i) {
        bool match;
        // The last range has no upper threshold, so it is open-ended in both orders.
        if (RangeOrder == 0 || i == Ranges - 1)
            match = value >= threshold(i);
        else
            match = threshold(i) <= value && value < threshold(i + 1);
        if (match)
            r = i;
    }
    return r;
}

void TVrgBmp::SetCurrentRange(quint32 v)
{
    CurVal = v;
    SetCurPt(RangeOf(v));
}

void TVrgBmp::SetCurPt(qint32 n)
{
    CurPt = n;
    BmpRePaint();
}

void TVrgBmp::BmpRePaint()
{
    if (CurPt < 0 || CurPt >= Ranges) {
        ObjBmp = TLampRes::BitmapDots(QStringLiteral("VBIT-0"), DotWidth, DotHeight);
    } else {
        // With thresholds 0, 10, 20, 30, 40 the value 15 lies in range 1, which shows RangeBmp[1],
        // or RangeBmp[3] when RangeOrder is set.
        const quint8 p = RangeOrder != 0 ? RangeBmp[size_t(4 - CurPt)] : RangeBmp[size_t(CurPt)];
        ObjBmp = TLampRes::PictureDots(p, DotWidth, DotHeight);
    }
    Invalidate();
}

void TVrgBmp::PaintData(int w, int h, QByteArray& data)
{
    BmpRePaint();
    PaintPicture(w, h, data);
}

int TVrgBmp::PrePrnObjInf(TListBmp& bmp, int x, int y)
{
    return TRefDevLine::Append(bmp, x, PrePrnObjBasicInf(bmp, x, y), RdAddrTxt);
}

#include "KivObj/TMsgTxt.h"

#include "KivObj/TMonoBmp.h"
#include "KivObj/TPanelImage.h"
#include "KivObj/TPixelText.h"
#include "KivObj/TRefDevLine.h"
#include "KivObj/TStateSelect.h"

#include <algorithm>

TMsgTxt::TMsgTxt()
{
    ObjBmp.SetSize(20, 10);
    SetObjType(12);
    PaintMode = false;
    BmpFollowSize = true;
    SetStateNum(2);
    RdStation = 1;
    BlinkOn = 1;
    ScrollPos = 0;
    Reverse = 0;
}

void TMsgTxt::SetMsgPt(qint32 state)
{
    CurPt = state;
    ObjBmp.Fill(false);
    BmpRePaint();
}

void TMsgTxt::SetStateNum(quint8 n)
{
    TotalState = n;
    // A list already of the count is left alone: it may still share its data with the
    // object it was copied from.
    if (StateVals.size() != n)
        StateVals.resize(n, 0);
    const bool shrink = n < StateTxts.size();
    if (StateTxts.size() != n)
        StateTxts.resize(n);
    if (shrink)
        SetMsgPt(TotalState - 1);
}

bool TMsgTxt::SetStateTxt(int i, const QString& text)
{
    if (i < 0 || i >= StateTxts.size())
        return false;
    StateTxts[i] = TnvLine{qint32(text.size()), text, {}};
    return !TxtTooLong(i);
}

QString TMsgTxt::StateText(int i) const
{
    if (i < 0 || i >= StateTxts.size())
        return {};
    const TnvLine& l = StateTxts[i];
    return l.WideText.left(std::clamp<qsizetype>(l.Length, 0, l.WideText.size()));
}

int TMsgTxt::TxtWidth(int i) const
{
    return GetWideTextWidth(StateText(i));
}

int TMsgTxt::TxtHeight(int i) const
{
    return GetWideTextHeight(StateText(i));
}

void TMsgTxt::MsgBmpDataGet(QByteArray& buf, int i) const
{
    const QString text = StateText(i);
    QImage scratch;
    TPanelImage::PackTextTo(buf, ObjFont, text, GetWideTextWidth(text), GetWideTextHeight(text), scratch);
}

void TMsgTxt::MsgBmpDataGet(QByteArray& buf, int i, int w, int h, TRunPacks& packs) const
{
    packs.PackText(buf, ObjFont, StateText(i), w, h);
}

// A text too long for the panel is cut at the object's edge here; it is reported where it
// is set, never from painting.
void TMsgTxt::BmpRePaint()
{
    if (ObjBmp.Empty())
        return;
    ObjBmp.ToPanel(DotWidth, DotHeight);
    const int w = ObjBmp.Width(), h = ObjBmp.Height();
    BmpClear();
    if (!StateTxts.isEmpty())
        TPixelText::Draw(ObjBmp.Image(), ObjFont, 0, 0, StateText(ShownState()));
    ObjBmp.ToDots(w, h, DotWidth, DotHeight);
    Invalidate();
}

void TMsgTxt::CurRangeSelect(quint32 value)
{
    CurVal = value;
    CurPt = TStateSelect::Message(value, ValKind, ValType, Reverse != 0, StateVals);
    SetMsgPt(CurPt);
    switch (Effect / 16) {
    case 0:
        BmpRePaint();
        break;
    case 1:
        if (BlinkOn)
            BmpRePaint();
        else
            ObjBmp.Fill(false);
        break;
    case 2:
        PlaceScrolled();
        break;
    default:
        break;
    }
}

// The text moves along the scroll axis by ScrollPos panel pixels from the top or left edge;
// the part that runs past the far edge comes in again at the near one, as on a ticker.
// The caller steps ScrollPos one pixel at a time, so after the wrap it lies within the object
// and one copy a whole size back is enough.
void TMsgTxt::PlaceScrolled()
{
    if (ObjBmp.Empty())
        return;
    ObjBmp.ToPanel(DotWidth, DotHeight);
    const int w = ObjBmp.Width(), h = ObjBmp.Height();
    const int dir = Effect % 16;
    if (dir == 0 && ScrollPos < 0)
        ScrollPos += h;
    else if (dir == 2 && ScrollPos < 0)
        ScrollPos += w;
    else if (dir == 1 && ScrollPos == h)
        ScrollPos = 0;
    else if (dir == 3 && ScrollPos == w)
        ScrollPos = 0;
    const QString text = StateText(ShownState());
    QImage work = TMonoBmp::Make(GetWideTextWidth(text), GetWideTextHeight(text));
    TPixelText::Draw(work, ObjFont, 0, 0, text);
    ObjBmp.Fill(false);
    if (!work.isNull()) {
        const bool vertical = dir == 0 || dir == 1;
        const int span = vertical ? h : w, extent = vertical ? work.height() : work.width();
        // A text longer than the object would overlap its own copy, so it is only cut.
        const int copies = extent <= span ? 2 : 1;
        for (int k = 0; k < copies; ++k) {
            const int pos = ScrollPos - k * span;
            TMonoBmp::DrawAnd(ObjBmp.Image(), vertical ? 0 : pos, vertical ? pos : 0, work, work.width(),
                              work.height());
        }
    }
    ObjBmp.ToDots(w, h, DotWidth, DotHeight);
    Invalidate();
}

int TMsgTxt::PrePrnObjInf(TListBmp& bmp, int x, int y)
{
    return TRefDevLine::Append(bmp, x, PrePrnObjBasicInf(bmp, x, y), RdAddrTxt);
}

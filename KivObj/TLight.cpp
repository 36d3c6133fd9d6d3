/*
 * Holds a lamp's states, each with a value, a picture, a text and a file name at the same index,
 * and paints the state being shown. CurRangeSelect turns a device value into a state and passes it
 * to SetBmpPt, which repaints; the position setters and BmpLoad end in the same BmpRePaint.
 * SetStateNum keeps the four lists at one length. The remaining methods measure texts and pictures
 * and pack them into panel bytes.
 */
#include "KivObj/TLight.h"
#include "platform/TUserPicture.h"

#include "KivObj/TMonoBmp.h"
#include "KivObj/TPanelImage.h"
#include "KivObj/TPixelText.h"
#include "KivObj/TRefDevLine.h"
#include "KivObj/TStateSelect.h"

#include <algorithm>

namespace {

// Offset of a piece of length s within size: for 10 in 16, position 1 gives 6, position 2 gives 3
// and others 0. A longer piece gives a negative offset at 1 and 2, so its start is cut off.
int Along(quint8 pos, int size, int s)
{
    switch (pos) {
    case 1: return size - s;
    case 2: return (size - s) / 2;
    default: return 0;
    }
}

} // namespace

TLight::TLight()
{
    RdNameFlag = 1;
    BmpFollowSize = true;
    SetObjType(18);
    ObjBmp.SetSize(16, 16);
    ValKind = 0;
    SetStateNum(2);
    RdAddr = 2048;
    RdStation = 1;
    // Set directly, because the setters would repaint each time.
    TxtHPos = TxtVPos = BmpHPos = BmpVPos = 0;
    RdMemFlag = 0;
    Reverse = 0;
}

void TLight::SetTxtHPos(quint8 v)
{
    TxtHPos = v;
    BmpRePaint();
}

void TLight::SetTxtVPos(quint8 v)
{
    TxtVPos = v;
    BmpRePaint();
}

void TLight::SetBmpHPos(quint8 v)
{
    BmpHPos = v;
    BmpRePaint();
}

void TLight::SetBmpVPos(quint8 v)
{
    BmpVPos = v;
    BmpRePaint();
}

void TLight::SetBmpPt(qint32 state)
{
    // Cleared here as well, because BmpRePaint returns before its own clearing while painting is
    // held.
    CurPt = state;
    ObjBmp.Fill(false);
    BmpRePaint();
}

// The file names go with their states, so a state added later never shows an old name.
void TLight::SetStateNum(quint8 n)
{
    TotalState = n;
    // A list already of the count is left alone: it may still share its data with the
    // object it was copied from.
    if (StateVals.size() != n)
        StateVals.resize(n, 0);
    // Must be worked out before the resize, after which the sizes are equal.
    const bool shrink = n < StateBmps.size();
    if (StateBmps.size() != n)
        StateBmps.resize(n);
    if (StateTxts.size() != n)
        StateTxts.resize(n);
    if (StateFiles.size() != n)
        StateFiles.resize(n);
    // Going from 5 states to 3 selects state 2, the new last one, so the selection cannot point
    // past the lists. Adding states leaves it alone.
    if (shrink)
        SetBmpPt(TotalState - 1);
}

// Loads a file into the state being shown. Any failure returns false before the old picture is
// touched.
bool TLight::BmpLoad(const QString& fileName, int maxWidth, int maxHeight)
{
    const int s = ShownState();
    if (s < 0 || s >= StateBmps.size())
        return false;
    QImage img = TUserPicture::Read(fileName);
    if (img.isNull())
        return false;
    BmpModify(img);
    // The picture is cropped from its top left corner, not scaled: 100 x 40 with limits of 64 x 64
    // becomes 64 x 40. A negative limit counts as 0.
    const int w = std::clamp(std::min(img.width(), maxWidth), 0, TKivBitmap::MaxSide);
    const int h = std::clamp(std::min(img.height(), maxHeight), 0, TKivBitmap::MaxSide);
    TKivBitmap pic(w, h);
    TMonoBmp::CopyRect(pic.Image(), 0, 0, img, 0, 0, w, h);
    StateBmps[s] = pic;
    BmpRePaint();
    return true;
}

// Ignores an index outside the list and does not repaint, unlike BmpLoad.
void TLight::BmpCopyIn(const QImage& picture, int index)
{
    if (index >= 0 && index < StateBmps.size())
        StateBmps[index] = TKivBitmap(picture);
}

void TLight::CurRangeSelect(quint32 value)
{
    CurVal = value;
    SetBmpPt(TStateSelect::Picture(value, ValKind, ValType, Reverse != 0, StateVals, TotalState));
}

int TLight::ActBmpSizeGet(const TKivBitmap& picture)
{
    return int(TPanelImage::PackedSize(picture.Width(), picture.Height()));
}

void TLight::ActBmpDataGet(QByteArray& buf, const TKivBitmap& picture)
{
    TPanelImage::PackTo(buf, picture.Image());
}

void TLight::ActBmpDataSet(QByteArrayView data, int, TKivBitmap& picture)
{
    // Null data leaves the picture as it was.
    if (data.isNull())
        return;
    TPanelImage::Unpack(picture.Image(), data);
}

QString TLight::StateText(int i) const
{
    if (i < 0 || i >= StateTxts.size())
        return {};
    const TnvLine& l = StateTxts[i];
    // The stored length may disagree with the text, so it is held to the real size: a length of 8
    // on "OPEN" gives all four characters, a negative one gives none.
    return l.WideText.left(std::clamp<qsizetype>(l.Length, 0, l.WideText.size()));
}

int TLight::TxtWidth() const
{
    return GetWideTextWidth(StateText(CurPt));
}

int TLight::TxtHeight() const
{
    return GetWideTextHeight(StateText(CurPt));
}

int TLight::TxtBmpSizeGet(int i)
{
    const QSize size = GetWideTextSize(StateText(i));
    // The measured size is also left in LastTxtW and LastTxtH, which hold the latest text asked
    // about.
    LastTxtW = size.width();
    LastTxtH = size.height();
    return int(TPanelImage::PackedSize(LastTxtW, LastTxtH));
}

void TLight::TxtBmpDataGet(QByteArray& buf, int i) const
{
    const QString text = StateText(i);
    QImage scratch;
    TPanelImage::PackTextTo(buf, ObjFont, text, GetWideTextWidth(text), GetWideTextHeight(text), scratch);
}

// Takes the width and height from the caller, where the other form measures the text itself.
void TLight::TxtBmpDataGet(QByteArray& buf, int i, int w, int h, TRunPacks& packs) const
{
    packs.PackText(buf, ObjFont, StateText(i), w, h);
}

void TLight::BmpRePaint()
{
    if (PaintHeld)
        return;  // nothing but the picture changes here
    ObjBmp.Fill(false);
    ObjBmp.ToPanel(DotWidth, DotHeight);
    const int w = ObjBmp.Width(), h = ObjBmp.Height();
    const int s = ShownState();
    if (TotalState > 0 && s >= 0 && s < StateBmps.size()) {
        const TKivBitmap& pic = StateBmps[s];
        if (!pic.Empty())
            TMonoBmp::Draw(ObjBmp.Image(), Along(BmpHPos, w, pic.Width()), Along(BmpVPos, h, pic.Height()),
                           pic.Image());
        const QString text = StateText(s);
        const int tw = GetWideTextWidth(text), th = GetWideTextHeight(text);
        if (tw > 0 && th > 0) {
            // A text as wide as the lamp or wider starts at its left edge.
            const int x = tw < w ? Along(TxtHPos, w, tw) : 0, y = Along(TxtVPos, h, th);
            // Blanks the text's box first, so the picture drawn before does not show between the
            // letters.
            TMonoBmp::FillRect(ObjBmp.Image(), x, y, tw, th, false);
            TPixelText::Draw(ObjBmp.Image(), ObjFont, x, y, text);
        }
    }
    ObjBmp.ToDots(w, h, DotWidth, DotHeight);
    RecordSelRgn();
    Invalidate();
}

int TLight::GetMaxWideWidth() const
{
    int m = 0;
    for (int i = 0; i < StateTxts.size(); ++i) {
        const int tw = GetWideTextWidth(StateText(i));
        if (tw > m)
            m = tw;
        else if (i < StateBmps.size() && StateBmps[i].Width() > m)
            m = StateBmps[i].Width();
    }
    return m;
}

int TLight::GetMaxWideHeight() const
{
    int m = 0;
    for (int i = 0; i < StateTxts.size(); ++i) {
        const int th = GetWideTextHeight(StateText(i));
        if (th > m)
            m = th;
        else if (i < StateBmps.size() && StateBmps[i].Height() > m)
            m = StateBmps[i].Height();
    }
    return m;
}

int TLight::PrePrnObjInf(TListBmp& bmp, int x, int y)
{
    // The inner call runs first, and its result places the device line after the basic ones.
    return TRefDevLine::Append(bmp, x, PrePrnObjBasicInf(bmp, x, y), RdAddrTxt);
}

/*
 * Draws the face of a button-like object and manages its per-state pictures and texts. BmpRePaint
 * shrinks ObjBmp to panel pixels, draws the frame for Surface, puts the digit mask or the current
 * state inside the inset and stretches the result back to dot size; Paint and PaintData then work
 * from that bitmap. SetStateNum keeps the three state lists equal in length, and CurPt is checked
 * against them before a state is drawn or loaded. Other methods measure and pack the states for
 * the record, turn values into text and carry button kinds between panel models.
 */
#include "KivObj/TKivBtnBase.h"
#include "platform/TUserPicture.h"

#include "KivObj/TFontProps.h"
#include "KivObj/TMonoBmp.h"
#include "KivObj/TMonoCanvas.h"
#include "KivObj/TPanelFont.h"
#include "KivObj/TPanelImage.h"
#include "KivObj/TPixelText.h"
#include "KivObj/TRefDevLine.h"

#include <QPainter>
#include <algorithm>

namespace {

// Where a picture or text of size s starts along an axis of the given size, inside the inset b.
int Along(quint8 pos, int size, int s, double b)
{
    // Something larger than the room starts before the inset: 30 wide, centred on a face 20 wide
    // with inset 1, gives 1 + (20 - 30 - 2) * 0.5 = -5.
    switch (pos) {
    case 1: return int(size - s - b);
    case 2: return int(b + (size - s - 2 * b) * 0.5);
    default: return int(b);
    }
}

// Copies a picture of sw x sh placed by its position codes into the area inside the inset:
// what lies left of or above the inset is skipped, what reaches past the inner bottom-right
// corner is cut.
void PlaceInside(QImage& dst, int w, int h, double b, const QImage& src, int sw, int sh, quint8 hpos, quint8 vpos)
{
    int x = Along(hpos, w, sw, b), y = Along(vpos, h, sh, b);
    int ex = 0, ey = 0;
    // For a start of -5 and inset 1, ex becomes 6 and x becomes 1; 18 columns are copied, 6 to 23,
    // so a centred picture loses the same on both sides.
    if (x <= b) {
        ex = int(b - x);
        x = int(b);
    }
    if (y <= b) {
        ey = int(b - y);
        y = int(b);
    }
    const int cw = std::min(sw - ex, int(w - b) - x), ch = std::min(sh - ey, int(h - b) - y);
    if (cw > 0 && ch > 0)
        TMonoBmp::CopyRect(dst, x, y, src, ex, ey, cw, ch);
}

} // namespace

TKivBtnBase::TKivBtnBase(TKivObjType type, int bmpWidth, int bmpHeight)
{
    ObjBmp.SetSize(bmpWidth, bmpHeight);
    SetObjType(type);
    BmpFollowSize = true;
    // The lists are still empty, so this only grows them and does not reach the repaint that
    // shrinking causes.
    SetStateNum(2);
    FontSet(0);
    TxtHPos = TxtVPos = BmpHPos = BmpVPos = 2;
    Surface = 1;
}

void TKivBtnBase::SetSurface(quint8 v)
{
    Surface = v;
    // PaintMode has to follow Surface; writing Surface directly would leave the two out of step.
    PaintMode = v == 3;
}

void TKivBtnBase::SetBtnPt(qint32 state)
{
    // Stored unchecked: DrawState skips a number outside the lists.
    CurPt = state;
    ObjBmp.Fill(false);
    BmpRePaint();
}

void TKivBtnBase::SetStateNum(quint8 n)
{
    TotalState = n;
    // Taken before the lists are resized, after which the comparison could no longer be true.
    const bool shrink = n < StateBmps.size();
    // Every list is brought to the count, so the three always match whatever was done to them;
    // one already of the count is left alone (it may still share the data of the object it
    // was copied from).
    if (StateBmps.size() != n)
        StateBmps.resize(n);
    if (StateTxts.size() != n)
        StateTxts.resize(n);
    if (StateFiles.size() != n)
        StateFiles.resize(n);
    // Shrinking selects the last state left even if CurPt was still valid: going from 4 states to
    // 2 selects 1, and 0 states gives -1. Growing keeps CurPt and does not repaint.
    if (shrink)
        SetBtnPt(TotalState - 1);
}

bool TKivBtnBase::BmpLoad(const QString& fileName, int maxWidth, int maxHeight)
{
    if (CurPt < 0 || CurPt >= StateBmps.size())
        return false;
    QImage img = TUserPicture::Read(fileName);
    if (img.isNull())
        return false;
    // A limit of 0 or below: none.
    const int w = std::min({img.width(), maxWidth > 0 ? maxWidth : img.width(), TKivBitmap::MaxSide});
    const int h = std::min({img.height(), maxHeight > 0 ? maxHeight : img.height(), TKivBitmap::MaxSide});
    if (w != img.width() || h != img.height())
        img = img.copy(0, 0, w, h);
    StateBmps[CurPt] = TKivBitmap(img);
    BmpRePaint();
    return true;
}

// Replaces the picture without repainting, so it shows on the face only after BmpRePaint. An index
// outside the list is ignored.
void TKivBtnBase::BmpCopyIn(const QImage& picture, int index)
{
    if (index >= 0 && index < StateBmps.size())
        StateBmps[index] = TKivBitmap(picture);
}

QString TKivBtnBase::StateText(int i) const
{
    if (i < 0 || i >= StateTxts.size())
        return {};
    const TnvLine& l = StateTxts[i];
    // Length may disagree with the text: 10 for a text of 4 characters gives all 4, a negative one
    // gives none.
    return l.WideText.left(std::clamp<qsizetype>(l.Length, 0, l.WideText.size()));
}

int TKivBtnBase::BtnBmpSizeGet(const TKivBitmap& picture)
{
    return int(TPanelImage::PackedSize(picture.Width(), picture.Height()));
}

void TKivBtnBase::BtnBmpDataGet(QByteArray& buf, const TKivBitmap& picture)
{
    TPanelImage::PackTo(buf, picture.Image());
}

void TKivBtnBase::BtnBmpDataSet(QByteArrayView data, int n, TKivBitmap& picture)
{
    if (data.isNull() || n < 1)
        return;
    TPanelImage::Unpack(picture.Image(), data);
}

// Has to match the inset b of BmpRePaint, or the measured text would not fit the room on the face.
// The division by the dot size is needed because ObjBmp stands at dot scale between repaints. A
// round face 40 panel pixels wide gives 40 * 0.414 * 0.5 = 8.28, cut to 8.
int TKivBtnBase::TxtInset() const
{
    const int w = ObjBmp.Width() / std::max(DotWidth, 1), h = ObjBmp.Height() / std::max(DotHeight, 1);
    switch (Surface) {
    case 1: return 1;
    case 2: return w > 8 && h > 8 ? 4 : 0;
    case 3: return int(w * 0.414 * 0.5);
    default: return 0;
    }
}

int TKivBtnBase::TxtWidth(int i) const
{
    const int inner = ObjBmp.Width() / std::max(DotWidth, 1) - 2 * TxtInset();
    const int tw = GetWideTextWidth(StateText(i));
    // The room turns negative when the insets exceed a tiny face, hence the floor of 0. A text 50
    // wide on a single frame 40 wide is cut to 38.
    return std::max(0, std::min(tw, inner));
}

int TKivBtnBase::TxtHeight(int i) const
{
    const int inner = ObjBmp.Height() / std::max(DotHeight, 1) - 2 * TxtInset();
    const int th = GetWideTextHeight(StateText(i));
    return std::max(0, std::min(th, inner));
}

QSize TKivBtnBase::TxtSize(int i) const
{
    const int inset = TxtInset();
    const int innerW = ObjBmp.Width() / std::max(DotWidth, 1) - 2 * inset;
    const int innerH = ObjBmp.Height() / std::max(DotHeight, 1) - 2 * inset;
    // One measurement serves both sides, where TxtWidth and TxtHeight each measure the text anew.
    const QSize t = GetWideTextSize(StateText(i));
    return {std::max(0, std::min(t.width(), innerW)), std::max(0, std::min(t.height(), innerH))};
}

int TKivBtnBase::TxtBmpSizeGet(int i) const
{
    return int(TPanelImage::PackedSize(TxtWidth(i), TxtHeight(i)));
}

void TKivBtnBase::TxtBmpDataGet(QByteArray& buf, int i) const
{
    // These packs last for this call only; a caller with many states can share its own through the
    // overload below.
    TRunPacks packs;
    TxtBmpDataGet(buf, i, TxtWidth(i), TxtHeight(i), packs);
}

void TKivBtnBase::TxtBmpDataGet(QByteArray& buf, int i, int w, int h, TRunPacks& packs) const
{
    packs.PackText(buf, ObjFont, StateText(i), w, h);
}

void TKivBtnBase::BmpRePaint()
{
    if (ObjBmp.Empty())
        return;
    ObjBmp.ToPanel(DotWidth, DotHeight);
    int w = ObjBmp.Width();
    const int h = ObjBmp.Height();
    // ToPanel leaves a crop of the old dot-scale picture, which would show through the new
    // drawing.
    ObjBmp.Fill(false);
    double b = 0;
    switch (Surface) {
    case 1: {
        TMonoCanvas c(ObjBmp.Image());
        c.Rectangle(0, 0, w, h);
        b = 1;
        break;
    }
    case 2:
        if (w > 8 && h > 8) {
            TMonoCanvas c(ObjBmp.Image());
            c.Rectangle(0, 0, w, h);
            c.Rectangle(3, 3, w - 3, h - 3);
            c.MoveTo(0, 0);
            c.LineTo(3, 3);
            // Continues the diagonal between the two frames in the other three corners, two pixels
            // each; for w = 20 the top right one gets (18, 1) and (17, 2).
            const QPoint bevel[] = {{w - 2, 1}, {w - 3, 2}, {w - 2, h - 2}, {w - 3, h - 3}, {1, h - 2}, {2, h - 3}};
            for (const QPoint& pt : bevel)
                TMonoBmp::SetPixel(ObjBmp.Image(), pt.x(), pt.y(), true);
            b = 4;
        }
        break;
    case 3: {
        ObjBmp.SetSize(h, h);
        w = h;
        TMonoCanvas c(ObjBmp.Image());
        c.Ellipse(0, 0, h, h);
        b = w * 0.414 * 0.5;
        break;
    }
    default:
        break;
    }
    // A hidden face draws nothing, but the bitmap still goes back to the dot size below, or
    // every repaint would shrink it by the dot size.
    if (Surface != 4) {
        // Renews the font and cell size that the drawing below measures with, so a changed
        // ObjFontName takes effect here. FontSet must not call BmpRePaint in turn, or the two
        // would recurse.
        FontSet(fontsize);
        if (BtnKind == 7 && RdOn)
            DrawMask(w, h, b);
        else if (TotalState > 0)
            DrawState(w, h, b);
    }
    ObjBmp.ToDots(w, h, DotWidth, DotHeight);
    RecordSelRgn();
    Invalidate();
}

// An input-value button that reads its device shows a row of zeros as wide as the value.
void TKivBtnBase::DrawMask(int w, int h, double b)
{
    QString mask(IntNum, QLatin1Char('0'));
    // Counts the characters of the mask: 3 integer and 2 decimal digits make 000.00, which is 3 +
    // 2 + 1 = 6 cells, and ValType 1 adds a seventh for the $.
    int cells = IntNum;
    if (DecNum > 0) {
        mask += QLatin1Char('.') + QString(DecNum, QLatin1Char('0'));
        cells += DecNum + 1;
    }
    if (ValType == 1) {
        mask.prepend(QLatin1Char('$'));
        ++cells;
    }
    const int wm = cells * CellWidth, hm = GetWideTextHeight(QStringLiteral("0"));
    if (wm <= 0 || hm <= 0)
        return;
    QImage work = TMonoBmp::Make(wm, hm);
    TextOutBmp(work, 0, 0, mask);
    auto start = [b](quint8 pos, int size, int s) {
        int v = pos == 1 ? int(size - s - b) : pos == 2 ? (size - s) / 2 : int(b);
        return v <= b ? int(b) : v;
    };
    int x = start(TxtHPos, w, wm), cw = wm;
    // A mask too wide for the room starts at the inset and loses its right end, whatever TxtHPos
    // says; PlaceInside would cut a centred one on both sides.
    if (wm >= w - 2 * b) {
        x = int(b);
        cw = int(w - 2 * b);
    }
    int y = start(TxtVPos, h, hm), ch = hm;
    if (hm >= h - 2 * b) {
        y = int(b);
        ch = int(h - 2 * b);
    }
    if (cw > 0 && ch > 0)
        TMonoBmp::CopyRect(ObjBmp.Image(), x, y, work, 0, 0, cw, ch);
}

void TKivBtnBase::DrawState(int w, int h, double b)
{
    if (CurPt < 0 || CurPt >= StateBmps.size())
        return;
    // A double frame too small to draw leaves no room for the state either.
    if (Surface == 2 && (w <= 8 || h <= 8))
        return;
    const TKivBitmap& pic = StateBmps[CurPt];
    if (!pic.Empty())
        PlaceInside(ObjBmp.Image(), w, h, b, pic.Image(), pic.Width(), pic.Height(), BmpHPos, BmpVPos);
    // The text comes after the picture; its white ground covers the picture.
    const QString text = StateText(CurPt);
    const int tw = GetWideTextWidth(text), th = GetWideTextHeight(text);
    if (tw <= 0 || th <= 0)
        return;
    QImage work = TMonoBmp::Make(tw, th);
    TPixelText::Draw(work, ObjFont, 0, 0, text);
    PlaceInside(ObjBmp.Image(), w, h, b, work, tw, th, TxtHPos, TxtVPos);
}

void TKivBtnBase::Paint(QPainter& p)
{
    const QRect r(0, 0, int(ObjBmp.Width() * ObjSize), int(ObjBmp.Height() * ObjSize));
    p.fillRect(r, Qt::white);
    if (!ObjBmp.Empty())
        DrawShown(p, r);
    if (Selected)
        SelRect(p);
}

TKivObj::TPaintReach TKivBtnBase::PaintReach() const
{
    // The white under the bitmap, at the bitmap's size.
    const QRect r(0, 0, int(ObjBmp.Width() * ObjSize), int(ObjBmp.Height() * ObjSize));
    return ReachOf(r, r | QRect(0, 0, Width, Height));
}

// The bitmap as it stands replaces the object's rectangle of the page image.
void TKivBtnBase::PaintData(int w, int h, QByteArray& data)
{
    PaintPicture(w, h, data);
}

int TKivBtnBase::PrePrnObjInf(TListBmp& bmp, int x, int y)
{
    return TRefDevLine::Append(bmp, x, PrePrnObjBasicInf(bmp, x, y), WrAddrTxt);
}

// The texts are drawn in the desktop font ObjFontName at 8-11 points; the panel font's cell
// still spaces the digit mask of an input-value button.
void TKivBtnBase::FontSet(int n)
{
    TFontProps::SetFamily(ObjFont, ObjFontName);
    // Holds the point size within 1 to 1007, as Qt takes only sizes above 0.
    if (n > -8 && n < 1000)
        TFontProps::SetPointSize(ObjFont, n + 8);
    // A number without a panel font keeps the previous cell size, though fontsize still becomes n.
    if (const TPanelFont* pf = TPanelFont::Get(n)) {
        CellWidth = quint8(pf->CellWidth());
        CellHeight = quint8(pf->CellHeight());
    }
    fontsize = n;
    Invalidate();
}

int TKivBtnBase::GetMaxWidth() const
{
    int m = 0;
    for (int i = 0; i < TotalState && i < StateTxts.size(); ++i) {
        const QString t = StateText(i);
        if (GetWideTextWidth(t) > m)
            m = CellWidth * int(t.size());
        else if (i < StateBmps.size() && StateBmps[i].Width() > m)
            m = StateBmps[i].Width();
    }
    return m;
}

int TKivBtnBase::GetMaxHeight() const
{
    int m = 0;
    for (int i = 0; i < TotalState && i < StateTxts.size(); ++i) {
        const QString t = StateText(i);
        if (GetWideTextHeight(t) > m)
            m = CellHeight;
        else if (i < StateBmps.size() && StateBmps[i].Height() > m)
            m = StateBmps[i].Height();
    }
    return m;
}

QString TKivBtnBase::ValToStr(quint32 value) const
{
    const int dec = DecNum;
    auto decimal = [dec](qint64 v) {
        QString digits = QString::number(v < 0 ? -v : v);
        if (dec > 0) {
            // Zeros are added until one digit stands before the point: 5 with two decimals becomes
            // 005, then 0.05.
            if (digits.size() <= dec)
                digits.prepend(QString(dec + 1 - digits.size(), QLatin1Char('0')));
            digits.insert(digits.size() - dec, QLatin1Char('.'));
        }
        return (v < 0 ? QStringLiteral("-") : QString()) + digits;
    };
    switch (ValType) {
    case 0:
        return decimal(qint32(value));
    case 1: {
        // For 16 bits only the low word counts, so 65535 is read as -1. The sign is written here,
        // and decimal therefore gets the magnitude.
        const qint64 v = ValLen == 0 ? qint64(qint16(quint16(value))) : qint64(qint32(value));
        return (v >= 0 ? QStringLiteral("+") : QStringLiteral("-")) + decimal(v < 0 ? -v : v);
    }
    case 2:
    case 3:
    case 4: {
        QString s = QString::number(value, 16).toUpper();
        if (s.size() < IntNum)
            s.prepend(QString(IntNum - s.size(), QLatin1Char('0')));
        // Keeps the lowest IntNum digits: 1A2B with IntNum 3 gives A2B.
        s = s.right(IntNum);
        if (ValType == 2)
            s += QLatin1Char('H');
        return s;
    }
    case 5: {
        // Looks at the low 16 bits only and skips leading zeros: 5 gives 101B, and 0 still gives
        // 0B because the search stops at bit 0.
        int top = 15;
        while (top > 0 && !(value & (1u << top)))
            --top;
        QString s;
        for (int k = top; k >= 0; --k)
            s += (value >> k) & 1 ? QLatin1Char('1') : QLatin1Char('0');
        return s + QLatin1Char('B');
    }
    case 7: {
        const qint64 v = qint32(value);
        // The digits after the third decimal are dropped, not rounded, and the exponent is padded
        // to two places: 12345 gives +1.234e+ 4.
        const QString d = QString::number(v < 0 ? -v : v);
        return (v >= 0 ? QStringLiteral("+") : QStringLiteral("-")) + d.left(1) + QLatin1Char('.') + d.mid(1, 3)
               + QStringLiteral("e+") + QString::asprintf("%2d", int(d.size()) - 1);
    }
    default:
        return {};
    }
}

std::optional<quint8> TKivBtnBase::KindPastedFrom(quint8 readHere, int sourceModel, int panelModel)
{
    if (sourceModel < 0 || (sourceModel & 0x0F) == (panelModel & 0x0F))
        return readHere;
    // One byte names other kinds on other models (14, 15): what the record meant where it
    // was written is what the user copied.
    const quint8 kind = KindFromStored(KindToStored(readHere), sourceModel);
    // Byte 15 read on model 6 is the System menu, but a record from model 7 meant no kind by it,
    // so none is pasted.
    if (kind == NoKind)
        return NoKind;
    // Equal numbers are not enough, the names must agree: kind 14 from model 3 (396) is refused on
    // model 7 (346).
    if (KindMsg(kind, sourceModel) != KindMsg(kind, panelModel))
        return std::nullopt;
    return kind;
}

int TKivBtnBase::KindMsg(int kind, int panelModel)
{
    const int m = panelModel & 0x0F;
    // Kinds run to 15 on model 6, to 14 on the others from 2 to 8, and to 12 elsewhere. NoKind,
    // 255, lies past each of these and gives 0.
    const int last = m == 6 ? 15 : (m >= 2 && m <= 8) ? 14 : 12;
    if (kind < 0 || kind > last)
        return 0;
    if (kind <= 13)
        return 332 + kind;
    if (kind == 14)
        return m >= 7 ? 346 : 396;
    return 454;
}

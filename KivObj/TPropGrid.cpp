#include "KivObj/TPropGrid.h"

#include "KivObj/KivObj.h"
#include "KivObj/TKivRes.h"
#include "KivObj/TPropComboBmp.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropComboVal.h"
#include "KivObj/TPropFontDlg.h"
#include "KivObj/TPropParent.h"
#include "KivObj/TPropTxtMultiLine.h"
#include "KivObj/TPropVal.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

const QColor TPropGrid::BtnFace(0xF0, 0xF0, 0xF0);
const QColor TPropGrid::BtnShadow(0xA0, 0xA0, 0xA0);
const QColor TPropGrid::BtnHighlight(0xFF, 0xFF, 0xFF);

namespace {

const QColor DarkShadow(0x69, 0x69, 0x69);
const QColor GridLine(0xC0, 0xC0, 0xC0);
constexpr int ButtonWidth = 18;
constexpr int PictureRow = 18;  // pictures are centred in a row of this height

// A rectangle whose right and bottom edges lie outside it.
struct TR {
    int l, t, r, b;
    QRect Q() const { return QRect(l, t, std::max(r - l, 0), std::max(b - t, 0)); }
    bool Empty() const { return r <= l || b <= t; }
};

TR FromQRect(const QRect& q)
{
    return {q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
}

void Fill(QPainter& p, const TR& r, const QColor& c)
{
    if (!r.Empty())
        p.fillRect(r.Q(), c);
}

// A one-pixel three-dimensional edge; the rectangle shrinks by it.
void Edge(QPainter& p, TR& r, bool sunken)
{
    const QColor& tl = sunken ? TPropGrid::BtnShadow : TPropGrid::BtnHighlight;
    const QColor& br = sunken ? TPropGrid::BtnHighlight : TPropGrid::BtnShadow;
    Fill(p, {r.l, r.t, r.r, r.t + 1}, tl);
    Fill(p, {r.l, r.t, r.l + 1, r.b}, tl);
    Fill(p, {r.l, r.b - 1, r.r, r.b}, br);
    Fill(p, {r.r - 1, r.t, r.r, r.b}, br);
    r = {r.l + 1, r.t + 1, r.r - 1, r.b - 1};
}

// Black text from the top-left corner, cut at the rectangle; "&" marks a mnemonic. With a
// ground colour the text's own extent is filled first.
void PlainText(QPainter& p, const QFont& font, const QRect& r, const QString& s, const QColor* ground)
{
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic;
    p.save();
    p.setClipRect(r);
    p.setFont(font);
    if (ground)
        p.fillRect(p.boundingRect(r, flags, s) & r, *ground);
    p.setPen(Qt::black);
    p.drawText(r, flags, s);
    p.restore();
}

// Texts drawn as they are written: no mnemonic, tab or line break to lay out.
bool Literal(const QString& s)
{
    return std::none_of(s.cbegin(), s.cend(), [](QChar c) {
        return c == u'&' || c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

// A push button's face: raised, flat while held, or a plain black box (monochrome).
void ButtonFace(QPainter& p, TR r, bool flat, bool mono = false)
{
    Fill(p, r, TPropGrid::BtnFace);
    if (mono || flat) {
        const QColor& c = mono ? QColor(Qt::black) : TPropGrid::BtnShadow;
        Fill(p, {r.l, r.t, r.r, r.t + 1}, c);
        Fill(p, {r.l, r.t, r.l + 1, r.b}, c);
        Fill(p, {r.l, r.b - 1, r.r, r.b}, c);
        Fill(p, {r.r - 1, r.t, r.r, r.b}, c);
        return;
    }
    Fill(p, {r.l, r.t, r.r, r.t + 1}, TPropGrid::BtnHighlight);
    Fill(p, {r.l, r.t, r.l + 1, r.b}, TPropGrid::BtnHighlight);
    Fill(p, {r.l, r.b - 1, r.r, r.b}, DarkShadow);
    Fill(p, {r.r - 1, r.t, r.r, r.b}, DarkShadow);
    Fill(p, {r.l + 1, r.b - 2, r.r - 1, r.b - 1}, TPropGrid::BtnShadow);
    Fill(p, {r.r - 2, r.t + 1, r.r - 1, r.b - 1}, TPropGrid::BtnShadow);
}

// A black triangle pointing up or down in the middle of the button; it moves one pixel
// down and right while the button is held.
void Arrow(QPainter& p, const TR& r, bool up, bool held)
{
    const int k = std::max(1, std::min((r.r - r.l) / 4, (r.b - r.t - 2) / 2));
    const int cx = (r.l + r.r) / 2 + (held ? 1 : 0);
    const int top = (r.t + r.b - k) / 2 + (held ? 1 : 0);
    for (int i = 0; i < k; ++i) {
        const int half = up ? i : k - 1 - i;
        Fill(p, {cx - half, top + i, cx + half + 1, top + i + 1}, Qt::black);
    }
}

QImage PictureOf(const TPropBase& item, bool needCount, bool* fromList)
{
    const auto* b = dynamic_cast<const TPropComboBmp*>(&item);
    *fromList = false;
    if (!b)
        return {};
    if (b->Images) {
        *fromList = true;
        if (b->BmpIndex >= 0 && b->BmpIndex < b->Images->size())
            return b->Images->at(b->BmpIndex);
        return {};
    }
    if (needCount && b->BmpCount <= 0)
        return {};
    return TKivRes::Bitmap(b->ResStem + QString::number(qint64(b->BmpIndex) + 1));
}

} // namespace

TPropGrid::TPropGrid() = default;

void TPropGrid::Text(QPainter& p, const QRect& r, const QString& whole, const QColor* ground) const
{
    if (whole.isEmpty() || r.isEmpty())
        return;
    // A text wider than its cell ends in an ellipsis; the whole text shows on hover.
    const QString s = Fitted(whole, r.width());
    if (!Literal(s))
        return PlainText(p, Font, r, s, ground);
    // Shaping a text costs more than drawing it: each is laid out once per font. A bound
    // keeps the values of object after object from gathering without end.
    KeepFont();
    p.save();
    p.setClipRect(r);
    p.setFont(Font);
    const QStaticText& shaped = Shaped(s);
    if (ground) {
        // Laid out again to measure: only for a text drawn on a ground of its own.
        TShaped& it = *FShaped.find(s);
        if (!it.Bounds)
            it.Bounds = p.boundingRect(QRect(0, 0, 0x10000, 0x10000), Qt::AlignLeft | Qt::AlignTop, s);
        p.fillRect(it.Bounds->translated(r.topLeft()) & r, *ground);
    }
    p.setPen(Qt::black);
    p.drawStaticText(r.topLeft(), shaped);
    p.restore();
}

const QStaticText& TPropGrid::Shaped(const QString& s) const
{
    auto it = FShaped.find(s);
    if (it == FShaped.end()) {
        TShaped shaped{QStaticText(s), {}};
        shaped.Text.setTextFormat(Qt::PlainText);
        it = FShaped.insert(s, shaped);
    }
    return it->Text;
}

void TPropGrid::KeepFont() const
{
    if (Font != FShapedFont || FShaped.size() > 4096 || FFitted.size() > 4096 || FNeeds.size() > 4096
        || FWidths.size() > 4096) {
        FShapedFont = Font;
        FShaped.clear();
        FFitted.clear();
        FNeeds.clear();
        FWidths.clear();
    }
}

int TPropGrid::TextWidth(const QString& s) const
{
    KeepFont();
    auto width = FWidths.constFind(s);
    if (width == FWidths.cend())
        width = FWidths.insert(s, QFontMetrics(Font).horizontalAdvance(s));
    return *width;
}

QString TPropGrid::Fitted(const QString& s, int width) const
{
    KeepFont();
    const TFitKey key{s, width};
    if (const auto it = FFitted.constFind(key); it != FFitted.cend())
        return *it;
    const QFontMetrics fm(Font);
    const int flags = Literal(s) ? 0 : Qt::TextShowMnemonic;
    // The width a text needs is the same in every column width: measured once, it is only
    // compared when the columns change.
    auto need = FNeeds.constFind(s);
    if (need == FNeeds.cend())
        need = FNeeds.insert(s, flags == 0 ? TextWidth(s) : std::max(TextWidth(s), fm.size(flags, s).width()));
    const bool fits = *need <= width;
    const QString shown = fits ? s : fm.elidedText(s, Qt::ElideRight, std::max(width, 0), flags);
    FFitted.insert(key, shown);
    return shown;
}

TPropGrid::~TPropGrid()
{
    VisItems.clear();
    Items.clear();
}

void TPropGrid::Invalidate()
{
    if (OnInvalidate)
        OnInvalidate();
}

void TPropGrid::SetDefaultColWidth(int w)
{
    std::fill(std::begin(ColWidths), std::end(ColWidths), w);
}

void TPropGrid::SetPropType(int n)
{
    const size_t from = size_t(std::max(n, 0));
    if (from < Items.size()) {
        // Shown rows must never point at freed ones.
        std::erase_if(VisItems, [&](const TPropBase* v) {
            return std::any_of(Items.begin() + qsizetype(from), Items.end(),
                               [v](const std::unique_ptr<TPropBase>& i) { return i.get() == v; });
        });
        Items.erase(Items.begin() + qsizetype(from), Items.end());
    }
    TotalPropType = n;
}

void TPropGrid::SetVisiblePropType(int n)
{
    VisItems.clear();
    TotalVisiblePropType = n;
}

void TPropGrid::GetRowCount()
{
    RowCount = int(std::count_if(Items.begin(), Items.end(),
                                 [](const std::unique_ptr<TPropBase>& i) { return i->GetVisible(); }));
    // The current row stays on the grid, as the grid control keeps it.
    if (Row >= RowCount)
        Row = std::max(RowCount - 1, 0);
}

void TPropGrid::SetTreeToGrid()
{
    SetVisiblePropType(RowCount);
    for (const auto& i : Items)
        if (i->GetVisible())
            VisItems.push_back(i.get());
    UpdateDataToGrid();
    Invalidate();
}

void TPropGrid::GridInitial()
{
    GetRowCount();
    SetTreeToGrid();
}

TPropBase* TPropGrid::FindParent(const TPropBase* item) const
{
    auto it = std::find_if(Items.begin(), Items.end(),
                           [item](const std::unique_ptr<TPropBase>& i) { return i.get() == item; });
    if (it == Items.end())
        return nullptr;
    for (;;) {
        if ((*it)->PropType == TPropBase::pkGroup)
            return it->get();
        if (it == Items.begin())
            return nullptr;
        --it;
    }
}

void TPropGrid::UpdateDataToGrid()
{
    for (TPropBase* item : VisItems) {
        switch (item->PropType) {
        case TPropBase::pkVal:
            if (const auto* v = dynamic_cast<const TPropVal*>(item))
                item->SetText(QString::number(v->GetValue()));
            break;
        case TPropBase::pkComboTxt:
            // Choices from the message table keep the text the inspector gave them.
            if (const auto* c = dynamic_cast<const TPropComboTxt*>(item))
                if (c->MsgBase <= 0 && c->ItemIndex >= 0 && c->ItemIndex < c->List.size())
                    item->SetText(c->List[c->ItemIndex]);
            break;
        case TPropBase::pkFontDlg:
            if (const auto* f = dynamic_cast<const TPropFontDlg*>(item))
                item->SetText(QStringLiteral("{Font:") + f->Font.family() + QLatin1Char(',')
                              + QString::number(f->Font.pointSize()) + QLatin1Char('}'));
            break;
        case TPropBase::pkComboVal:
            if (const auto* c = dynamic_cast<const TPropComboVal*>(item))
                item->SetText(QString::number(qint64(c->ItemIndex) + c->ValOffset));
            break;
        default:
            break;
        }
    }
}

bool TPropGrid::SelectCell(int col, int row)
{
    if (row == -1 || VisItems.empty())
        return false;
    // Values are edited by the inspector, never in the grid's own cell editor.
    if (col == 0 || col == 1)
        EditingOption = false;
    UpdateDataToGrid();
    Invalidate();
    return true;
}

bool TPropGrid::SetCurrent(int col, int row)
{
    if (col < 0 || col >= ColCount || row < 0 || row >= RowCount || !SelectCell(col, row))
        return false;
    Col = col;
    Row = row;
    return true;
}

QRect TPropGrid::CellRect(int col, int row) const
{
    int x = 0;
    for (int c = 0; c < col && c < ColCount; ++c)
        x += ColWidths[c] + GridLineWidth;
    const int y = (row - TopRow) * (DefaultRowHeight + GridLineWidth);
    return QRect(x, y, ColWidths[std::clamp(col, 0, ColCount - 1)], DefaultRowHeight);
}

const TPropBase* TPropGrid::Drawn(int row) const
{
    if (Row < 0 || Col < 0 || Row >= RowCount)
        return nullptr;
    if (row < 0 || row >= int(VisItems.size()))
        return nullptr;
    return VisItems[size_t(row)];
}

void TPropGrid::DrawCell(QPainter& p, int col, int row, const QRect& rect) const
{
    const TPropBase* item = Drawn(row);
    if (!item)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    DrawGround(p, rect, row == Row);
    DrawContent(p, *item, col, rect, row == Row);
    p.restore();
}

void TPropGrid::DrawGround(QPainter& p, const QRect& rect, bool current) const
{
    TR r = FromQRect(rect);
    Fill(p, r, BtnFace);
    Edge(p, r, current);
    p.setPen(QPen(Qt::black, 0, Qt::DotLine));
    if (!r.Empty())
        p.drawLine(r.l, r.b, r.r - 1, r.b);
    p.setPen(QPen(Qt::black, 0, Qt::SolidLine));
}

std::optional<TPropGrid::TFaceText> TPropGrid::FaceText(const TPropBase& item, int col, const QRect& rect,
                                                         bool current) const
{
    // On the button face already: a ground of that colour would change no pixel.
    if (FixedColor != BtnFace)
        return std::nullopt;
    const TR cell = FromQRect(rect);
    const QRect r = TR{cell.l + 1, cell.t + 1, cell.r - 1, cell.b - 1}.Q();  // within the edge
    if (col == 0 && item.PropType != TPropBase::pkGroup)
        return TFaceText{TextRect(item, 0, r, false), item.WideName.isEmpty() ? AnsiToWideNew(item.Name) : item.WideName};
    if (col == 1 && !current && item.PropType != TPropBase::pkComboBmp)
        return TFaceText{TextRect(item, 1, r, false), item.GetText()};
    return std::nullopt;
}

void TPropGrid::DrawContent(QPainter& p, const TPropBase& item, int col, const QRect& rect, bool current) const
{
    if (const std::optional<TFaceText> face = FaceText(item, col, rect, current))
        return Text(p, face->Place, face->Text, nullptr);
    const TR cell = FromQRect(rect);
    const QRect r = TR{cell.l + 1, cell.t + 1, cell.r - 1, cell.b - 1}.Q();  // within the edge
    if (col == 0)
        DrawName(p, item, r);
    else if (col == 1)
        DrawValue(p, item, r, rect, current);
}

QRect TPropGrid::TextRect(const TPropBase& item, int col, const QRect& rect, bool current) const
{
    const TR r = FromQRect(rect);
    if (col == 0) {
        if (item.PropType != TPropBase::pkGroup)
            return TR{r.l + (item.Parent ? 18 : 12), r.t, r.r - 1, r.b}.Q();
        return TR{r.l + 4 * item.Level + 14, r.t, r.r - 1, r.b}.Q();
    }
    if (!current)
        return item.PropType == TPropBase::pkComboBmp ? QRect() : TR{r.l, r.t, r.r - 1, r.b}.Q();
    switch (item.PropType) {
    case TPropBase::pkGroup:
    case TPropBase::pkText:
    case TPropBase::pkTextVal:
        return TR{r.l, r.t, r.r - 1, r.b}.Q();
    case TPropBase::pkVal:
    case TPropBase::pkTxtMultiLine:
        return TR{r.l, r.t, r.r - ButtonWidth - 1, r.b}.Q();
    case TPropBase::pkComboTxt:
    case TPropBase::pkComboVal:
    case TPropBase::pkTxtDlg:
    case TPropBase::pkBmpDlg:
    case TPropBase::pkFontDlg:
    case TPropBase::pkDevDlg:
        return TR{r.l, r.t, r.r - ButtonWidth, r.b}.Q();
    default:
        return {};
    }
}

QString TPropGrid::CellText(int col, int row, bool* cut) const
{
    if (cut)
        *cut = false;
    if (col < 0 || col >= ColCount || row < 0 || row >= RowCount || row >= int(VisItems.size())
        || !VisItems[size_t(row)])
        return {};
    const TPropBase& item = *VisItems[size_t(row)];
    const QString whole = col == 0 ? (item.WideName.isEmpty() ? AnsiToWideNew(item.Name) : item.WideName)
                                   : item.GetText();
    // The cell less its one-pixel edge, as it is drawn.
    const QRect cell = CellRect(col, row).adjusted(1, 1, -1, -1);
    const QRect place = TextRect(item, col, cell, row == Row);
    if (place.isEmpty() || whole.isEmpty())
        return {};
    const QString shown = Fitted(whole, place.width());
    if (cut)
        *cut = shown != whole;
    return shown;
}

void TPropGrid::DrawName(QPainter& p, const TPropBase& item, const QRect& rect) const
{
    const TR r = FromQRect(rect);
    const QString name = item.WideName.isEmpty() ? AnsiToWideNew(item.Name) : item.WideName;
    // The cell is in the button face already: a ground of that colour would change no pixel.
    const QColor* ground = FixedColor == BtnFace ? nullptr : &FixedColor;
    if (item.PropType != TPropBase::pkGroup) {
        Text(p, TextRect(item, 0, rect, false), name, ground);
        return;
    }
    // The expand box: a minus sign while open, a plus sign while closed.
    const int x = r.l + 4 * item.Level;
    const auto* group = dynamic_cast<const TPropParent*>(&item);
    Fill(p, {x + 4, r.t + 4, x + 13, r.t + 13}, Qt::black);
    Fill(p, {x + 5, r.t + 5, x + 12, r.t + 12}, Qt::white);
    Fill(p, {x + 7, r.t + 8, x + 10, r.t + 9}, Qt::black);
    if (!group || group->Open == 0)
        Fill(p, {x + 8, r.t + 7, x + 9, r.t + 10}, Qt::black);
    Text(p, TextRect(item, 0, rect, false), name, ground);
}

void TPropGrid::DrawValue(QPainter& p, const TPropBase& item, const QRect& rect, const QRect& cellRect,
                          bool current) const
{
    const TR r = FromQRect(rect), cell = FromQRect(cellRect);
    const QString text = item.GetText();
    const QColor white(Qt::white);
    bool fromList = false;
    auto dropDown = [&] {
        const TR b{r.r - ButtonWidth, r.t, r.r, r.b};
        ButtonFace(p, b, BtnDown);
        Arrow(p, b, false, BtnDown);
    };
    if (!current) {
        if (item.PropType == TPropBase::pkComboBmp) {
            const QImage pic = PictureOf(item, true, &fromList);
            if (!pic.isNull())
                p.drawImage(r.l, r.t + (PictureRow - pic.height()) / 2, pic);
        } else {
            // On the button face already, as the names are.
            Text(p, TextRect(item, 1, rect, false), text, FixedColor == BtnFace ? nullptr : &FixedColor);
        }
        return;
    }
    switch (item.PropType) {
    case TPropBase::pkGroup:
        Fill(p, r, FixedColor);
        Text(p, TextRect(item, 1, rect, true), text, nullptr);
        break;
    case TPropBase::pkText:
    case TPropBase::pkTextVal:
        Fill(p, r, white);
        Text(p, TextRect(item, 1, rect, true), text, nullptr);
        break;
    case TPropBase::pkVal:
    case TPropBase::pkTxtMultiLine: {
        Fill(p, {r.l, r.t, r.r - ButtonWidth, r.b}, white);
        Text(p, TextRect(item, 1, rect, true), text, nullptr);
        quint8 up = 0;
        if (const auto* v = dynamic_cast<const TPropVal*>(&item))
            up = v->UpPressed;
        else if (const auto* m = dynamic_cast<const TPropTxtMultiLine*>(&item))
            up = m->UpPressed;
        const TR ub{r.r - ButtonWidth, r.t, r.r, r.t + 8}, db{r.r - ButtonWidth, r.t + 8, r.r, r.b};
        ButtonFace(p, ub, BtnDown && up);
        Arrow(p, ub, true, BtnDown && up);
        ButtonFace(p, db, BtnDown && !up);
        Arrow(p, db, false, BtnDown && !up);
        break;
    }
    case TPropBase::pkComboTxt:
    case TPropBase::pkComboVal:
        Fill(p, {r.l, r.t, r.r - ButtonWidth - 1, r.b}, white);
        Text(p, TextRect(item, 1, rect, true), text, nullptr);
        dropDown();
        break;
    case TPropBase::pkComboBmp: {
        const QImage pic = PictureOf(item, false, &fromList);
        if (!pic.isNull())
            p.drawImage(r.l, fromList ? r.t : r.t + (PictureRow - pic.height()) / 2, pic);
        dropDown();
        break;
    }
    case TPropBase::pkTxtDlg:
    case TPropBase::pkBmpDlg:
    case TPropBase::pkFontDlg:
    case TPropBase::pkDevDlg: {
        Fill(p, r, FixedColor);
        // The "..." button sits in the whole cell, over the edge.
        const TR b{cell.r - ButtonWidth, cell.t, cell.r, cell.b};
        ButtonFace(p, b, false, BtnDown);
        const int y = (b.t + b.b) / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (int x : {2, 7, 12})
            p.drawEllipse(QRect(b.l + x, y, 3, 3));
        Text(p, TextRect(item, 1, rect, true), text, nullptr);
        break;
    }
    default:
        Fill(p, r, FixedColor);
        break;
    }
}

TPropGrid::TRowLook TPropGrid::RowLook(int row) const
{
    TRowLook look;
    if (Row < 0 || Col < 0 || Row >= RowCount || row < 0 || row >= RowCount || row >= int(VisItems.size())
        || !VisItems[size_t(row)])
        return look;
    const TPropBase& item = *VisItems[size_t(row)];
    look.Name = item.WideName.isEmpty() ? AnsiToWideNew(item.Name) : item.WideName;
    look.Text = item.GetText();
    look.Kind = item.PropType;
    look.Level = item.Level;
    look.Child = item.Parent != nullptr;
    if (const auto* group = dynamic_cast<const TPropParent*>(&item))
        look.Open = group->Open != 0;
    look.Current = row == Row;
    if (look.Current) {
        look.Held = BtnDown;
        if (const auto* v = dynamic_cast<const TPropVal*>(&item))
            look.Up = v->UpPressed != 0;
        else if (const auto* m = dynamic_cast<const TPropTxtMultiLine*>(&item))
            look.Up = m->UpPressed != 0;
    }
    if (item.PropType == TPropBase::pkComboBmp) {
        bool fromList = false;
        look.Picture = PictureOf(item, !look.Current, &fromList).cacheKey();
        look.Listed = fromList;
    }
    return look;
}

TPropGrid::TGridLook TPropGrid::GridLook() const
{
    return {ColWidths[0], ColWidths[1], TopRow, DefaultRowHeight, GridLineWidth, FixedColor.rgba(), Font};
}

QRect TPropGrid::RowRect(int place, int width) const
{
    const int step = DefaultRowHeight + GridLineWidth;
    return QRect(0, place * step, width, step);
}

int TPropGrid::Places(int height) const
{
    const int step = DefaultRowHeight + GridLineWidth;
    return step > 0 ? (std::max(height, 0) + step - 1) / step : 0;
}

void TPropGrid::Paint(QPainter& p, const QSize& view, const QRect& part) const
{
    const QRect all(QPoint(0, 0), view);
    Paint(p, view, QRegion(part.isNull() ? all : part & all));
}

void TPropGrid::Paint(QPainter& p, const QSize& view, const QRegion& part) const
{
    Paint(p, view, part, nullptr);
}

void TPropGrid::KeepCellsOf(QImage::Format format) const
{
    const TCellsOf of{FixedColor.rgba(), GridLineWidth, Font, format};
    if (of == FCellsOf)
        return;
    FCells.clear();
    FCells.setMaxCost(1 << 20);  // pixels
    FStrips.clear();
    FStrips.setMaxCost(1 << 19);
    FGrounds.clear();
    FLinedGrounds.clear();
    FFaces.clear();
    FCellsOf = of;
}

const QImage* TPropGrid::Cell(QImage::Format format, int col, int row, const QRect& cell,
                              const TRowLook& rowLook) const
{
    // A cell is keyed by what it shows: the name cell by the name's look, the value cell by
    // the value's.
    TCellKey key{col, cell.width(), cell.height(), rowLook};
    TRowLook& look = key.Look;
    if (col == 0) {
        look.Text.clear();
        look.Held = look.Up = look.Listed = false;
        look.Picture = 0;
    } else {
        look.Name.clear();
        look.Level = 0;
        look.Child = look.Open = false;
    }
    if (const QImage* kept = FCells.object(key))
        return kept;
    const int line = GridLineWidth;
    const QRect at(QPoint(0, 0), cell.size());
    const TPropBase* item = Drawn(row);
    std::unique_ptr<QImage> image;
    if (item) {
        // The face, edge and dotted line are the same in every cell of that size and edit
        // look: drawn once, then copied, and the names and values drawn on the copy.
        const TGroundKey groundKey{cell.width(), cell.height(), row == Row};
        auto ground = FGrounds.constFind(groundKey);
        if (ground == FGrounds.cend()) {
            if (FGrounds.size() > 64) {
                FGrounds.clear();
                FLinedGrounds.clear();
                FFaces.clear();
            }
            QImage drawn(cell.width() + line, cell.height() + line, format);
            drawn.fill(Qt::white);
            QPainter q(&drawn);
            q.setRenderHint(QPainter::Antialiasing, false);
            DrawGround(q, at, groundKey.Current);
            q.end();
            ground = FGrounds.insert(groundKey, drawn);
        }
        // A name, or a value off the current row, is a text alone on the face: the lined
        // ground with the text put in its place, no painter and no glyph drawn again. The
        // grid lines lie outside the text's place, so they may come first.
        if (const std::optional<TFaceText> face = FaceText(*item, col, at, groundKey.Current)) {
            auto lined = FLinedGrounds.constFind(groundKey);
            if (lined == FLinedGrounds.cend()) {
                // The lines are of one opaque colour: their pixels are set as a fill leaves
                // them, without a painter.
                QImage drawn = ground->copy();
                const QRgb lineColour = GridLine.rgba();
                for (int y = 0; y < drawn.height(); ++y) {
                    auto* pixels = reinterpret_cast<QRgb*>(drawn.scanLine(y));
                    std::fill(pixels + (y < cell.height() ? cell.width() : 0), pixels + drawn.width(), lineColour);
                }
                lined = FLinedGrounds.insert(groundKey, drawn);
            }
            // Each pixel written once: the lined ground's, the text's strip over its place.
            image = std::make_unique<QImage>(lined->size(), lined->format());
            if (!PutText(*image, *lined, groundKey, *face))
                image.reset();
        }
        if (!image) {
            image = std::make_unique<QImage>(ground->copy());
            QPainter q(image.get());
            q.setRenderHint(QPainter::Antialiasing, false);
            q.setPen(QPen(Qt::black, 0, Qt::SolidLine));
            DrawContent(q, *item, col, at, groundKey.Current);
            q.fillRect(QRect(cell.width(), 0, line, cell.height() + line), GridLine);
            q.fillRect(QRect(0, cell.height(), cell.width() + line, line), GridLine);
        }
    } else {
        image = std::make_unique<QImage>(cell.width() + line, cell.height() + line, format);
        image->fill(Qt::white);
        QPainter q(image.get());
        DrawCell(q, col, row, at);
        q.fillRect(QRect(cell.width(), 0, line, cell.height() + line), GridLine);
        q.fillRect(QRect(0, cell.height(), cell.width() + line, line), GridLine);
    }
    // Every pixel is opaque: copied as it is, not blended.
    if (format == QImage::Format_ARGB32_Premultiplied)
        image->reinterpretAsFormat(QImage::Format_RGB32);
    const QImage* made = image.get();
    return FCells.insert(key, image.release(), qsizetype(made->width()) * made->height()) ? made : nullptr;
}

namespace {

// The one colour of every pixel of the rectangle (within the image), if it has one.
std::optional<QRgb> OneColour(const QImage& img, const QRect& r)
{
    if (r.isEmpty() || !img.rect().contains(r))
        return std::nullopt;
    const QRgb first = reinterpret_cast<const QRgb*>(img.constScanLine(r.top()))[r.left()];
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y)) + r.left();
        if (std::any_of(row, row + r.width(), [first](QRgb c) { return c != first; }))
            return std::nullopt;
    }
    return first;
}

}

bool TPropGrid::PutText(QImage& cell, const QImage& lined, const TGroundKey& ground, const TFaceText& face) const
{
    const QRect& place = face.Place;
    const QImage* strip = nullptr;
    if (!face.Text.isEmpty() && !place.isEmpty()) {  // else Text draws nothing
        const QString s = Fitted(face.Text, place.width());
        if (!Literal(s))
            return false;
        // Text blends its glyphs into what lies in the place: the strip's are blended into the
        // same colour.
        const TFaceKey faceKey{ground, place};
        auto one = FFaces.constFind(faceKey);
        if (one == FFaces.cend())
            one = FFaces.insert(faceKey, OneColour(lined, place));
        if (!*one)
            return false;
        const TStripKey key{s, place.height(), **one};
        strip = FStrips.object(key);
        if (!strip) {
            // Drawn as Text draws it, from the strip's corner and cut at the strip, two font
            // heights wider than the text. A text laid out wider than the strip less one height,
            // or with ink in its last column, may reach on: such a text is drawn in place. A
            // text cut with an ellipsis is new and fits its place: the place's width stands for
            // its own, not measured.
            const int margin = QFontMetrics(Font).height();
            const int wide = s == face.Text ? TextWidth(s) : place.width();
            auto made = std::make_unique<QImage>(wide + 2 * margin, place.height(), lined.format());
            made->fill(uint(**one));
            const QStaticText& shaped = Shaped(s);
            QPainter q(made.get());
            q.setRenderHint(QPainter::Antialiasing, false);
            q.setPen(QPen(Qt::black, 0, Qt::SolidLine));
            q.setClipRect(made->rect());
            q.setFont(Font);
            q.setPen(Qt::black);
            q.drawStaticText(QPoint(0, 0), shaped);
            q.end();
            if (shaped.size().width() + margin > made->width()
                || !OneColour(*made, QRect(made->width() - 1, 0, 1, made->height())))
                *made = QImage();
            const qsizetype cost = std::max<qsizetype>(qsizetype(made->width()) * made->height(), 1);
            const QImage* kept = made.get();
            strip = FStrips.insert(key, made.release(), cost) ? kept : nullptr;
            if (!strip)
                return false;
        }
        if (strip->isNull())
            return false;
    }
    // The cell is the lined ground, with the strip over the text's place where it reaches.
    const qsizetype line = lined.bytesPerLine();
    uchar* to = cell.bits();
    const uchar* from = lined.constBits();
    if (!strip) {
        std::memcpy(to, from, size_t(lined.sizeInBytes()));
        return true;
    }
    const int width = std::min(strip->width(), place.width());
    const size_t left = size_t(place.left()) * sizeof(QRgb), middle = size_t(width) * sizeof(QRgb);
    const size_t right = size_t(line) - left - middle;
    const int top = place.top(), below = place.top() + place.height();
    std::memcpy(to, from, size_t(line) * size_t(top));
    for (int y = top; y < below; ++y) {
        uchar* row = to + line * y;
        const uchar* ground = from + line * y;
        std::memcpy(row, ground, left);
        std::memcpy(row + left, strip->constScanLine(y - top), middle);
        std::memcpy(row + left + middle, ground + left + middle, right);
    }
    std::memcpy(to + line * below, from + line * below, size_t(line) * size_t(lined.height() - below));
    return true;
}

void TPropGrid::Paint(QPainter& p, const QSize& view, const QRegion& part, const std::vector<TRowLook>* looks,
                      const TPutCell& put) const
{
    const int step = DefaultRowHeight + GridLineWidth;
    const QRegion shown = part & QRect(QPoint(0, 0), view);
    // Cells are kept in the device's own format (a widget's: one whose texts are blended as
    // on the screen), so a kept cell is the same pixels as one drawn in place.
    const QPaintDevice* device = p.device();
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    if (device && device->devType() == QInternal::Image)
        format = static_cast<const QImage*>(device)->format();
    const bool keep = device && device->devicePixelRatio() == 1 && step > 0 && ColWidths[0] > 0
                      && ColWidths[1] > 0
                      && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
                          || format == QImage::Format_ARGB32_Premultiplied);
    // The kept cells go when what every cell shows besides its row changes: checked once a paint.
    if (keep)
        KeepCellsOf(format);
    int rows = 0;
    for (int row = std::max(TopRow, 0); row < RowCount; ++row, ++rows) {
        const int y = (row - TopRow) * step;
        if (y >= view.height())
            break;
        if (!shown.intersects(QRect(0, y, view.width(), step)))
            continue;
        // Both cells are found by the row's look: looked up once.
        std::optional<TRowLook> own;
        const size_t place = size_t(row - TopRow);
        const TRowLook* look = nullptr;
        if (keep)
            look = looks && place < looks->size() ? &(*looks)[place] : &own.emplace(RowLook(row));
        for (int c = 0; c < ColCount; ++c) {
            const QRect cr = CellRect(c, row);
            const QRect area(cr.left(), cr.top(), cr.width() + GridLineWidth, step);
            if (!shown.intersects(area))
                continue;
            if (const QImage* kept = keep ? Cell(format, c, row, cr, *look) : nullptr) {
                if (put)
                    put(area.topLeft(), *kept);
                else
                    p.drawImage(area.topLeft(), *kept);
                continue;
            }
            p.fillRect(area, Qt::white);
            DrawCell(p, c, row, cr);
            p.fillRect(QRect(cr.right() + 1, cr.top(), GridLineWidth, step), GridLine);
            p.fillRect(QRect(cr.left(), cr.bottom() + 1, cr.width() + GridLineWidth, GridLineWidth), GridLine);
        }
    }
    // White where no row is: below the last and right of the columns.
    const QRect cells(0, 0, CellRect(ColCount - 1, 0).right() + 1 + GridLineWidth, rows * step);
    for (const QRect& r : shown - cells)
        p.fillRect(r, Qt::white);
}

/*
 * Builds sheets of buttons, messages, lamps, animated pictures and property rows in chosen states
 * and saves each sheet as a PNG. Objects are placed through TSheet, which remembers them and
 * paints them together; the property grid gets its rows from AddRow and is painted directly. Apart
 * from one check on an overlong text, the code here compares nothing, so a changed look has to be
 * seen in the pictures. Each object gets its pictures, texts and fields before the call that
 * selects a state or repaints it.
 */
#include "KivObj/TActBmp.h"
#include "KivObj/TKivBtn.h"
#include "KivObj/TKivParamSet.h"
#include "KivObj/TKivRes.h"
#include "KivObj/TLight.h"
#include "KivObj/TMonoCanvas.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TPanelFont.h"
#include "KivObj/TPropComboBmp.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropComboVal.h"
#include "KivObj/TPropFontDlg.h"
#include "KivObj/TPropGrid.h"
#include "KivObj/TPropParent.h"
#include "KivObj/TPropTxtMultiLine.h"
#include "KivObj/TPropVal.h"
#include "support/KivObj/TRenderSheet.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Renders the state-bearing objects and the property grid as the page and the inspector
// show them, into PNG files beside the test program (KivObjRender/), for a person to look at.
namespace {

// Sheets of objects of one type at zoom 4; each Place also sizes the object (and its bitmap).
class TSheet {
public:
    // A width of 0 leaves the object at its own size, and h is then ignored. The object is
    // remembered here as well, since Paint draws from that list.
    template <typename T> T* Place(int x, int y, int w = 0, int h = 0)
    {
        T* o = FSheet.Place<T>(x, y);
        if (w > 0)
            FSheet.Size(o, w, h);
        FObjs.push_back(o);
        return o;
    }
    QImage Paint(int w, int h) const { return FSheet.Paint(FObjs, w, h); }

private:
    TRenderSheet FSheet;
    std::vector<TKivObj*> FObjs;
};

// The grid takes ownership of the row, and the returned pointer is for setting it up further. A
// parent has to be added before its children, which need its pointer; a null parent makes a
// top-level row. The extra arguments go to the row's constructor, as the kind does for a plain
// TPropBase.
template <typename T, typename... A> T* AddRow(TPropGrid& g, const char* name, TPropBase* parent, A... args)
{
    auto item = std::make_unique<T>(args...);
    T* raw = item.get();
    raw->Name = name;
    raw->Parent = parent;
    g.Items.push_back(std::move(item));
    return raw;
}

// The length is stored beside the text and has to agree with it; the third field stays empty.
TnvLine Line(const QString& s)
{
    return TnvLine{qint32(s.size()), s, {}};
}

// A little lamp picture: a ring, filled when on.
TKivBitmap Bulb(int d, bool on)
{
    // The canvas draws straight into this bitmap's image, so the bitmap has to exist before it and
    // outlive it.
    TKivBitmap b(d, d);
    TMonoCanvas c(b.Image());
    c.BrushBlack = on;
    c.Ellipse(0, 0, d, d);
    return b;
}

} // namespace

TEST(StateRender, ButtonsAndParameterWrites)
{
    TSheet s;
    const struct {
        quint8 Surface;
        const char* Text;
        quint8 TxtH, TxtV, BmpH, BmpV;
    } faces[] = {{0, "NONE", 2, 2, 0, 2}, {1, "RUN", 1, 2, 0, 2}, {2, "STOP", 2, 1, 2, 0}, {4, "HIDDEN", 2, 2, 2, 2}};
    int x = 2;
    for (const auto& f : faces) {
        auto* b = s.Place<TKivBtn>(x, 2, 44, 24);
        b->SetSurface(f.Surface);
        b->SetTxtHPos(f.TxtH);
        b->SetTxtVPos(f.TxtV);
        b->SetBmpHPos(f.BmpH);
        b->SetBmpVPos(f.BmpV);
        b->StateBmps[0] = Bulb(10, true);
        b->StateTxts[0] = Line(QString::fromLatin1(f.Text));
        // State 0 is selected only now that its picture and text are in place.
        b->SetBtnPt(0);
        // 44 wide and a gap of 4: the fourth button ends at 2 + 3 * 48 + 44 = 190, inside the
        // sheet's 196.
        x += 48;
    }
    auto* round = s.Place<TKivBtn>(2, 30, 30, 30);
    round->SetSurface(3);
    round->StateTxts[1] = Line(QStringLiteral("ON"));
    round->SetBtnPt(1);
    for (int n = 0; n < 4; ++n) {
        auto* b = s.Place<TKivBtn>(36 + n * 38, 30, 36, 16);
        b->ObjFontName = QStringLiteral("DejaVu Sans");
        b->FontSet(n);
        b->StateTxts[0] = Line(QStringLiteral("F%1").arg(n + 8));
        b->SetBtnPt(0);
    }
    auto* mask = s.Place<TKivBtn>(36, 48, 60, 14);
    mask->ObjFontName = QStringLiteral("MS Sans Serif");
    mask->FontSet(1);
    mask->BtnKind = 7;
    mask->RdOn = 1;
    mask->IntNum = 4;
    mask->DecNum = 1;
    // No state is selected on this button, so the fields assigned above need a repaint of their
    // own.
    mask->BmpRePaint();
    TRenderSheet::Save(s.Paint(196, 64), "KivBtn.png");

    TSheet ps;
    auto* small = ps.Place<TKivParamSet>(2, 2, 20, 10);
    small->BmpRePaint();
    auto* par = ps.Place<TKivParamSet>(26, 2, 48, 18);
    par->SetSurface(2);
    par->ObjFontName = QStringLiteral("DejaVu Sans");
    par->FontSet(0);
    par->StateTxts[0] = Line(QStringLiteral("SET"));
    par->SetBtnPt(0);
    TRenderSheet::Save(ps.Paint(78, 22), "KivParamSet.png");
}

TEST(StateRender, Messages)
{
    TSheet s;
    auto* plain = s.Place<TMsgTxt>(2, 2, 90, 14);
    plain->ObjFont = QFont(QStringLiteral("DejaVu Sans"), 9);
    plain->SetStateNum(3);
    plain->SetStateTxt(0, QStringLiteral("Motor stopped"));
    plain->SetStateTxt(1, QStringLiteral("Motor running"));
    plain->SetStateTxt(2, QStringLiteral("Overload!"));
    plain->SetMsgPt(1);
    auto* rev = s.Place<TMsgTxt>(2, 18, 90, 14);
    rev->ObjFont = TPanelFont::Font(2);
    rev->SetStateNum(3);
    rev->SetStateTxt(0, QStringLiteral("LOW"));
    rev->SetStateTxt(2, QStringLiteral("HIGH (reversed)"));
    rev->Reverse = 1;
    rev->SetMsgPt(0);
    auto* ticker = s.Place<TMsgTxt>(2, 34, 60, 8);
    ticker->ObjFont = TPanelFont::Font(0);
    ticker->SetStateTxt(0, QStringLiteral("<<TICKER"));
    ticker->Effect = 0x22;
    // A position set by hand shows one fixed moment of the movement, so the picture does not
    // depend on time.
    ticker->ScrollPos = 40;
    ticker->CurRangeSelect(0);
    auto* up = s.Place<TMsgTxt>(70, 34, 30, 16);
    up->ObjFont = TPanelFont::Font(1);
    up->SetStateTxt(0, QStringLiteral("UP"));
    up->Effect = 0x20;
    up->ScrollPos = 12;
    up->CurRangeSelect(0);
    auto* longText = s.Place<TMsgTxt>(2, 46, 60, 12);
    longText->ObjFont = TPanelFont::Font(2);
    EXPECT_FALSE(longText->SetStateTxt(0, QString(40, QLatin1Char('#'))));  // cut when painted
    longText->SetMsgPt(0);
    TRenderSheet::Save(s.Paint(104, 60), "MsgTxt.png");
}

TEST(StateRender, LampsAndAnimatedPictures)
{
    TSheet s;
    for (int i = 0; i < 3; ++i) {
        auto* l = s.Place<TLight>(2 + i * 42, 2, 40, 24);
        l->ObjFont = TPanelFont::Font(i == 2 ? 2 : 0);
        l->StateBmps[0] = Bulb(12, false);
        l->StateBmps[1] = Bulb(12, true);
        l->StateTxts[0] = Line(QStringLiteral("OFF"));
        l->StateTxts[1] = Line(QStringLiteral("ON"));
        l->SetBmpHPos(quint8(i));
        // The middle lamp has picture and text both at horizontal place 1, so they differ in the
        // vertical one: 2 for the picture, 1 for the text.
        l->SetBmpVPos(quint8(i == 1 ? 2 : 0));
        l->SetTxtHPos(quint8(2 - i));
        l->SetTxtVPos(1);
        l->SetBmpPt(i % 2);
    }
    TRenderSheet::Save(s.Paint(130, 28), "Light.png");

    TSheet as;
    for (int i = 0; i < 4; ++i) {
        auto* a = as.Place<TActBmp>(2 + i * 24, 2);
        a->SetStateNum(4);
        for (int k = 0; k < 4; ++k) {
            // Each state's picture has its own width, 16, 18, 20 and 22, and its bar grows from 3
            // to 12 pixels, so the sheet tells the states apart.
            TKivBitmap pic(16 + 2 * k, 16);
            TMonoCanvas c(pic.Image());
            c.Rectangle(0, 0, pic.Width(), 16);
            c.BrushBlack = true;
            c.FillRect(2, 2, 2 + 3 * (k + 1), 14);
            a->StateBmps[k] = pic;
        }
        a->SetBmpPt(i);
    }
    TRenderSheet::Save(as.Paint(100, 20), "ActBmp.png");
}

TEST(StateRender, PropertyGrid)
{
    TPropGrid g;
    g.SetDefaultColWidth(160);
    g.SetPropType(12);
    g.SetVisiblePropType(12);
    auto* pos = AddRow<TPropParent>(g, "Position", nullptr);
    pos->Open = 1;
    auto* left = AddRow<TPropVal>(g, "Left", pos);
    left->SetMax(100);
    left->SetValue(12);
    auto* lines = AddRow<TPropTxtMultiLine>(g, "Lines", pos);
    lines->SetText(QStringLiteral("RUN / STOP"));
    auto* face = AddRow<TPropComboTxt>(g, "Face", pos);
    face->List = {QStringLiteral("None"), QStringLiteral("Single frame"), QStringLiteral("Double frame")};
    face->ItemIndex = 2;
    auto* unit = AddRow<TPropComboBmp>(g, "Unit", pos);
    unit->ResStem = QStringLiteral("STEMP_");
    unit->BmpCount = 2;
    unit->BmpIndex = 0;
    auto* look = AddRow<TPropParent>(g, "Look", nullptr);
    look->Open = 0;
    look->Level = 1;
    auto* font = AddRow<TPropFontDlg>(g, "Font", nullptr);
    font->Font = QFont(QStringLiteral("DejaVu Sans"), 9);
    auto* dev = AddRow<TPropBase>(g, "&Device", nullptr, TPropBase::pkDevDlg);
    dev->SetText(QStringLiteral("D100"));
    auto* port = AddRow<TPropComboVal>(g, "Port", nullptr);
    port->ItemIndex = 1;
    port->ValOffset = 1;
    AddRow<TPropBase>(g, "Text", nullptr, TPropBase::pkText)->SetText(QStringLiteral("Hello"));
    g.GridInitial();
    // The whole grid with a number row current and its up arrow held, then the current row
    // of every other kind, one strip each.
    const int step = g.DefaultRowHeight + g.GridLineWidth;
    // Rows count from 0 with Position's four children shown, so Position has to stay open for
    // these numbers to fit. Row 1 is left out because the whole grid shows it as current, and row
    // 5, Look, because it is of the same kind as row 0.
    const int strips[] = {0, 2, 3, 4, 6, 7, 8, 9};
    QImage all(2 * (160 + 1), g.RowCount * step + int(std::size(strips)) * (step + 2), QImage::Format_RGB32);
    all.fill(Qt::white);
    QPainter p(&all);
    g.Row = 1;
    g.BtnDown = true;
    left->UpPressed = 1;
    QImage grid(all.width(), g.RowCount * step, QImage::Format_RGB32);
    {
        // The inner block ends this painter before the grid image is drawn into the sheet; the
        // loop below calls end() for the same reason.
        QPainter q(&grid);
        g.Paint(q, grid.size());
    }
    p.drawImage(0, 0, grid);
    g.BtnDown = false;
    int y = grid.height() + 2;
    for (int row : strips) {
        g.Row = row;
        QPainter q(&grid);
        g.Paint(q, grid.size());
        q.end();
        // The whole grid is painted again for each strip, but only the current row is cut out: row
        // 3 starts at 3 * step.
        p.drawImage(0, y, grid.copy(0, row * step, grid.width(), step));
        y += step + 2;
    }
    p.end();
    TRenderSheet::Save(all, "PropGrid.png");
}

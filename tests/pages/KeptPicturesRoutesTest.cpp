// Pictures of messages, buttons, clocks, lamps and animated pictures kept from one opening of a
// page to the next: after every route that changes what an object's paint gives (its record
// edited and stored, a button's face hidden, a clock's format and font, an animated picture's
// size, the zoom, the main window's font), every object of the page opened stands value for
// value as its own paint leaves it: its picture, its selection corners, its font and cells,
// its place and size, a clock's picture names.
#include "support/pages/PageFixture.h"

#include "bench/BenchPages.h"
#include "KivObj/TActBmp.h"
#include "KivObj/TKivBtnBase.h"
#include "KivObj/TLight.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TRtc.h"
#include "pages/TSharedPictures.h"

#include <array>
#include <functional>

namespace {

struct TAsPainted {
    QImage Picture;
    std::array<QPoint, 4> Corners;
    QString Font;
    int FontSize = 0, CellWidth = 0, CellHeight = 0;
    QRect Place;
    QString ClockNames;
    bool operator==(const TAsPainted&) const = default;
};

TAsPainted AsNow(const TKivObj& o)
{
    TAsPainted s{o.ObjBmp.Image().copy(), {o.SelRgn[0], o.SelRgn[1], o.SelRgn[2], o.SelRgn[3]}, o.ObjFont.toString(),
                 o.fontsize, o.CellWidth, o.CellHeight, QRect(o.Left, o.Top, o.Width, o.Height), {}};
    if (const auto* c = dynamic_cast<const TRtc*>(&o))
        s.ClockNames = c->ResName + QLatin1Char('|') + c->FmtName + QLatin1Char('|') + c->CellSuffix;
    return s;
}

bool KeptKind(const TKivObj& o)
{
    return dynamic_cast<const TMsgTxt*>(&o) || dynamic_cast<const TKivBtnBase*>(&o) || dynamic_cast<const TRtc*>(&o)
           || dynamic_cast<const TLight*>(&o) || dynamic_cast<const TActBmp*>(&o);
}

// Each object of the page compared with what its own paint leaves; returns how many of the
// kinds kept were given a kept picture (one the store holds too).
int ExpectAsPainted(const THmPage& page, const std::string& turn)
{
    int kept = 0;
    for (const auto& o : *page.ObjList) {
        kept += KeptKind(*o) && !o->ObjBmp.Image().isDetached();
        const TAsPainted shown = AsNow(*o);
        o->BmpRePaint();
        EXPECT_TRUE(shown == AsNow(*o)) << turn << ", type " << o->ObjType << " at " << o->Left << "," << o->Top;
    }
    return kept;
}

class KeptPictures : public PageTest {};

TEST_F(KeptPictures, EveryRouteShowsWhatPaintingShows)
{
    BenchPages::UseModel(BenchPages::LargeModel);
    const QByteArray block = BenchPages::MixedPage();
    THmPage* a = OpenPage(AddPage(block));
    THmPage* b = OpenPage(AddPage(block));
    THmPage* c = OpenPage(AddPage(block));
    const auto open = [](THmPage* p) { p->FormActivate(p); };
    const auto each = [](THmPage* p, const std::function<void(TKivObj&)>& f) {
        for (const auto& o : *p->ObjList)
            f(*o);
    };
    struct TRoute {
        const char* Name;
        std::function<THmPage*()> Steps;  // the page then compared
    };
    const TRoute routes[] = {
        {"first opened", [&] { open(a); return a; }},
        {"the same block opened again", [&] { open(b); return b; }},
        {"texts, faces, clock formats and fonts edited and stored", [&] {
             open(a);
             int n = 0;
             each(a, [&](TKivObj& o) {
                 ++n;
                 if (auto* btn = dynamic_cast<TKivBtnBase*>(&o)) {
                     if (!btn->StateTxts.isEmpty())
                         btn->StateTxts[0] = {6, QStringLiteral("Edited"), "Edited"};
                     btn->SetSurface(quint8(n % 5));
                     btn->FontSet(n % 4);
                 } else if (auto* clock = dynamic_cast<TRtc*>(&o)) {
                     clock->TimeMode = quint8((clock->TimeMode & 0xF0) | (n % 3));
                     clock->FontSet(n % 4);
                 } else if (auto* lamp = dynamic_cast<TLight*>(&o)) {
                     if (!lamp->StateTxts.isEmpty())
                         lamp->StateTxts[0] = {4, QStringLiteral("Lamp"), "Lamp"};
                 } else if (auto* act = dynamic_cast<TActBmp*>(&o)) {
                     // A picture of another size: the object takes it.
                     if (!act->StateBmps.isEmpty()) {
                         TKivBitmap pic(18 + n % 9, 10 + n % 5);
                         pic.Fill(true);
                         act->StateBmps[0] = pic;
                     }
                 } else if (auto* msg = dynamic_cast<TMsgTxt*>(&o)) {
                     if (!msg->StateTxts.isEmpty())
                         msg->StateTxts[0] = {3, QStringLiteral("Msg"), "Msg"};
                 } else {
                     return;
                 }
                 o.BmpRePaint();
             });
             Main().Modified = true;
             open(b);  // a stored; b still shows the block as it was
             return b;
         }},
        {"the edited page opened again", [&] { open(a); return a; }},
        {"the edited block opened in another window", [&] {
             Block(c->PageNo) = Block(a->PageNo);
             open(c);
             return c;
         }},
        {"at another zoom", [&] {
             open(a);
             Main().SetPgZoom(c, 3);
             open(c);
             return c;
         }},
        {"under another main window font", [&] {
             open(a);
             QFont f = Main().font();
             f.setPointSize(f.pointSize() + 4);
             Main().setFont(f);
             open(c);
             return c;
         }},
    };
    for (const TRoute& r : routes) {
        THmPage* page = r.Steps();
        ASSERT_TRUE(page->ObjList) << r.Name;
        EXPECT_GT(ExpectAsPainted(*page, r.Name), 0) << r.Name << ": no object of the kinds kept was given a kept picture";
    }
}

// A lamp held from painting keeps the picture it has, as its own paint leaves it.
TEST_F(KeptPictures, ALampHeldFromPaintingIsLeftAsItIs)
{
    BenchPages::UseModel(BenchPages::LargeModel);
    THmPage* page = OpenPage(AddPage({}));
    page->FormActivate(page);
    TKivObj* lamp = page->AddObj(18, 0, 0);
    ASSERT_TRUE(lamp);
    TSharedPictures store;
    store.Use(TPageEnv::FromProject());
    const QByteArray tail("a lamp's record past its rectangle");
    lamp->PaintHeld = true;
    lamp->ObjBmp.Fill(true);
    const QImage held = lamp->ObjBmp.Image().copy();
    store.Paint(*lamp, tail);
    EXPECT_EQ(lamp->ObjBmp.Image(), held);
    lamp->PaintHeld = false;
    store.Paint(*lamp, tail);
    EXPECT_NE(lamp->ObjBmp.Image(), held);
    // Held again: nothing kept is handed to it.
    lamp->PaintHeld = true;
    lamp->ObjBmp.Fill(true);
    store.Paint(*lamp, tail);
    EXPECT_EQ(lamp->ObjBmp.Image(), held);
}

// An animated picture given a kept picture takes the picture's size as its paint gives it,
// whatever size it was read with.
TEST_F(KeptPictures, AnAnimatedPictureTakesTheSizeOfItsKeptPicture)
{
    BenchPages::UseModel(BenchPages::LargeModel);
    THmPage* page = OpenPage(AddPage({}));
    page->FormActivate(page);
    TSharedPictures store;
    store.Use(TPageEnv::FromProject());
    const QByteArray tail("an animated picture's record past its rectangle");
    const auto read = [&](bool kept) {
        auto* act = dynamic_cast<TActBmp*>(page->AddObj(6, 0, 0));
        EXPECT_TRUE(act);
        if (!act)
            return TAsPainted{};
        TKivBitmap pic(21, 13);
        pic.Fill(true);
        act->StateBmps[0] = pic;
        act->CurPt = 0;
        act->SetWidth(90);  // read with another size than its picture's
        act->SetHeight(70);
        act->RecordSelRgn();
        store.Paint(*act, tail);
        EXPECT_EQ(!act->ObjBmp.Image().isDetached(), kept);
        return AsNow(*act);
    };
    const TAsPainted painted = read(true), kept = read(true);
    EXPECT_NE(painted.Place.width(), 90);
    EXPECT_TRUE(painted == kept);
}

}

// A page paint leaves out the objects that lie wholly beneath opaque ones in the part it
// paints (a click on a dense page repaints two small places with dozens of objects under
// each). Nothing may change on the screen: every kind says truly where it draws and what it
// covers, the cover is exact to the pixel, and every part of a dense page comes out as drawn
// object by object.
#include "support/pages/PageFixture.h"
#include "support/pages/PagePictures.h"

#include "bench/BenchPages.h"
#include "pages/TCoverMask.h"
#include "pages/TPageCanvas.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <random>
#include <set>

namespace {

// The page drawn object by object on a pixmap, whose painter leaves nothing out.
QImage EachObjectDrawn(THmPage& page, bool grid)
{
    QPixmap out(page.ClientSize());
    out.fill(Qt::white);
    QPainter p(&out);
    DrawEachObject(p, page, grid);
    p.end();
    return out.toImage().convertToFormat(QImage::Format_RGB32);
}

// First differing pixel of two pictures of one size, for the message.
QString FirstOff(const QImage& a, const QImage& b, QPoint at = {})
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 against %4")
                    .arg(at.x() + x).arg(at.y() + y).arg(a.pixel(x, y), 8, 16).arg(b.pixel(x, y), 8, 16);
    return {};
}

// An object that counts its paints, drawn as the plain kinds are.
class TCountedObj final : public TKivObj {
public:
    int Paints = 0;
    void Paint(QPainter& p) override
    {
        ++Paints;
        TKivObj::Paint(p);
    }
};

}

// The cover answers as a test of every pixel does: parts at odd places and widths across
// words, rectangles reaching out of the part, empty ones.
TEST(CoverMask, HiddenBeneathAnswersAsEveryPixelTested)
{
    std::mt19937 rng(20261216);
    const auto in = [&rng](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); };
    for (int round = 0; round < 300; ++round) {
        const QRect part(in(-40, 40), in(-40, 40), in(1, 200), in(1, 50));
        TCoverMask mask(part);
        std::vector<char> covered(size_t(part.width() * part.height()), 0);
        const auto at = [&](int x, int y) -> char& {
            return covered[size_t((y - part.top()) * part.width() + x - part.left())];
        };
        for (int step = 0; step < 40; ++step) {
            const QRect r(in(part.left() - 20, part.right() + 5), in(part.top() - 20, part.bottom() + 5), in(0, 90),
                          in(0, 30));
            const QRect clipped = r & part;
            if (rng() % 3 == 0) {
                mask.Add(r);
                for (int y = clipped.top(); y <= clipped.bottom() && !clipped.isEmpty(); ++y)
                    for (int x = clipped.left(); x <= clipped.right(); ++x)
                        at(x, y) = 1;
                continue;
            }
            bool want = true;
            for (int y = clipped.top(); y <= clipped.bottom() && !clipped.isEmpty() && want; ++y)
                for (int x = clipped.left(); x <= clipped.right() && want; ++x)
                    want = at(x, y);
            ASSERT_EQ(mask.Covers(r), want) << "round " << round << ", step " << step << ": part " << part.x() << ","
                                            << part.y() << " " << part.width() << "x" << part.height() << ", rect "
                                            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        }
    }
}

// Every kind, as read from a page and as the factory makes it, selected or not, drawing its
// bitmap or in paint mode: drawn over black and over white, it leaves every pixel outside
// what it says it may draw on as it was, and every pixel it says it covers the same.
TEST_F(PageTest, HiddenBeneathEveryKindSaysTrulyWhereItDrawsAndWhatItCovers)
{
    const auto check = [](TKivObj& o, const QString& name) {
        const TKivObj::TPaintReach reach = o.PaintReach();
        EXPECT_EQ(reach.Covers & reach.Within, reach.Covers) << qPrintable(name) << ": covers beyond its reach";
        const QRect bound = (reach.Within | QRect(0, 0, o.Width, o.Height)).adjusted(-12, -12, 12, 12);
        std::vector<QImage> drawn;
        for (QRgb under : {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(90, 160, 30)}) {
            QImage pic(bound.size(), QImage::Format_RGB32);
            pic.fill(under);
            QPainter p(&pic);
            p.translate(-bound.topLeft());
            o.Paint(p);
            p.end();
            int outside = 0;
            for (int y = 0; y < pic.height(); ++y)
                for (int x = 0; x < pic.width(); ++x)
                    outside += !reach.Within.contains(bound.topLeft() + QPoint(x, y)) && pic.pixel(x, y) != (under | 0xFF000000u);
            EXPECT_EQ(outside, 0) << qPrintable(name) << ": pixels drawn outside its reach";
            drawn.push_back(pic);
        }
        const QRect covers = reach.Covers.translated(-bound.topLeft());
        for (size_t i = 1; i < drawn.size() && !covers.isEmpty(); ++i)
            EXPECT_TRUE(drawn[i].copy(covers) == drawn[0].copy(covers))
                << qPrintable(name) << ": shows what lay beneath where it says it covers: "
                << qPrintable(FirstOff(drawn[i].copy(covers), drawn[0].copy(covers), reach.Covers.topLeft()));
    };
    std::set<int> kinds;
    for (int model : {BenchPages::SmallModel, BenchPages::LargeModel})
        for (int zoom : {1, 2, 4}) {
            BenchPages::UseModel(model);
            THmPage* page = OpenPage(AddPage(BenchPages::MixedPage(zoom)));
            page->Zoom = zoom;
            page->FormActivate(page);
            ASSERT_TRUE(page->ObjList);
            std::set<std::pair<int, bool>> seen;  // one object of each kind and paint mode
            for (const auto& o : *page->ObjList) {
                if (!seen.insert({o->ObjType, o->PaintMode}).second)
                    continue;
                kinds.insert(o->ObjType);
                for (bool paintMode : {o->PaintMode, !o->PaintMode})
                    for (bool selected : {false, true}) {
                        o->PaintMode = paintMode;
                        o->Selected = selected;
                        check(*o, QStringLiteral("model %1, zoom %2, kind %3, paint mode %4, selected %5")
                                      .arg(model).arg(zoom).arg(o->ObjType).arg(paintMode).arg(selected));
                    }
            }
            Main().PgFormList.removeAll(page);
            delete page;
            Main().PgDataList.clear();
        }
    // And as the factory makes each kind, those a page never reads among them.
    BenchPages::UseModel(BenchPages::SmallModel);
    TPrntmp gen;
    std::set<int> made;
    for (TKivObjType t = 0; t < 40; ++t) {
        std::unique_ptr<TKivObj> o = gen.CreateObj(t);
        if (!o)
            continue;
        made.insert(t);
        BenchPages::Place(*o, 0, 0, BenchPages::CellSize(t));
        BenchPages::Fill(*o, t);
        o->BmpRePaint();
        for (float z : {1.0f, 3.0f}) {
            o->SetObjSize(z);
            for (bool selected : {false, true}) {
                o->Selected = selected;
                check(*o, QStringLiteral("made kind %1, size %2, selected %3").arg(t).arg(z).arg(selected));
            }
        }
    }
    for (TKivObjType t : BenchPages::Types)
        EXPECT_TRUE(kinds.count(t) || made.count(t)) << "kind " << t << " not tried";
    for (int t : {10, 11})
        EXPECT_TRUE(made.count(t)) << "kind " << t << " not made";
}

// A part of the dense page a click repaints (the object left, the object chosen, its outline
// a pixel beyond) and larger ones come out as the whole page drawn object by object shows
// them: with selection marks, hidden objects and objects that cover nothing among the others.
TEST_F(PageTest, HiddenBeneathEveryPartOfADensePageShowsAsDrawnObjectByObject)
{
    BenchPages::UseModel(BenchPages::LargeModel);
    for (int zoom : {1, 2})
        for (bool grid : {false, true}) {
            THmPage* page = OpenShown(BenchPages::MixedPage(13 * DevInfo->ObjNumber), zoom, grid);
            ASSERT_TRUE(page->ObjList);
            TObjList& objs = *page->ObjList;
            for (size_t i = 0; i < objs.size(); ++i) {
                objs[i]->Selected = i % 5 == 0;
                if (i % 23 == 7)
                    objs[i]->Visible = false;
                if (i % 19 == 4)
                    objs[i]->PaintMode = !objs[i]->PaintMode;
            }
            const QImage want = EachObjectDrawn(*page, grid);
            const QString name = QStringLiteral("zoom %1, grid %2").arg(zoom).arg(grid);
            const auto compare = [&](const QRect& part, const QString& what) {
                const QRect in = part & page->Canvas()->rect();
                const QImage got = PartPainted(*page, in);
                EXPECT_TRUE(got == want.copy(in))
                    << qPrintable(name) << ", " << qPrintable(what) << ": " << qPrintable(FirstOff(got, want.copy(in), in.topLeft()));
            };
            for (size_t i = 0; i + 1 < objs.size(); i += 3) {
                const TKivObj& a = *objs[i];
                const TKivObj& b = *objs[objs.size() - 1 - i];
                const QRect ra(a.Left, a.Top, a.Width + 1, a.Height + 1), rb(b.Left, b.Top, b.Width + 1, b.Height + 1);
                compare(ra, QStringLiteral("object %1").arg(i));
                compare(ra | rb, QStringLiteral("objects %1 and %2").arg(i).arg(objs.size() - 1 - i));
            }
            ASSERT_GT(objs.size(), 200u) << qPrintable(name);
            compare(page->Canvas()->rect(), QStringLiteral("the whole page"));
            compare(QRect(7, 5, page->ClientSize().width() / 3, page->ClientSize().height() / 2), QStringLiteral("a third"));
            Main().PgFormList.removeAll(page);
            delete page;
            Main().PgDataList.clear();
        }
}

// An object wholly beneath one that covers it where the page is painted is not painted at
// all; beneath one that covers nothing or less than it, or where it shows beside it, it is.
TEST_F(PageTest, HiddenBeneathAnObjectWhollyUnderAnOpaqueOneIsNotPainted)
{
    struct TCase {
        const char* Name;
        TKivObjType Top;       // the kind lying above (its last object of the page)
        bool PaintMode;        // the one above draws in paint mode
        bool TopHidden;        // the one above is not shown
        int Wider;             // pixels the one beneath reaches beyond the one above
        bool PartIsTop;        // the part painted is the rectangle of the one above only
        int Paints;
    };
    const TCase cases[] = {
        {"under a static text", 1, false, false, 0, false, 0},
        {"under a button", 13, false, false, 0, false, 0},
        {"under a round meter", 9, false, false, 0, false, 0},
        {"under a trend curve", 14, false, false, 0, false, 0},
        {"under a shape", 17, false, false, 0, false, 1},
        {"under a text in paint mode", 1, true, false, 0, false, 1},
        {"under a hidden text", 1, false, true, 0, false, 1},
        {"a pixel wider than the text", 1, false, false, 1, false, 1},
        {"wider, but painted where the text lies", 1, false, false, 6, true, 0},
    };
    for (const TCase& c : cases) {
        BenchPages::UseModel(BenchPages::SmallModel);
        THmPage* page = OpenPage(AddPage(BenchPages::MixedPage()));
        page->Zoom = 2;
        page->FormActivate(page);
        ASSERT_TRUE(page->ObjList);
        TObjList& objs = *page->ObjList;
        const auto it = std::find_if(objs.rbegin(), objs.rend(), [&c](const auto& o) { return o->ObjType == c.Top; });
        ASSERT_NE(it, objs.rend()) << c.Name;
        // The one above goes on top, alone over the one beneath.
        std::unique_ptr<TKivObj> top = std::move(*it);
        objs.erase(std::next(it).base());
        for (auto& o : objs)
            o->Visible = false;
        top->Selected = false;
        top->PaintMode = c.PaintMode;
        top->Visible = !c.TopHidden;
        auto beneath = std::make_unique<TCountedObj>();
        beneath->Selected = false;
        beneath->ObjBmp.SetSize(8, 8);
        beneath->Left = top->Left;
        beneath->Top = top->Top;
        beneath->Width = top->Width + c.Wider;
        beneath->Height = top->Height;
        TCountedObj& counted = *beneath;
        const QRect topRect(top->Left, top->Top, top->Width, top->Height);
        const QRect part = c.PartIsTop ? topRect : topRect.adjusted(0, 0, c.Wider, 0);
        objs.push_back(std::move(beneath));
        objs.push_back(std::move(top));
        const QImage want = EachObjectDrawn(*page, false).copy(part);
        counted.Paints = 0;
        const QImage got = PartPainted(*page, part);
        EXPECT_EQ(counted.Paints, c.Paints) << c.Name;
        EXPECT_TRUE(got == want) << c.Name << ": " << qPrintable(FirstOff(got, want, part.topLeft()));
        Main().PgFormList.removeAll(page);
        delete page;
        Main().PgDataList.clear();
    }
}

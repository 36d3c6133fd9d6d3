#include "support/pages/PageFixture.h"

#include "bench/BenchPages.h"

// A compile that only stores pages leaves unpainted the objects whose records do not hold
// their picture; what it stores is byte for byte what a host that paints everything stores.
TEST_F(PageTest, StoringWithoutPaintingEveryObjectKeepsEveryByte)
{
    for (int model : {BenchPages::SmallModel, BenchPages::LargeModel}) {
        BenchPages::UseModel(model);
        const QByteArray block = BenchPages::MixedPage();
        TPrntmp painted, lazy;
        lazy.PaintOnAttach = false;
        ASSERT_TRUE(painted.DataToPage(block, 0, int(block.size())));
        ASSERT_TRUE(lazy.DataToPage(block, 0, int(block.size())));
        ASSERT_EQ(painted.ObjCount(), DevInfo->ObjNumber) << model;
        EXPECT_EQ(lazy.PageBlock(lazy), painted.PageBlock(painted)) << model;
        // A picture of the page paints what was left.
        painted.DrawPageBmp();
        lazy.DrawPageBmp();
        EXPECT_EQ(lazy.PageBmp, painted.PageBmp) << model;
    }
}

// A shape's record holds its picture: a compile that only stores pages paints shapes as a
// host that paints everything does, polylines and shapes whose stored picture size differs
// from their rectangle included.
TEST_F(PageTest, StoringWithoutPaintingEveryObjectDrawsEveryShape)
{
    const int grid = 2;
    auto shape = [grid](TGeomType kind, const QList<QPoint>& pts, int l, int t, int r, int b) {
        TGeom g;
        g.DotWidth = g.DotHeight = grid;
        g.ObjGeomSet(kind, pts, int(pts.size()), l * grid, t * grid, (r + 1) * grid, (b + 1) * grid);
        g.BmpRePaint();
        QByteArray rec;
        g.ObjDataChx(rec, 0);
        return rec;
    };
    const QByteArray poly = shape(11, {{4, 4}, {40, 10}, {20, 30}, {60, 50}}, 0, 0, 0, 0);
    QByteArray wider = shape(5, {}, 10, 10, 40, 30);
    // The stored picture one panel pixel narrower than the rectangle (offset 20: no points).
    wider[20] = 0;
    wider[21] = char(quint8(wider[21]) - 1);
    for (const QByteArray& block : {poly, wider, poly + wider + PageBlocks::Shape(3, 40, 60, 60)}) {
        TPrntmp painted, lazy;
        lazy.PaintOnAttach = false;
        ASSERT_TRUE(painted.DataToPage(block, 0, int(block.size())));
        ASSERT_TRUE(lazy.DataToPage(block, 0, int(block.size())));
        ASSERT_GT(painted.ObjCount(), 0);
        EXPECT_EQ(lazy.PageBlock(lazy), painted.PageBlock(painted));
    }
}

// A page paints each object once it takes it: read with the page or placed with a tool,
// every object shows what a repaint shows (none is left blank or half drawn).
TEST_F(PageTest, ObjectsAPageTakesShowTheirFinishedPictures)
{
    auto finished = [](TKivObj& o) {
        const QImage shown = o.ObjBmp.Image().copy();
        o.BmpRePaint();
        return shown == o.ObjBmp.Image();
    };
    for (int model : {BenchPages::SmallModel, BenchPages::LargeModel}) {
        BenchPages::UseModel(model);
        const int n = AddPage(BenchPages::MixedPage());
        THmPage* page = OpenPage(n);
        page->FormActivate(page);
        ASSERT_EQ(page->ObjCount(), DevInfo->ObjNumber) << model;
        for (const auto& o : *page->ObjList)
            EXPECT_TRUE(finished(*o)) << model << " read, type " << o->ObjType;
        THmPage* empty = OpenPage(AddPage({}));
        empty->FormActivate(empty);
        for (TKivObjType t : BenchPages::Types) {
            TKivObj* o = empty->AddObj(t, 0, 0);
            ASSERT_NE(o, nullptr) << t;
            EXPECT_TRUE(finished(*o)) << model << " placed, type " << t;
        }
        // Those that start with a picture of their own show it.
        for (const auto& o : *empty->ObjList) {
            static const QList<TKivObjType> drawn = {1, 3, 4, 7, 8, 16, 19};
            if (drawn.contains(o->ObjType)) {
                EXPECT_NE(o->ObjBmp.Image(), TMonoBmp::Make(o->ObjBmp.Width(), o->ObjBmp.Height())) << o->ObjType;
            }
        }
    }
}

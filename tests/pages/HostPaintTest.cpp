#include "support/pages/PageFixture.h"

#include "appui/TRecReader.h"
#include "bench/BenchPages.h"
#include "pages/TPageSink.h"
#include "pages/TScratchFile.h"
#include "KivObj/TKivDevBmp.h"
#include "KivObj/TScale.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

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
    constexpr int grid = 2;
    auto shape = [](TGeomType kind, const QList<QPoint>& pts, int l, int t, int r, int b) {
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
        // Scales read alike share a picture until one of them changes.
        std::vector<TScale*> scales;
        for (const auto& o : *page->ObjList)
            if (auto* s = dynamic_cast<TScale*>(o.get()))
                scales.push_back(s);
        ASSERT_GE(scales.size(), 2u);
        const QImage second = scales[1]->ObjBmp.Image().copy();
        scales[0]->ScaleMax = 12345;
        scales[0]->BmpRePaint();
        EXPECT_EQ(scales[1]->ObjBmp.Image(), second) << model;
        EXPECT_TRUE(finished(*scales[1])) << model;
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

// In a run of compiles, objects read from the same record at the same size share one
// painted picture: what the run stores, page after page, is what a host painting every
// object stores; objects that differ in any property, size or font keep pictures of their own.
TEST_F(PageTest, ARunOfCompilesStoresWhatPaintingEveryObjectStores)
{
    auto object = [](TPrntmp& maker, TKivObjType t, int l, int w, const std::function<void(TKivObj&)>& set) {
        std::unique_ptr<TKivObj> o = maker.CreateObj(t);
        BenchPages::Place(*o, l, 2, QSize(w, 30));
        set(*o);
        o->BmpRePaint();
        QByteArray rec;
        TObjRecWriters::Write(maker, *o, rec);
        return rec;
    };
    for (int model : {BenchPages::SmallModel, BenchPages::LargeModel}) {
        BenchPages::UseModel(model);
        TPrntmp maker;
        auto scale = [](qint32 max) { return [max](TKivObj& o) { dynamic_cast<TScale&>(o).ScaleMax = max; }; };
        auto meter = [](quint8 ticks) { return [ticks](TKivObj& o) { dynamic_cast<TCirMeter&>(o).MainScale = ticks; }; };
        auto text = [](const QString& s) {
            return [s](TKivObj& o) { dynamic_cast<TStTxt&>(o).SetStatic_Txt({s}, TPanelFont::Font(1)); };
        };
        const QByteArray block = object(maker, 7, 0, 40, scale(100)) + object(maker, 7, 40, 40, scale(100))
                                 + object(maker, 7, 80, 40, scale(900)) + object(maker, 7, 0, 44, scale(100))
                                 + object(maker, 9, 0, 30, meter(5)) + object(maker, 9, 30, 30, meter(4))
                                 + object(maker, 9, 60, 30, meter(5)) + object(maker, 1, 0, 40, text("ON"))
                                 + object(maker, 1, 40, 40, text("OFF")) + object(maker, 1, 80, 40, text("ON"))
                                 + BenchPages::MixedPage();
        TPrntmp painted;
        ASSERT_TRUE(painted.DataToPage(block, 0, int(block.size())));
        const QByteArray expected = painted.PageBlock(painted);
        TScratchRun run(QDir(QDir::tempPath()).filePath(QStringLiteral("HostPaintTest.tmp")));
        TPrntmp host;
        host.PaintOnAttach = false;
        host.Scratch = &run;
        for (int page = 0; page < 3; ++page) {
            ASSERT_TRUE(host.DataToPage(block, 0, int(block.size())));
            EXPECT_EQ(host.PageBlock(host), expected) << model << " page " << page;
        }
    }
}

// In a run of compiles the objects wait for their paint with their records in the block
// the host decoded: a block the caller changes or drops after the decode, or lends as raw
// bytes, stores what the block stored.
TEST_F(PageTest, ARunOfCompilesPaintsFromTheBlockAsDecoded)
{
    BenchPages::UseModel(BenchPages::LargeModel);
    const QByteArray block = BenchPages::MixedPage();
    TPrntmp painted;
    ASSERT_TRUE(painted.DataToPage(block, 0, int(block.size())));
    const QByteArray expected = painted.PageBlock(painted);
    TRecReader reader(Main().PrjVersion);
    ASSERT_TRUE(reader.Load());
    const TPageEnv env = TPageEnv::FromProject();
    TScratchRun run(QDir(QDir::tempPath()).filePath(QStringLiteral("HostPaintTest.tmp")));
    TPrntmp host;
    host.PaintOnAttach = false;
    host.Scratch = &run;
    for (int way = 0; way < 3; ++way) {
        QByteArray lent(block.constData(), block.size());
        QByteArray copy = way == 2 ? QByteArray::fromRawData(lent.constData(), lent.size()) : lent;
        host.DataToPage(reader.Entries(), copy, env);
        if (way == 1)
            copy = QByteArray();
        else
            lent.fill('\xFF');  // as the caller's or as the lent bytes
        EXPECT_EQ(host.PageBlock(host), expected) << way;
    }
}

// A run's scratch file is written over from page to page: each compile reads back its own
// block alone, never a byte of a longer block before it, also where a write leaves a gap.
TEST(ScratchRun, EachCompileReadsBackItsOwnBlockAlone)
{
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("ScratchRunTest.tmp"));
    using TPut = std::pair<qint64, QByteArray>;
    const struct {
        std::vector<TPut> Puts;
        QByteArray Expected;
    } cases[] = {
        {{{0, QByteArray(40, 'a')}}, QByteArray(40, 'a')},
        {{{0, QByteArray(10, 'b')}}, QByteArray(10, 'b')},  // shorter than the last
        {{{0, "cc"}, {2, "dd"}}, "ccdd"},
        {{}, QByteArray()},
        {{{0, QByteArray(40, 'e')}}, QByteArray(40, 'e')},
        {{{0, "ff"}, {6, "gg"}}, QByteArray("ff\0\0\0\0gg", 8)},  // a gap over the last block
        {{{4, "hh"}, {0, "ii"}}, QByteArray("ii\0\0hh", 6)},
        {{{0, "jjjj"}}, "jjjj"},
    };
    TScratchRun run(path);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto write = [&](TPageSink& out) {
            for (const TPut& p : cases[i].Puts)
                out.Put(p.first, p.second);
            return true;
        };
        const std::optional<QByteArray> block = run.Compile(write);
        ASSERT_TRUE(block) << i;
        EXPECT_EQ(*block, cases[i].Expected) << i;
        EXPECT_EQ(QFileInfo(path).size(), cases[i].Expected.size()) << i;
    }
    EXPECT_TRUE(run.Serves(QStringLiteral("x")) == (TScratchFile::PathFor(QStringLiteral("x")) == path));
}

// A store of shared pictures serves one project's form: under another one the same
// record may read into another picture, so nothing painted before is handed out.
TEST_F(PageTest, SharedPicturesAreForgottenWhenTheProjectChanges)
{
    TPrntmp maker;
    auto text = [&maker](const QString& s) {
        std::unique_ptr<TKivObj> o = maker.CreateObj(1);
        BenchPages::Place(*o, 0, 2, QSize(40, 20));
        dynamic_cast<TStTxt&>(*o).SetStatic_Txt({s}, TPanelFont::Font(1));
        return o;
    };
    auto fresh = [&](const QString& s) {
        auto o = text(s);
        o->BmpRePaint();
        return o->ObjBmp.Image();
    };
    ASSERT_NE(fresh("ON"), fresh("OFF"));
    const QByteArray tail("record past its rectangle");
    const TPageEnv env = TPageEnv::FromProject();
    TPageEnv other = env;
    other.MainFont.setPointSize(env.MainFont.pointSize() + 3);
    TSharedPictures store;
    store.Use(env);
    auto on = text("ON"), off = text("OFF"), later = text("OFF");
    store.Paint(*on, tail);
    EXPECT_EQ(on->ObjBmp.Image(), fresh("ON"));
    store.Paint(*off, tail);  // the same record: its picture is taken as it is
    EXPECT_EQ(off->ObjBmp.Image(), fresh("ON"));
    store.Use(other);
    store.Paint(*later, tail);
    EXPECT_EQ(later->ObjBmp.Image(), fresh("OFF"));
}

// Page windows keep the pictures of objects read alike from one opening or paste to the next:
// at each turn every object shows what painting it shows, an edit of one of them changes no
// other window's picture, and another zoom, a state shown by the state box and a page pasted
// show theirs.
TEST_F(PageTest, PicturesKeptFromOneOpeningToTheNextShowWhatPaintingShows)
{
    const auto finished = [](const THmPage& page, const char* turn) {
        for (const auto& o : *page.ObjList) {
            const QImage shown = o->ObjBmp.Image().copy();
            o->BmpRePaint();
            EXPECT_TRUE(shown == o->ObjBmp.Image()) << turn << ", type " << o->ObjType;
        }
    };
    const auto scale = [](const THmPage& page, size_t nth) {
        TScale* found = nullptr;
        for (const auto& o : *page.ObjList)
            if (auto* s = dynamic_cast<TScale*>(o.get()); s && !found && nth-- == 0)
                found = s;
        return found;
    };
    BenchPages::UseModel(BenchPages::LargeModel);
    const QByteArray block = BenchPages::MixedPage();
    THmPage* a = OpenPage(AddPage(block));
    THmPage* b = OpenPage(AddPage(block));
    a->FormActivate(a);
    finished(*a, "first opened");
    b->FormActivate(b);
    finished(*b, "the same block opened again");

    // A scale edited on one page: the other page's scales, read again, keep their picture.
    a->FormActivate(a);
    ASSERT_TRUE(scale(*a, 0));
    const QImage asRead = scale(*a, 0)->ObjBmp.Image().copy();
    Main().Modified = true;
    scale(*a, 0)->ScaleMax = 12345;
    scale(*a, 0)->BmpRePaint();
    ASSERT_FALSE(scale(*a, 0)->ObjBmp.Image() == asRead);
    b->FormActivate(b);
    EXPECT_TRUE(scale(*b, 0)->ObjBmp.Image() == asRead);
    finished(*b, "after an edit of another page");
    a->FormActivate(a);
    EXPECT_FALSE(scale(*a, 0)->ObjBmp.Image() == asRead) << "the edit was stored";
    finished(*a, "edited, opened again");

    // A lamp shown in its other state, then the page opened again at another zoom.
    for (const auto& o : *b->ObjList)
        if (auto* d = dynamic_cast<TKivDevBmp*>(o.get()))
            d->SetCurPt(d->CurPt ? 0 : 1);
    a->FormActivate(a);
    Main().SetPgZoom(b, 2);
    b->FormActivate(b);
    finished(*b, "at another zoom");

    // Page a's objects pasted on an empty page, twice.
    THmPage* to = OpenPage(AddPage({}));
    a->FormActivate(a);
    a->PopSelAllClick(a);
    a->PopCopyClick(a);
    const int copied = a->ObjCount();
    for (const char* turn : {"pasted", "pasted again"}) {
        to->FormActivate(to);
        to->PopSelAllClick(to);
        quint16 del = 46;
        to->FormKeyDown(del, 0);
        to->PopPasteClick(to);
        ASSERT_EQ(to->ObjCount(), copied) << turn;
        finished(*to, turn);
    }
}

#include "support/pages/PageFixture.h"

#include "KivObj/TStTxt.h"
#include "pages/TObjFactory.h"
#include "pages/TObjRecHead.h"
#include "pages/TObjRecWriters.h"
#include "pages/TObjRefs.h"
#include "pages/TPageMsg.h"

#include <QElapsedTimer>
#include <sys/resource.h>

namespace {
using namespace PageBlocks;

// A device lamp record of the kind the editor makes no object for.
QByteArray Lamp21(quint16 l, quint16 t)
{
    QByteArray rec = Lamp(l, t);
    rec[1] = 21;
    return rec;
}

// A record of type `type` whose head claims w x h panel pixels, with a short body.
QByteArray Claiming(qint16 type, int w, int h)
{
    TByteWriter w8;
    Head(w8, type, 0, 0, quint16(w - 1), quint16(h - 1));
    w8.Fill(0x01, 24);
    return End(w8);
}

long PeakRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}
}

TEST_F(PageTest, RecordsWithoutAnObjectAreWrittenBackInPlace)
{
    const QByteArray lamp21 = Lamp21(10, 30);
    const QByteArray unknown = Raw(2000, 6);
    const QByteArray block = PageRecs() + lamp21 + Clock(1, 1) + unknown + Lamp(50, 2) + Clock(1, 40);
    const int a = AddPage(block);

    // The hidden host keeps them through a compile, unchanged.
    TPrntmp host;
    host.PageNo = a;
    ASSERT_TRUE(host.DataToPage(block, 0, int(block.size())));
    EXPECT_EQ(host.ObjCount(), 3);
    EXPECT_EQ(host.StoredRecs.size(), 2u);
    EXPECT_EQ(host.CompilePage(host), block.size());
    EXPECT_EQ(Block(a), block);

    // A page window edited elsewhere on the page keeps both, byte for byte, in their places.
    THmPage* page = OpenPage(a);
    THmPage* other = OpenPage(AddPage({}));
    page->FormActivate(page);
    ASSERT_EQ(page->ObjCount(), 3);
    TKivObj& clock = *page->ObjList->at(2);
    clock.Left += 2 * page->Zoom * 2;  // two panel pixels to the right
    Main().MarkModified();
    other->FormActivate(other);
    const QByteArray moved = PageRecs() + lamp21 + Clock(1, 1) + unknown + Lamp(50, 2) + Clock(3, 40);
    EXPECT_EQ(Block(a), moved);

    // A deleted neighbour leaves them at the end rather than dropping them.
    page->FormActivate(page);
    page->ObjList->erase(page->ObjList->begin());
    Main().MarkModified();
    other->FormActivate(other);
    EXPECT_EQ(Block(a), PageRecs() + lamp21 + Lamp(50, 2) + Clock(3, 40) + unknown);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(PageTest, AHeadLargerThanTheScreenIsKeptAsStoredAndNamed)
{
    // 96 records of every type claiming 65535 x 65535 panel pixels, then one sound clock.
    QByteArray block;
    for (int i = 0; i < 96; ++i)
        block += Claiming(qint16(1 + i % 25), 65535, 65535);
    block += Clock(1, 1);
    const int a = AddPage(block);

    const long rssBefore = PeakRssKb();
    QElapsedTimer timer;
    timer.start();
    THmPage* page = OpenPage(a);
    page->FormActivate(page);
    const qint64 windowMs = timer.restart();

    TPrntmp host;
    host.PageNo = a;
    ASSERT_TRUE(host.DataToPage(block, 0, int(block.size())));
    host.DrawPageBmp();
    EXPECT_EQ(host.CompilePage(host), block.size());
    const qint64 hostMs = timer.elapsed();
    const long grownKb = PeakRssKb() - rssBefore;

    // A few milliseconds when quiet; the bound is generous so a loaded machine running the
    // tests in parallel does not fail it. A huge picture per record would take seconds.
    EXPECT_LT(windowMs, 500);
    EXPECT_LT(hostMs, 500);
    EXPECT_LT(grownKb, 50 * 1024);
    EXPECT_EQ(page->ObjCount(), 1);
    EXPECT_EQ(host.ObjCount(), 1);
    EXPECT_EQ(host.Result().Oversized, 96);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], PageMsgText(542, {QString::number(a), "96"}));
    EXPECT_EQ(Block(a), block);

    // Stored again from its window, the page keeps them as they were.
    THmPage* other = OpenPage(AddPage({}));
    Main().MarkModified();
    other->FormActivate(other);
    EXPECT_EQ(Block(a), block);
}

TEST_F(PageTest, HeadsAreMeasuredAgainstTheScreen)
{
    const TPageEnv env = TPageEnv::FromProject();  // 128 x 64
    struct TCase { QByteArray Rec; bool Oversized; };
    TGeom g;
    g.DotWidth = g.DotHeight = 2;
    g.ObjGeomSet(1, {}, 0, 0, 0, 16, 16);
    QByteArray wideShape;
    g.ObjDataChx(wideShape, 0);
    // The shape's picture size follows its points: make it claim 4000 pixels wide.
    const int at = 20 + 4 * quint8(wideShape[19]);
    wideShape[at] = char(4000 >> 8);
    wideShape[at + 1] = char(4000 & 0xFF);
    const TCase cases[] = {
        {Claiming(1, 128, 64), false},     // exactly the screen
        {Claiming(1, 129, 64), true},
        {Claiming(1, 128, 65), true},
        {Claiming(5, 65535, 1), true},
        {Shape(0, 0, 7, 7), false},
        {wideShape, true},
        {Claiming(1, 128, 64).left(10), false},  // too short to say: the walk decides
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TPageDecoder::Oversized(c.Rec, env), c.Oversized) << c.Rec.toHex().toStdString();
}

TEST_F(PageTest, AFreshObjectOfEveryTypeHasASize)
{
    const TPageEnv env = TPageEnv::FromProject();
    for (int t = 1; t <= 25; ++t) {
        for (float zoom : {1.0f, 2.0f}) {
            TObjFactory::TOpts opts;
            opts.Zoom = zoom;
            auto o = TObjFactory::CreateObj(TKivObjType(t), env, opts);
            if (!o)
                continue;
            EXPECT_GT(o->Width, 0) << t;
            EXPECT_GT(o->Height, 0) << t;
            const TObjRecHead::TEdges e = TObjRecHead::Edges(*o);
            EXPECT_GE(e.Right, e.Left) << t;
            EXPECT_GE(e.Bottom, e.Top) << t;
            EXPECT_LT(e.Right, env.PanelWidth()) << t;
            EXPECT_LT(e.Bottom, env.PanelHeight()) << t;
        }
    }
}

TEST_F(PageTest, APasteKeepsNoRecordsOfItsOwn)
{
    const QByteArray block = Clock(1, 1) + Raw(2000, 6);
    TPrntmp host;
    ASSERT_TRUE(host.DataToPage(block, 0, int(block.size())));
    ASSERT_EQ(host.StoredRecs.size(), 1u);
    // A selection is written without them.
    const std::vector<TKivObj*> objs = TPageWriter::Ptrs(host);
    EXPECT_EQ(TPageWriter::PageBlock(host, &objs, false, 0), Clock(1, 1));
}

TEST_F(PageTest, AButtonFontUnderEightKeepsItsStoredSize)
{
    TPrntmp maker;
    auto btn = maker.CreateObj(13);
    ASSERT_TRUE(btn);
    QByteArray rec;
    ASSERT_GT(TObjRecWriters::Write(maker, *btn, rec), 0);
    for (quint8 size : {1, 5, 7, 8, 10}) {
        rec[13] = char(size);
        QByteArray block = Clock(1, 1) + rec;
        // Three reopen-store cycles change nothing.
        for (int cycle = 0; cycle < 3; ++cycle) {
            TPrntmp host;
            ASSERT_TRUE(host.DataToPage(block, 0, int(block.size())));
            ASSERT_EQ(host.ObjCount(), 2);
            block = host.PageBlock(host);
        }
        EXPECT_EQ(block, Clock(1, 1) + rec) << int(size);
    }
}

// Every reference the page repairs and formats is the one the type's record stores: each
// field set through the reference list is found in the written record.
TEST_F(PageTest, EveryTypesReferencesAreTheFieldsItsRecordStores)
{
    TPrntmp maker;
    int checked = 0;
    for (int t = 1; t <= 25; ++t) {
        auto o = maker.CreateObj(TKivObjType(t));
        if (!o || !TObjRecWriters::HasRecord(o->ObjType) || t == 17)
            continue;
        const std::array<TObjRefs::TRef, 3> refs = TObjRefs::Of(*o);
        for (int i = 0; i < 3; ++i) {
            const TObjRefs::TRef& r = refs[size_t(i)];
            if (!r.Exists())
                continue;
            *r.Addr = 0x0A0B0C01 + i;
            if (r.Name) *r.Name = 1;
            if (r.Mem) *r.Mem = 1;
            if (r.Station) *r.Station = quint8(20 + i);
            if (r.Port) *r.Port = 1;
            if (r.Bit) *r.Bit = quint8(5 + i);
            if (r.Used) *r.Used = 1;
        }
        QByteArray rec;
        ASSERT_GT(TObjRecWriters::Write(maker, *o, rec), 0) << t;
        for (int i = 0; i < 3; ++i) {
            const TObjRefs::TRef& r = refs[size_t(i)];
            if (!r.Exists())
                continue;
            const QByteArray addr = QByteArray::fromHex("0a0b0c0" + QByteArray::number(1 + i));
            const qsizetype at = rec.indexOf(addr, TObjRecHead::Size);
            ASSERT_GE(at, 0) << "type " << t << " reference " << i;
            const quint8 flags = quint8(rec[at + 4]);
            if (r.Mem) {
                EXPECT_NE(flags & 0xF0, 0) << "type " << t << " reference " << i;
            }
            if (r.Name) {
                EXPECT_NE(flags & 0x0F, 0) << "type " << t << " reference " << i;
            }
            if (r.Station) {
                EXPECT_EQ(quint8(rec[at + 5]), 20 + i) << "type " << t << " reference " << i;
            }
            if (r.Port) {
                EXPECT_EQ(quint8(rec[at + 6]), 1) << "type " << t << " reference " << i;
            }
            if (r.Bit) {
                EXPECT_EQ(quint8(rec[at + 8]), 5 + i) << "type " << t << " reference " << i;
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, 15);
}

// The type code only tells which class to ask first: an object whose code names another
// class gets the same references, kind and value length.
TEST_F(PageTest, ReferencesFollowTheObjectsClassWhateverItsTypeCode)
{
    TPrntmp maker;
    for (int t = 1; t <= 25; ++t) {
        auto o = maker.CreateObj(TKivObjType(t));
        if (!o)
            continue;
        const TKivObjType made = o->ObjType;
        for (TKivObjType code : {made, TKivObjType(0), TKivObjType(1), TKivObjType(13), TKivObjType(14)}) {
            o->ObjType = made;
            const std::array<TObjRefs::TRef, 3> refs = TObjRefs::Of(*o);
            const int kind = TObjRefs::FirstKind(*o), len = TObjRefs::ValLen(*o);
            o->ObjType = code;
            const std::array<TObjRefs::TRef, 3> asked = TObjRefs::Of(*o);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(asked[size_t(i)].Addr, refs[size_t(i)].Addr) << t << " as " << code;
                EXPECT_EQ(asked[size_t(i)].Mem, refs[size_t(i)].Mem) << t << " as " << code;
                EXPECT_EQ(asked[size_t(i)].Used, refs[size_t(i)].Used) << t << " as " << code;
            }
            EXPECT_EQ(TObjRefs::FirstKind(*o), kind) << t << " as " << code;
            EXPECT_EQ(TObjRefs::ValLen(*o), len) << t << " as " << code;
        }
    }
}

// A head's rectangle is the object's place divided by its size, then by its dot size, each
// division rounded as the division rounds it and the result cut toward zero: also where the
// divisions go faster (sizes that are powers of two) and where they cannot.
TEST(ObjRecHead, EdgesAreTheDividedPlaceCutTowardZero)
{
    const float sizes[] = {0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 0.3f, 49.0f, 0.0f, -2.0f};
    const int dots[] = {1, 2, 3, 4, 49, 0};
    // Some where multiplying by a reciprocal of 49 would cut one lower.
    const int places[] = {0, 1, 7, 31, 255, 1023, 4097, -1, -9, 65535, 70001, -2401, -2989, -2352, 2401};
    TStTxt o;
    for (const float z : sizes)
        for (const int dot : dots)
            for (const int at : places)
                for (const int size : {0, 1, 3, 40}) {
                    o.ObjSize = z;
                    o.DotWidth = dot;
                    o.DotHeight = dots[(size + 1) % std::size(dots)];
                    o.Left = at;
                    o.Top = at * 3 + 1;
                    o.Width = size;
                    o.Height = size * 2;
                    const double zz = z > 0 ? double(z) : 1.0;
                    const double dw = std::max(o.DotWidth, 1), dh = std::max(o.DotHeight, 1);
                    const TObjRecHead::TEdges e = TObjRecHead::Edges(o);
                    const auto what = [&] { return std::to_string(z) + " " + std::to_string(dot) + " " + std::to_string(at); };
                    EXPECT_EQ(e.Left, quint16(int(o.Left / zz / dw))) << what();
                    EXPECT_EQ(e.Top, quint16(int(o.Top / zz / dh))) << what();
                    EXPECT_EQ(e.Right, quint16(int((o.Left + o.Width) / zz / dw - 1))) << what();
                    EXPECT_EQ(e.Bottom, quint16(int((o.Top + o.Height) / zz / dh - 1))) << what();
                }
}

/*
 * Turns page blocks into a host's object list and checks the list, the bytes written back from it,
 * the page bitmap and the stored project page. PageBlock returns the encoded bytes for comparison,
 * while CompilePage stores them in the project page numbered PageNo and returns their count, or -1
 * on failure. Tests that store therefore set PageNo first.
 */
#include "support/pages/PageFixture.h"

#include "KivObj/TKivPage.h"
#include "KivObj/TMonoBmp.h"
#include "appui/TRecReader.h"
#include "pages/TScratchFile.h"

#include <QDir>

namespace {
using namespace PageBlocks;
}

TEST_F(PageTest, TheHostCompilesAnUnmodifiedPageByteForByte)
{
    const QByteArray full = FullPage();
    const int a = AddPage(full);
    // A second page, at index 1, shows that compiling page a leaves its neighbour alone.
    Block(AddPage(QByteArray("other"))) = QByteArray("other");
    TPrntmp host;
    Prntmp = &host;
    host.PageNo = a;
    ASSERT_TRUE(host.DataToPage(Block(a), 0, int(Block(a).size())));
    EXPECT_TRUE(host.Result().Complete);
    // The host keeps the older numeric form.
    ASSERT_EQ(host.ObjCount(), 6);
    EXPECT_EQ(host.ObjList->at(2)->ObjType, 2);
    EXPECT_EQ(host.PageBlock(host), full);

    // The stored bytes are spoiled first, so the full block can only come back from the decoded
    // objects.
    Block(a) = QByteArray("stale");
    EXPECT_EQ(host.CompilePage(host), full.size());
    EXPECT_EQ(Block(a), full);
    EXPECT_EQ(Main().CurPgData, Main().PgDataList[size_t(a)].get());
    EXPECT_EQ(Block(1), QByteArray("other"));
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(PageTest, OneHostDecodesOnePageAfterAnother)
{
    TPrntmp host;
    const QByteArray first = FullPage();
    const QByteArray second = Clock(5, 5);
    ASSERT_TRUE(host.DataToPage(first, 0, int(first.size())));
    EXPECT_EQ(host.PgJmpList.size(), 1u);
    ASSERT_TRUE(host.DataToPage(second, 0, int(second.size())));
    EXPECT_EQ(host.ObjCount(), 1);
    // The first page left one jump entry behind; the list, hide flags and function keys must start
    // afresh.
    EXPECT_TRUE(host.PgJmpList.empty());
    EXPECT_EQ(host.HideFlags[0], 0);
    EXPECT_EQ(host.PgFunKey[2].BtnType, TFunKeyRec::NotAssigned);
    EXPECT_EQ(host.PageBlock(host), second);
}

// The host makes the further objects of a type as copies of its first: each decode starts
// from objects made for its own page and project, never from the page before, also in a run
// that keeps them from page to page.
TEST_F(PageTest, EachDecodeMakesItsObjectsForItsOwnPage)
{
    TRecReader reader(Main().PrjVersion);
    ASSERT_TRUE(reader.Load());
    TByteWriter w;
    Head(w, 11, 0, 0, 7, 7);
    const QByteArray pageNo = End(w);
    const QByteArray block = pageNo + Lamp(0, 0) + pageNo + Lamp(20, 0, 0x20) + Lamp(40, 0, 0x30);
    for (const bool keeps : {false, true}) {
        TPageEnv env = TPageEnv::FromProject();
        TPrntmp host;
        host.KeepsMadeObjects = keeps;
        // Page 3 gives version 143 and the narrow form, page 7 gives 147 and the wide one. Page 8
        // keeps both but halves the scale to 2, so each step exposes a different leftover.
        for (const int page : {3, 7, 8}) {
            host.PageNo = page;
            env.PrjVersion = 140 + std::min(page, 7);
            env.PagesCurrent = page >= 7;
            host.Scale = page == 8 ? 2.0f : 4.0f;
            host.DataToPage(reader.Entries(), block, env);
            ASSERT_EQ(host.ObjCount(), 5);
            for (const auto& o : *host.ObjList) {
                EXPECT_EQ(o->ObjVersion, 140 + std::min(page, 7)) << keeps;
                EXPECT_EQ(o->WideForm, page >= 7) << keeps << " " << o->ObjType;
                EXPECT_EQ(o->ObjSize, host.Scale) << keeps << " " << o->ObjType;
                if (const auto* p = dynamic_cast<const TKivPage*>(o.get())) {
                    EXPECT_EQ(p->PageNumber, page) << keeps;
                }
            }
            // The two page-number records count among the five objects, but only the three lamps
            // are written back.
            EXPECT_EQ(host.PageBlock(host), Lamp(0, 0) + Lamp(20, 0, 0x20) + Lamp(40, 0, 0x30)) << keeps << " " << page;
        }
    }
}

TEST_F(PageTest, TheHostDrawsThePageAtPanelSize)
{
    TPrntmp host;
    host.Scale = 1.0f;
    const QByteArray lines = Shape(0, 0, 7, 0);
    ASSERT_TRUE(host.DataToPage(lines, 0, int(lines.size())));
    host.DrawPageBmp();
    ASSERT_EQ(host.PageBmp.size(), QSize(128 * 2, 64 * 2));
    // The line covers panel pixels 0 to 7 of row 0. At 2 x 2 dots each, that is x 0 to 15 and y 0
    // to 1, so x 16 is the first white dot.
    EXPECT_TRUE(TMonoBmp::Black(host.PageBmp, 0, 0));
    EXPECT_TRUE(TMonoBmp::Black(host.PageBmp, 15, 1));
    EXPECT_FALSE(TMonoBmp::Black(host.PageBmp, 16, 0));

    ASSERT_TRUE(host.DataToPage({}, 0, 0));
    host.DrawPageBmp();
    EXPECT_FALSE(TMonoBmp::Black(host.PageBmp, 0, 0));
}

TEST_F(PageTest, TheHostLeavesABlockAloneWhenItCannotStoreIt)
{
    const QByteArray full = FullPage();
    const int a = AddPage(full);
    TPrntmp host;
    host.PageNo = a;
    ASSERT_TRUE(host.DataToPage(full, 0, int(full.size())));
    // Without its last object the page differs from the stored block, so a store that went through
    // would show.
    host.ObjList->pop_back();
    const QString scratch = TScratchFile::PathFor(Main().PrjName);
    // A folder at the scratch file's path keeps that file from being written, so the store fails.
    ASSERT_TRUE(QDir().mkpath(scratch));
    EXPECT_EQ(host.CompilePage(host), -1);
    EXPECT_EQ(Block(a), full);
    QDir(scratch).removeRecursively();

    host.PageNo = 5;  // no such page
    EXPECT_EQ(host.CompilePage(host), -1);
}

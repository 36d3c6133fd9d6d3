#include "support/pages/PageFixture.h"

#include "KivObj/TMonoBmp.h"
#include "pages/TScratchFile.h"

#include <QDir>

namespace {
using namespace PageBlocks;
}

TEST_F(PageTest, TheHostCompilesAnUnmodifiedPageByteForByte)
{
    const QByteArray full = FullPage();
    const int a = AddPage(full);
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
    EXPECT_TRUE(host.PgJmpList.empty());
    EXPECT_EQ(host.HideFlags[0], 0);
    EXPECT_EQ(host.PgFunKey[2].BtnType, TFunKeyRec::NotAssigned);
    EXPECT_EQ(host.PageBlock(host), second);
}

TEST_F(PageTest, TheHostDrawsThePageAtPanelSize)
{
    TPrntmp host;
    host.Scale = 1.0f;
    const QByteArray lines = Shape(0, 0, 7, 0);
    ASSERT_TRUE(host.DataToPage(lines, 0, int(lines.size())));
    host.DrawPageBmp();
    ASSERT_EQ(host.PageBmp.size(), QSize(128 * 2, 64 * 2));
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
    host.ObjList->pop_back();
    const QString scratch = TScratchFile::PathFor(Main().PrjName);
    ASSERT_TRUE(QDir().mkpath(scratch));
    EXPECT_EQ(host.CompilePage(host), -1);
    EXPECT_EQ(Block(a), full);
    QDir(scratch).removeRecursively();

    host.PageNo = 5;  // no such page
    EXPECT_EQ(host.CompilePage(host), -1);
}

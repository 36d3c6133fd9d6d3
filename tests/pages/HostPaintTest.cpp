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

// The target list of the PLC type change: entries 27 and 28 left out on the smaller
// panels, the keys read behind that gap, and the list of 29 entries whose keys 97 and 98
// stand for drivers 55 and 100.
#include "PlcMapFixture.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {
QString List(int entries) { return TestEnv::DataDir() + QStringLiteral("/projsettings/MachineList%1.hmi").arg(entries); }

std::vector<DevRec> Words(const char* name)
{
    DevRec words;
    words.Name = QString::fromLatin1(name);
    words.Kind = 1;
    words.AddRange(0, 999, 0, 1, 5000);
    return {words};
}

int PosOfName(const TFrmPLCAddrMapLogic& d, const QString& name) { return int(d.CB_PLCType.Items.indexOf(name)); }
}

TEST(PlcMapList, KeysBehindTheGapAndTheAliases)
{
    TPlcMapFake f(3, List(31));
    for (int code : {55, 100, 160, 161})
        f.OwnTables[code] = Words("W");
    auto d = f.Open(161);
    ASSERT_EQ(d->CB_PLCType.Count, 29);
    EXPECT_EQ(d->CB_PLCType.Items.value(d->CB_PLCType.Index), "Late driver B");
    EXPECT_EQ(d->CB_PLCType.Index, 28);
    EXPECT_FALSE(d->CB_PLCType.Items.contains("Vornix VFD"));

    d->CB_PLCType.Select(27);
    d->CB_PLCTypeChange();
    EXPECT_EQ(d->DstPlcType, 160);  // entry 29's key, not entry 27's
    d->CB_PLCType.Select(PosOfName(*d, "Host link A"));
    d->CB_PLCTypeChange();
    EXPECT_EQ(d->DstPlcType, 55);
    d->CB_PLCType.Select(PosOfName(*d, "Host link B"));
    d->CB_PLCTypeChange();
    EXPECT_EQ(d->DstPlcType, 100);
    // The project's model takes the entry chosen, whose key names another code.
    ASSERT_TRUE(d->BtnOKClick());
    EXPECT_EQ(f.Committed, QList<int>{100});
    EXPECT_EQ(f.CommittedMachine, 11);
}

TEST(PlcMapList, TwentyNineShownOnTheLargerPanels)
{
    TPlcMapFake big(7, List(29));
    big.OwnTables[55] = Words("W");
    auto d = big.Open(3);
    ASSERT_EQ(d->CB_PLCType.Count, 29);
    d->CB_PLCType.Select(PosOfName(*d, "Vornix VFD"));
    d->CB_PLCTypeChange();
    EXPECT_EQ(d->DstPlcType, 4);
    d->CB_PLCType.Select(PosOfName(*d, "Host link A"));
    d->CB_PLCTypeChange();
    EXPECT_EQ(d->DstPlcType, 55);

    // The same file on a smaller panel shows 27 entries: 97 is refused.
    TPlcMapFake small(3, List(29));
    auto s = small.Open(3);
    ASSERT_EQ(s->CB_PLCType.Count, 27);
    s->CB_PLCType.Select(PosOfName(*s, "Host link A"));
    s->CB_PLCTypeChange();
    EXPECT_EQ(s->DstPlcType, 3);
    EXPECT_EQ(s->CB_PLCType.Index, 0);
}

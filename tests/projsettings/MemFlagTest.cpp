// The panel-memory flag of a typed address: "@" sets it, any other text clears it, except
// on the keypad model, and the very "$" text shown for a stored panel address keeps it.
// A typed "$" text never takes the flag the dialog held for another address, and Add never
// takes another condition's.
#include "PgJumpFixture.h"
#include "pickers/AddrEdit.h"

#include <gtest/gtest.h>

namespace {

struct TFlagCase {
    const char* Text;
    quint8 Held;
    const char* Shown;
    int Model;
    quint8 Want;
};

void PrintTo(const TFlagCase& c, std::ostream* os)
{
    *os << '"' << c.Text << "\" held " << int(c.Held) << " shown \"" << c.Shown << "\" model " << c.Model;
}

class MemFlagEditsKeepChoices : public ::testing::TestWithParam<TFlagCase> {};

TEST_P(MemFlagEditsKeepChoices, TextGivesTheFlag)
{
    const TFlagCase& c = GetParam();
    TAddrComp comp;
    comp.MemType = c.Held;
    comp.Shown = QLatin1String(c.Shown);
    UpdateMemFlag(comp, QLatin1String(c.Text), c.Model);
    EXPECT_EQ(comp.MemType, c.Want) << c.Text << " held " << int(c.Held) << " shown " << c.Shown;
}

INSTANTIATE_TEST_SUITE_P(Cases, MemFlagEditsKeepChoices, ::testing::Values(
    TFlagCase{"@B5", 0, "", 7, 1},
    TFlagCase{"M5", 1, "@B5", 7, 0},
    TFlagCase{"$200.3", 1, "@B5", 7, 0},         // typed over a panel address
    TFlagCase{"$200.3", 1, "", 7, 0},            // nothing shown: the text's rule
    TFlagCase{"$30005", 1, "$30005", 7, 1},      // the stored raw panel word, unchanged
    TFlagCase{" $30005 ", 1, "$30005", 7, 1},    // as the check trims it
    TFlagCase{"$30006", 1, "$30005", 7, 0},      // another raw number
    TFlagCase{"$30005", 0, "$30005", 7, 0},
    TFlagCase{"$200.3", 1, "@B5", 9, 1},         // the keypad model keeps the flag
    TFlagCase{"M5", 0, "", 9, 0},
    TFlagCase{"@B5", 0, "M5", 9, 0}));

struct TCondCase {
    const char* Name;
    int Model;
    // The stored condition: kind 0 bit or 16 word, address, name and memory flags, bit.
    int Kind;
    qint32 Addr;
    quint8 NameFlag, MemFlag, Bit;
    const char* Typed;  // entered over the stored condition's text; null: left as shown
    bool Add;           // Add, else Update
    int Want;           // the flag stored; -1: the new condition's default
};

void PrintTo(const TCondCase& c, std::ostream* os) { *os << c.Name; }

class CondFlagEditsKeepChoices : public ::testing::TestWithParam<TCondCase> {};

TEST_P(CondFlagEditsKeepChoices, AddOrUpdateStoresTheTextsFlag)
{
    const TCondCase& c = GetParam();
    TPgJumpFake f(c.Model);
    TPgJumpRec r{};
    r.Kind = quint8(c.Kind);
    r.Addr = c.Addr;
    r.NameFlag = c.NameFlag;
    r.MemFlag = c.MemFlag;
    r.Bit = c.Bit;
    r.Station = 7;
    r.Port = 1;
    r.TargetPg = 1;
    r.OnOff = 1;
    f.Stored(r);
    auto d = f.Open();
    d->SelectRow(0);
    if (c.Typed)
        d->DevRefTxt.Text = QLatin1String(c.Typed);
    d->PgChg_Box.Select(3);
    if (c.Add)
        d->AddInBtnClick();
    else
        d->UpdateBtnClick();
    EXPECT_TRUE(f.Shown.isEmpty()) << f.Shown.value(0);
    ASSERT_EQ(d->Work.size(), c.Add ? 2u : 1u);
    const TPgJumpRec& got = d->Work.back();
    const int want = c.Want >= 0 ? c.Want : (f.Dev.AddrMode != 0 ? 1 : 0);
    EXPECT_EQ(got.MemFlag, want);
    // A controller address is not listed as a panel one.
    if (want == 0) {
        EXPECT_FALSE(d->PgChgList.Items.back().startsWith(u'@')) << d->PgChgList.Items.back().toStdString();
    }
    if (c.Add) {
        // The first condition is as stored.
        EXPECT_EQ(d->Work.front().MemFlag, c.MemFlag);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CondFlagEditsKeepChoices, ::testing::Values(
    TCondCase{"@B5 then $200.3 Add", 7, 0, 5, 1, 1, 0, "$200.3", true, 0},
    TCondCase{"@B5 then $200.3 Update", 7, 0, 5, 1, 1, 0, "$200.3", false, 0},
    TCondCase{"@B5 then @B9 Add", 7, 0, 5, 1, 1, 0, "@B9", true, 1},
    TCondCase{"M5 then @B9 Update", 7, 0, 0x805, 1, 0, 0, "@B9", false, 1},
    TCondCase{"raw panel word unchanged Update", 7, 16, TDeviceInfo::PanelWordBase + 5, 0, 1, 0, nullptr, false, 1},
    TCondCase{"raw panel word as Add", 7, 16, TDeviceInfo::PanelWordBase + 5, 0, 1, 0, nullptr, true, 0},
    TCondCase{"keypad @B5 then $200.3 Update", 9, 0, 5, 1, 1, 0, "$200.3", false, 1},
    TCondCase{"keypad @B5 then $200.3 Add", 9, 0, 5, 1, 1, 0, "$200.3", true, -1}),
    [](const testing::TestParamInfo<TCondCase>& i) { return "Case" + std::to_string(i.index); });

}

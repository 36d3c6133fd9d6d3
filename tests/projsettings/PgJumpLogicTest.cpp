// The page-change dialog's logic: its opening state, the check's order, the list texts,
// the list commands and what reaches the edited list.
#include "PgJumpFixture.h"
#include "support/devices/RangeLenCases.h"

#include <gtest/gtest.h>

namespace {
// Fills the controls as the user does: kind 0 bit, 16 value; a value condition's text,
// length, type and operator.
void Enter(TPgJumpLogic& d, const QString& addr, int kind, int target, int onOff = 1, const QString& cmp = "5",
           int len = 0, int type = 0, int op = 0)
{
    // Kind 16 takes the value branch and any other kind the bit branch, where cmp, len, type and
    // op are ignored. The radio states are set before the click handler is called, because the
    // handler is run directly and not by a real click.
    if (kind == 16) {
        d.Bit_Rdo.Checked = false;
        d.Val_Rdo.Checked = true;
        d.Val_RdoClick();
        d.ValLen_Box.Select(len);
        d.ValType_Box.Select(type);
        d.Cmp_Box.Select(op);
        d.Comp_Txt.Text = cmp;
    } else {
        d.Val_Rdo.Checked = false;
        d.Bit_Rdo.Checked = true;
        d.Bit_RdoClick();
        // The index is the stored OnOff value itself: 1 is ON and 0 is OFF.
        d.DevCondGp.Index = onOff;
    }
    // Written after the click handler, since choosing a kind puts an address of its own into this
    // field and would replace the one entered.
    d.DevRefTxt.Text = addr;
    // Targets count from 0, so the index is also the page number; -1 selects none, which the check
    // refuses with 18.
    d.PgChg_Box.Select(target);
}

TPgJumpRec Rec(int kind, qint32 addr, int target)
{
    // Fields not set here stay zero, which means OFF, an unsigned 16-bit "=" comparison with 0,
    // and controller memory. Station 7 and port 1 equal the fixture's defaults; with another
    // station a typed condition would not count as a duplicate of this one.
    TPgJumpRec r{};
    r.Kind = quint8(kind);
    r.Addr = addr;
    r.NameFlag = 1;
    r.Station = 7;
    r.Port = 1;
    r.TargetPg = target;
    return r;
}
}

// With no stored condition the dialog falls back to the default bit address and has no current
// row, which Cur shows as -1.
TEST(PgJumpLogic, EmptyListOpensOnBitWithTheDefaultAddressAndZeroBasedTargets)
{
    TPgJumpFake f;
    auto d = f.Open();
    EXPECT_TRUE(d->Bit_Rdo.Checked);
    EXPECT_TRUE(d->DevCondGp.Visible);
    EXPECT_FALSE(d->ValCondGp.Visible);
    EXPECT_FALSE(d->Lsb_Rdo.Visible);
    EXPECT_EQ(d->DevRefTxt.Text, f.Dev.DefBitText);
    EXPECT_EQ(d->PgChg_Box.Items, QStringList({"0", "1", "2", "3", "4"}));
    EXPECT_EQ(d->PgChg_Box.Index, 0);
    EXPECT_EQ(d->Caption, QStringLiteral("System Page Change"));
    EXPECT_EQ(d->Cur, -1);
    EXPECT_FALSE(d->PgRef_Chk.Visible || d->PgRef_Box.Visible || d->PgRef_Box.Enabled);
    // A caption without an accelerator suffix passes through unchanged, while "(&J)..." is cut
    // from the one checked above.
    EXPECT_EQ(TPgJumpLogic::StripAccel("Page Change"), "Page Change");
}

// Each row breaks the entries in one more way than the row after it: the first failing
// step decides the message.
TEST(PgJumpLogic, CheckRefusesInItsFixedOrder)
{
    struct Case {
        const char* why;
        QString addr;
        int kind, target, len, type;
        QString cmp;
        int msg;  // -1 passes
    };
    // Length 0 is 16 bits and 1 is 32. C200 needs 32 bits, so it fails at length 0 and takes 70000
    // at length 1. Type 1 is signed, so 40000 is over its 16-bit limit of 32767.
    const Case cases[] = {
        {"no target beats a bad address", "Q9", 16, -1, 0, 0, "zz", 18},
        {"bad address beats a bad value", "Q9", 16, 0, 0, 0, "zz", 24},
        {"16-bit on a 32-bit counter", "C200", 16, 0, 0, 0, "zz", 104},
        {"compare text not of the type", "D10", 16, 0, 0, 0, "zz", 22},
        {"signed value out of 16 bits", "D10", 16, 0, 0, 1, "40000", 22},
        {"empty compare text passes", "D10", 16, 0, 0, 0, "", -1},
        {"32-bit counter at 32 bits", "C200", 16, 0, 1, 0, "70000", -1},
        {"bit device as bit", " m5 ", 0, 2, 0, 0, "", -1},
    };
    for (const Case& c : cases) {
        // A new fixture for each row, so Shown holds the messages of that row alone and a second
        // message after the first refusal would be noticed.
        TPgJumpFake f;
        auto d = f.Open();
        Enter(*d, c.addr, c.kind, c.target, 1, c.cmp, c.len, c.type);
        EXPECT_EQ(d->CheckPgJmp(), c.msg < 0) << c.why;
        EXPECT_EQ(f.Shown, c.msg < 0 ? QList<int>{} : QList<int>{c.msg}) << c.why;
    }
    TPgJumpFake f;
    auto d = f.Open();
    Enter(*d, " m5 ", 0, 2);
    d->CheckPgJmp();
    EXPECT_EQ(d->DevRefTxt.Text, "M5");  // trimmed and upper-cased into the edit
}

// Covers the text of each kind and value type. HEX and BCD both print the hexadecimal digits, so
// 0x1234 reads BCD(1234); the unknown type 7 leaves the value out and keeps both spaces around the
// gap.
TEST(PgJumpLogic, ListTextsByKindAndValueType)
{
    TPgJumpFake f;
    auto d = f.Open();
    struct Case {
        int kind, onOff, type, len, op;
        qint32 val;
        const char* text;
    };
    // The second argument picks the kind of address: 16 parses a word and 0 a bit.
    const qint32 d10 = f.Dev.DevTxtToAddr("D10", 16, false, true);
    const qint32 m5 = f.Dev.DevTxtToAddr("M5", 0, false, true);
    const Case cases[] = {
        {0, 1, 0, 0, 0, 0, "M5 == ON Jump To Pg.3"},
        {0, 0, 0, 0, 0, 0, "M5 == OFF Jump To Pg.3"},
        {16, 0, 0, 0, 0, 12, "D10 = UnInt(12) Jump To Pg.3"},
        {16, 0, 1, 0, 2, -3, "D10 < Int(-3) Jump To Pg.3"},
        {16, 0, 2, 0, 5, 0x1F, "D10 != HEX(1F) Jump To Pg.3"},
        {16, 0, 3, 1, 3, 0x1234, "D10 >= BCD(1234) Jump To Pg.3"},
        {16, 0, 7, 0, 1, 9, "D10 >  Jump To Pg.3"},
    };
    for (const Case& c : cases) {
        TPgJumpRec r = Rec(c.kind, c.kind ? d10 : m5, 3);
        r.OnOff = quint8(c.onOff);
        r.ValType = quint8(c.type);
        r.ValLen = quint8(c.len);
        r.CmpOp = quint8(c.op);
        r.CmpVal = c.val;
        EXPECT_EQ(d->PgJmpToText(r), QLatin1String(c.text));
    }
}

// Additions collect in Work, and the edited list receives them when the dialog is closed with its
// button.
TEST(PgJumpLogic, TheTwentyFirstAddIsRefusedAndNothingReachesTheListBeforeClose)
{
    TPgJumpFake f;
    auto d = f.Open();
    for (int i = 0; i < 20; ++i) {
        // Each pass uses another address, M0 to M19, so no addition is refused as a duplicate
        // before the limit of 20 is reached.
        Enter(*d, QStringLiteral("M%1").arg(i), 0, 1);
        d->AddInBtnClick();
    }
    ASSERT_EQ(d->Work.size(), 20u);
    EXPECT_TRUE(f.Shown.isEmpty());
    EXPECT_TRUE(f.List.empty());  // no placeholders while the dialog is open
    EXPECT_EQ(d->PgChgList.Index, 19);
    // A copy of all 20 conditions, used to show that the refused addition changed none of them and
    // later to check what was stored.
    const auto before = d->Work;
    Enter(*d, "M30", 0, 1);
    d->AddInBtnClick();
    EXPECT_EQ(f.Shown, QList<int>{25});
    EXPECT_EQ(d->Work, before);
    EXPECT_TRUE(f.List.empty());
    EXPECT_EQ(d->Work[3].Station, 7);
    EXPECT_EQ(d->Work[3].Port, 1);
    EXPECT_EQ(d->Work[3].TargetPg, 1);
    EXPECT_EQ(d->Work[3].OnOff, 1);
    EXPECT_EQ(d->PgChgList.Items[3], "M3 == ON Jump To Pg.1");

    // The button's handler followed by FormClose is the path of the Close button; FormClose by
    // itself is that of the close box, which stores nothing. Running both must still give a single
    // number check.
    d->CloseBtnClick();
    d->FormClose();
    ASSERT_EQ(f.List.size(), 20u);
    EXPECT_EQ(*f.List[3], before[3]);
    EXPECT_EQ(f.Checks, 1);
}

TEST(PgJumpLogic, TheCloseBoxAndARefusedAddLeaveTheEditedListAsItWas)
{
    TPgJumpFake f;
    f.Stored(Rec(0, f.Dev.DevTxtToAddr("M5", 0, false, true), 2)).OnOff = 1;
    // Copied by value, because the list owns the record and a reference would follow any change
    // made to it.
    const TPgJumpRec stored = *f.List[0];
    auto d = f.Open();
    EXPECT_EQ(d->DevRefTxt.Text, "M5");
    Enter(*d, "Q9", 0, 1);
    d->AddInBtnClick();  // refused: bad address
    EXPECT_EQ(f.Shown, QList<int>{24});
    Enter(*d, "M6", 0, 1);
    d->AddInBtnClick();
    // Add leaves the new condition selected, so this removes M6 and the stored M5 remains.
    d->DelBtnClick();
    EXPECT_EQ(d->Work.size(), 1u);
    d->FormClose();  // the close box
    ASSERT_EQ(f.List.size(), 1u);
    EXPECT_EQ(*f.List[0], stored);
    EXPECT_EQ(f.Checks, 0);
}

TEST(PgJumpLogic, DuplicatesAndUpdate)
{
    TPgJumpFake f;
    const qint32 d10 = f.Dev.DevTxtToAddr("D10", 16, false, true);
    TPgJumpRec v = Rec(16, d10, 1);
    v.CmpVal = 5;
    f.Stored(v);
    // Kind 32 is the LSB condition. It shares D10 with the value condition above, yet its
    // duplicates are reported with message 5 instead of 450.
    TPgJumpRec lsb = Rec(32, d10, 2);
    lsb.CmpVal = 3;
    f.Stored(lsb);
    auto d = f.Open();

    // No row is selected first: opening the dialog already makes the first condition current.
    d->UpdateBtnClick();  // unchanged value condition
    d->SelectRow(1);
    ASSERT_TRUE(d->Lsb_Rdo.Checked);
    d->UpdateBtnClick();  // unchanged LSB condition
    EXPECT_EQ(f.Shown, QList<int>({450, 5}));
    EXPECT_EQ(f.Modified, 0);

    // The same condition on another station is no duplicate; an empty compare text is 0.
    f.Shown.clear();
    d->SelectRow(0);
    Enter(*d, "D10", 16, 1, 0, "5");
    // Set after the entries and before Add. Address, operator and value equal those of the first
    // condition, so the station is what keeps this from being a duplicate.
    d->Ref.Station = 9;
    d->AddInBtnClick();
    Enter(*d, "D10", 16, 4, 0, "");
    // Works on the condition just added, which is now current: the size stays 3, Work[2] changes,
    // and it keeps station 9.
    d->UpdateBtnClick();
    EXPECT_TRUE(f.Shown.isEmpty());
    ASSERT_EQ(d->Work.size(), 3u);
    EXPECT_EQ(d->Work[2].Station, 9);
    EXPECT_EQ(d->Work[2].CmpVal, 0);
    EXPECT_EQ(d->Work[2].TargetPg, 4);
    EXPECT_EQ(d->PgChgList.Items[2], "D10 = UnInt(0) Jump To Pg.4");
    EXPECT_GE(f.Modified, 2);
}

// Deleting moves the selection to a remaining row, and to -1 when there is none; Update and Delete
// All must then do nothing.
TEST(PgJumpLogic, DeletingTheLastConditionLeavesNoneCurrent)
{
    TPgJumpFake f;
    f.Stored(Rec(0, f.Dev.DevTxtToAddr("M1", 0, false, true), 0));
    f.Stored(Rec(0, f.Dev.DevTxtToAddr("M2", 0, false, true), 0));
    auto d = f.Open();
    d->SelectRow(1);
    d->DelBtnClick();
    EXPECT_EQ(d->PgChgList.Index, 0);
    EXPECT_EQ(d->Cur, 0);
    d->DelBtnClick();
    EXPECT_EQ(d->PgChgList.Index, -1);
    EXPECT_EQ(d->Cur, -1);
    d->Val_Rdo.Checked = true;
    d->Bit_Rdo.Checked = false;
    // With no current condition there is no stored address to bring back, so the default word
    // address appears.
    d->Val_RdoClick();
    EXPECT_EQ(d->DevRefTxt.Text, f.Dev.DefWordText);
    d->UpdateBtnClick();  // nothing to update
    EXPECT_TRUE(f.Shown.isEmpty());
    d->DelAllBtnClick();
    EXPECT_EQ(f.Modified, 2);  // delete all of nothing marks nothing
    d->CloseBtnClick();
    EXPECT_TRUE(f.List.empty());
    EXPECT_EQ(f.Checks, 1);
}

// Choosing the kind again first reads the memory flag from the typed text and then picks the
// address to show.
TEST(PgJumpLogic, PanelMemoryFollowsTheAtSignExceptOnTheKeypadModel)
{
    for (int model : {7, 9}) {
        TPgJumpFake f(model);
        f.Stored(Rec(0, f.Dev.DevTxtToAddr("M1", 0, false, true), 0));
        auto d = f.Open();
        // Starts from controller memory on both models. On 7 the "@" raises the flag, and the
        // panel's @B0 is shown instead of the stored M1; on 9 the flag stays 0 and M1 returns.
        d->Ref.MemType = 0;
        d->DevRefTxt.Text = "@B3";
        d->Bit_RdoClick();
        EXPECT_EQ(d->Ref.MemType, model == 9 ? 0 : 1) << model;
        EXPECT_EQ(d->DevRefTxt.Text, model == 9 ? "M1" : "@B0") << model;
    }
}

// A stored condition shows its own address when it is loaded and when its kind is chosen
// again, also in panel memory and in the raw form with a bit; an Update that changes only
// the target keeps every other field, and Close keeps the list as stored.
TEST(PgJumpLogic, StoredAddressesShowAndSurviveUpdateAndClose)
{
    struct Case {
        const char* text;
        int kind;
        qint32 addr;
        quint8 nameFlag, memFlag, bit;
    };
    // Raw texts are the address in hexadecimal behind "$", with the bit after a dot for bit
    // conditions: 0x1234 with bit 2 reads "$1234.2". A clear name flag asks for this form even
    // where a device name exists, as with the panel word "$30005".
    const Case cases[] = {
        {"@B5", 0, 5, 1, 1, 0},
        {"@V7", 16, TDeviceInfo::PanelWordBase + 7, 1, 1, 0},
        {"$30005", 16, TDeviceInfo::PanelWordBase + 5, 0, 1, 0},  // raw panel word
        {"$3000.3", 0, 0x3000, 1, 0, 3},                          // no device holds it
        {"$1234.2", 0, 0x1234, 0, 0, 2},                          // name flag clear
        {"$1234", 16, 0x1234, 0, 0, 0},
        {"M5", 0, 0x805, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TPgJumpFake f;
        TPgJumpRec r = Rec(c.kind, c.addr, 2);
        r.NameFlag = c.nameFlag;
        r.MemFlag = c.memFlag;
        r.Bit = c.bit;
        r.OnOff = 1;
        r.CmpVal = 9;
        f.Stored(r);
        auto d = f.Open();
        EXPECT_EQ(d->DevRefTxt.Text, c.text);
        // The added space makes the whole address match, so a row starting with "M50" would not
        // pass for "M5".
        EXPECT_TRUE(d->PgChgList.Items.value(0).startsWith(QLatin1String(c.text) + u' '))
            << d->PgChgList.Items.value(0).toStdString();

        // The other kind and back: the stored address again.
        auto choose = [&](bool val) {
            d->Bit_Rdo.Checked = !val;
            d->Val_Rdo.Checked = val;
            val ? d->Val_RdoClick() : d->Bit_RdoClick();
        };
        // First the kind the condition does not have, then its own.
        choose(c.kind != 16);
        choose(c.kind == 16);
        EXPECT_EQ(d->DevRefTxt.Text, c.text);

        // Loads the condition again, so the Update below starts from stored values and not from
        // what the two kind changes left in the controls.
        d->SelectRow(0);
        d->UpdateBtnClick();  // unchanged: the condition itself is its duplicate
        EXPECT_EQ(f.Shown, QList<int>{450});
        f.Shown.clear();
        d->PgChg_Box.Select(4);
        d->UpdateBtnClick();
        EXPECT_TRUE(f.Shown.isEmpty());
        // The original with just the target replaced: any other field lost or altered by Update,
        // such as the bit or a flag, breaks the comparison.
        TPgJumpRec want = r;
        want.TargetPg = 4;
        EXPECT_EQ(d->Work[0], want);
        // Puts the first target back, so that the list after Close can be compared with the
        // original record as a whole.
        d->PgChg_Box.Select(2);
        d->UpdateBtnClick();
        d->CloseBtnClick();
        d->FormClose();
        ASSERT_EQ(f.List.size(), 1u);
        EXPECT_EQ(*f.List[0], r);
    }
}

TEST(PgJumpLogic, DefaultsKeptLengthAgainstTheRange)
{
    for (const TRangeLenCase& c : RangeLenCases) {
        TPgJumpFake f;
        // Done before the dialog opens and on a fresh device for each case, so that one case's
        // range does not carry over to the next.
        MarkRange(f.Dev, c);
        auto d = f.Open();
        // The compare value 1 fits both lengths, which leaves 104, the length against the range,
        // as the one refusal expected.
        Enter(*d, c.Addr, 16, 0, 1, "1", c.Len);
        EXPECT_EQ(d->CheckPgJmp(), c.Fits) << RangeLenName(c);
        EXPECT_EQ(f.Shown, c.Fits ? QList<int>{} : QList<int>{104}) << RangeLenName(c);
    }
}

// The logic of the static text, clock and units-of-measure dialogs beyond their case
// tables: what Cancel keeps, what the lists offer by panel model, the font.
#include "KivObj/TMetrol.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TProgBar.h"
#include "KivObj/TRectMeter.h"
#include "KivObj/TRtc.h"
#include "KivObj/TStTxt.h"
#include "KivObj/TVrgBmp.h"
#include "objdialogs/TMeterSetLogic.h"
#include "objdialogs/TMetrolSetLogic.h"
#include "objdialogs/TFrmGridTableLogic.h"
#include "objdialogs/TMsgSetLogic.h"
#include "objdialogs/TProgBarSetLogic.h"
#include "objdialogs/TRtcSetLogic.h"
#include "objdialogs/TTxtEditLogic.h"
#include "objdialogs/TVrgSetLogic.h"
#include "support/objdialogs/RecBytes.h"
#include "support/objdialogs/TFakeDlgContext.h"

#include <gtest/gtest.h>

#include "QtPrint.h"

namespace {

// Opens the dialogs' logic on small objects, works the handlers as a user would, and checks both
// the controls and the object. The logic keeps its own state until OK, so Cancel is played by
// letting it go out of scope without OK and comparing the record's bytes with those taken before.
// FormShow comes first; a control whose choice affects others is set and then its handler called.
// The context is shared with the logic and counts what OK sets off, such as Modified and ToolSets.
void NewText(TStTxt& t)
{
    t.SetWidth(60);
    t.SetHeight(20);
    t.Lines = {TnvLine{2, QStringLiteral("ab"), {}}, TnvLine{1, QStringLiteral("c"), {}}};
    t.BmpRePaint();
}

TEST(TxtEditLogic, UnchangedOkWritesTheSameRecordAndRefreshesTheTools)
{
    TFakeDlgContext ctx;
    TStTxt t;
    NewText(t);
    // Not set by NewText, so this is a new object's direction; the list must open at the same
    // number.
    EXPECT_EQ(t.TxtDir, 3);
    const QByteArray before = RecBytes(t);
    // Two empty records would compare equal and prove nothing.
    ASSERT_FALSE(before.isEmpty());
    TTxtEditLogic d(ctx, t);
    d.FormShow();
    EXPECT_EQ(d.ntMemo.Text, "ab\nc");
    EXPECT_EQ(d.TxtDir_Box.Index, 3);
    EXPECT_TRUE(d.OkBtnClick());
    EXPECT_EQ(RecBytes(t), before);
    EXPECT_EQ(ctx.ToolSets, 1);
    // OK marks the project as modified even when the record comes out the same.
    EXPECT_EQ(ctx.Modified, 1);
}

TEST(TxtEditLogic, ChosenFontReachesTheObjectOnlyThroughOk)
{
    TFakeDlgContext ctx;
    TStTxt t;
    NewText(t);
    const QFont was = t.ObjFont;
    QFont other = was;
    other.setPointSize(was.pointSize() + 7);
    other.setBold(true);
    {
        TTxtEditLogic d(ctx, t);
        d.FormShow();
        d.FontTypeTake(other);
        // Cancel: the logic goes without OK.
    }
    EXPECT_EQ(t.ObjFont, was);
    EXPECT_FALSE(t.ObjFont.italic());
    TTxtEditLogic d(ctx, t);
    d.FormShow();
    d.FontTypeTake(other);
    d.OkBtnClick();
    EXPECT_EQ(t.ObjFont, other);
    // No Apply turned it italic on the way.
    EXPECT_FALSE(t.ObjFont.italic());
}

TEST(TxtEditLogic, EmptyMemoStoresNoLines)
{
    EXPECT_TRUE(TTxtEditLogic::MemoLines("").isEmpty());
    // A carriage return with its line feed is one break; neither may stay in a line's text.
    EXPECT_EQ(TTxtEditLogic::MemoLines("a\r\nb"), QStringList({"a", "b"}));
}

// A clock on controller time (0x10) with D100 as its address, on a model that has its own clock.
// Tests change the mode or the model before they build the logic.
struct RtcFixture : ::testing::Test {
    TFakeDlgContext Ctx{3, 4};
    TRtc Obj;
    void SetUp() override
    {
        Ctx.DevModel.RTC = true;
        Obj.SetWidth(64);
        Obj.SetHeight(16);
        Obj.RdAddr = 0x4064;
        Obj.RdAddrTxt = "D100";
        Obj.TimeMode = 0x10;
    }
};

TEST_F(RtcFixture, Model9CancelKeepsTheControllerAddress)
{
    // Changed before the logic is built, so the dialog opens for model 9.
    Ctx.Model = 9;
    const QByteArray before = RecBytes(Obj);
    ASSERT_FALSE(before.isEmpty());
    {
        TRtcSetLogic d(Ctx, Obj);
        d.ShowType = 16;
        d.FormShow();
        EXPECT_FALSE(d.TimeRefGp.Enabled);
        EXPECT_FALSE(d.ChkBox_Writ.Visible);
        // The dialog shows no address here while the object still holds D100; the checks after the
        // block show that the emptied text stayed in the dialog.
        EXPECT_TRUE(d.DevRefTxt.Text.isEmpty());
        EXPECT_EQ(d.Frame_Box.Count, 2);
    }
    EXPECT_EQ(Obj.RdAddr, 0x4064);
    EXPECT_EQ(RecBytes(Obj), before);
}

TEST_F(RtcFixture, ListsByModelClock)
{
    TRtcSetLogic d(Ctx, Obj);
    d.ShowType = 16;
    d.FormShow();
    // Index 0 is panel time and index 1 controller time; a model without a clock keeps just the
    // second text.
    EXPECT_EQ(d.TimeRefGp.Items, QStringList({"#105", "#106"}));
    EXPECT_EQ(d.Frame_Box.Count, 6);
    EXPECT_FALSE(d.TimeRefGp.Enabled);  // controller time is shown as fixed
    EXPECT_EQ(d.Dev_Lab.Text, "#55");

    Ctx.DevModel.RTC = false;
    // A second logic on the same object: nothing was written by the first, so it too opens on
    // controller time with D100.
    TRtcSetLogic n(Ctx, Obj);
    n.ShowType = 16;
    n.FormShow();
    EXPECT_EQ(n.TimeRefGp.Items, QStringList({"#106"}));
    EXPECT_FALSE(n.ChkBox_Writ.Visible);
    EXPECT_EQ(n.DevRefTxt.Text, "D100");
}

// Opened on panel time, then switched to controller time: the device edit has its label.
TEST_F(RtcFixture, EditsKeepChoicesControllerTimeShowsItsDeviceLabel)
{
    // 0x00 and 0x20 are both panel time and open at index 0; they differ in the high digit, which
    // the write box goes with.
    for (int mode : {0x00, 0x20}) {
        Obj.TimeMode = quint8(mode);
        TRtcSetLogic d(Ctx, Obj);
        d.ShowType = 16;
        d.FormShow();
        ASSERT_EQ(d.TimeRefGp.Index, 0) << mode;
        EXPECT_FALSE(d.Dev_Lab.Visible);
        d.TimeRefGp.Index = 1;
        d.TimeRefGpClick();
        EXPECT_TRUE(d.Dev_Lab.Visible);
        EXPECT_EQ(d.Dev_Lab.Text, "#55") << mode;
    }
}

TEST_F(RtcFixture, StaleLengthClassDoesNotRefuseAPanelTimeWithoutAddress)
{
    Obj.TimeMode = 0x00;
    TRtcSetLogic d(Ctx, Obj);
    d.ShowType = 16;
    d.FormShow();
    d.DevRefTxt.Text.clear();
    Ctx.DevModel.LastRangeAttr = 1;  // left by an earlier check elsewhere
    EXPECT_EQ(d.OkBtnClick().No, -1);
    // The cleared text must replace the stored 0x4064 by -1, no address.
    EXPECT_EQ(Obj.RdAddr, -1);
    EXPECT_EQ(Obj.TimeMode, 0x00);
}

TEST_F(RtcFixture, OtherShowTypeDoesNothing)
{
    const QByteArray before = RecBytes(Obj);
    // ShowType stays at its default here. OK then answers -1 as after a success, so the message
    // does not tell that nothing was written; the record and Modified do.
    TRtcSetLogic d(Ctx, Obj);
    d.FormShow();
    d.DevRefTxt.Text = "D300";
    EXPECT_EQ(d.OkBtnClick().No, -1);
    EXPECT_EQ(RecBytes(Obj), before);
    EXPECT_EQ(Ctx.Modified, 0);
}

TEST_F(RtcFixture, WriteBoxFillsTheDefaultWordAddressAndClearsIt)
{
    Obj.TimeMode = 0x20;
    TRtcSetLogic d(Ctx, Obj);
    d.ShowType = 16;
    d.FormShow();
    // With the write box clear, panel time has no use for an address, so the entry starts
    // disabled.
    EXPECT_FALSE(d.DevRefTxt.Enabled);
    d.ChkBox_Writ.Checked = true;
    d.ChkBox_WritClick();
    // Ticking fills in the driver's default word address, so the user need not begin with an empty
    // entry; clearing the box empties it again.
    EXPECT_EQ(d.DevRefTxt.Text, Ctx.Dev().DefWordText);
    EXPECT_TRUE(d.BtnRef.Enabled);
    d.ChkBox_Writ.Checked = false;
    d.ChkBox_WritClick();
    EXPECT_TRUE(d.DevRefTxt.Text.isEmpty());
    EXPECT_FALSE(d.BtnRef.Enabled);
}

TEST(MetrolLogic, KindChangeListsItsUnitsAndCancelKeepsTheObject)
{
    TFakeDlgContext ctx;
    TMetrol m;
    m.MetrolTypeSet(0);
    m.MetrolIndexSet(2);
    m.BmpRePaint();
    const QByteArray before = RecBytes(m);
    ASSERT_FALSE(before.isEmpty());
    {
        TMetrolSetLogic d(ctx, m);
        d.FormShow();
        EXPECT_EQ(d.MetrolName_Box.Count, 7);
        EXPECT_EQ(d.MetrolName_Box.Index, 2);
        d.MetrolType_Box.Index = 6;
        d.MetrolType_BoxChange();
        EXPECT_EQ(d.MetrolName_Box.Count, 2);
        // The unit goes back to the first: the old index 2 would lie past the end of a list of
        // two.
        EXPECT_EQ(d.MetrolName_Box.Index, 0);
        // The names count units from 1, so index 1 ends in _2.
        EXPECT_EQ(d.ItemResName(1), "STEMP_2");
    }
    EXPECT_EQ(RecBytes(m), before);
    EXPECT_EQ(ctx.Modified, 0);
}

TEST(ProgBarLogic, Model9ListsAndTheDefaultAddressOfAStrictLengthDriver)
{
    TFakeDlgContext ctx(3, 9);
    TProgBar bar;
    TProgBarSetLogic d(ctx, bar);
    d.FormShow();
    // Model 9 offers two value types and a single length.
    EXPECT_EQ(d.ValType_Box.Items, QStringList({"#250", "#251"}));
    EXPECT_EQ(d.ValLen_Box.Items, QStringList({"#169"}));

    // Switches driver and model in the same context; the first logic is not used after this, and a
    // new one is built for the new driver.
    ctx.Load(20, 7);
    TProgBarSetLogic s(ctx, bar);
    s.FormShow();
    s.DevRefTxt.Text = "W7";
    // Index 1 is the 32-bit length, hence the largest unsigned limit, 2^32 - 1 = 4294967295.
    s.ValLen_Box.Index = 1;
    s.ValType_BoxChange();
    // The typed address gives way to the driver's default word address in its 32-bit form.
    EXPECT_TRUE(s.DevRefTxt.Text.startsWith("WL")) << s.DevRefTxt.Text.toStdString();
    EXPECT_EQ(s.Max_Txt.Text, "4294967295");
}

TEST(MeterLogic, HexChoiceAndTheSquareMetersDial)
{
    TFakeDlgContext ctx(3, 4);
    TRectMeter square;
    square.ObjType = 10;
    TMeterSetLogic d(ctx, square);
    d.FormShow();
    // The square meter has no choice of dial, so the group is disabled with nothing selected.
    EXPECT_FALSE(d.StyleGp.Enabled);
    EXPECT_EQ(d.StyleGp.Index, -1);
    d.ValType_Box.Index = 2;
    d.ValType_BoxChange();
    // The digit list starts at 1, so index 3 is four digits, which fits FFFF; hexadecimal values
    // have no decimals, so that list is held at 0.
    EXPECT_EQ(d.Int_Box.Index, 3);
    EXPECT_EQ(d.Dec_Box.Index, 0);
    EXPECT_FALSE(d.Dec_Box.Enabled);
    EXPECT_EQ(d.Max_Txt.Text, "FFFF");
    d.ValType_Box.Index = 0;
    d.ValType_BoxChange();
    // Back to decimal means five digits, index 4, and decimals can be chosen again.
    EXPECT_EQ(d.Int_Box.Index, 4);
    EXPECT_TRUE(d.Dec_Box.Enabled);
}

TEST(VrgLogic, OrderChangeKeepsEachStatesPictureAndCancelKeepsTheShownState)
{
    TFakeDlgContext ctx(3, 4);
    TVrgBmp lamp;
    lamp.RdAddr = 0x4064;
    // Largest first, the order the entries are stored in. The pictures are numbered 1 to 5 so that
    // each can be followed through the change of order below.
    lamp.RangeVal = {50, 40, 30, 20, 10};
    lamp.RangeBmp = {1, 2, 3, 4, 5};
    lamp.SetWidth(16);
    lamp.SetHeight(16);
    lamp.BmpRePaint();
    const QByteArray before = RecBytes(lamp);
    {
        TVrgSetLogic d(ctx, lamp);
        d.FormShow();
        EXPECT_EQ(d.State_Box.Index, 0);
        EXPECT_EQ(d.Bmp_Box.Count, 18);
        // Key 40 moves on to the next state and shows its value.
        d.Comp_TxtKeyUp(40);
        EXPECT_EQ(d.State_Box.Index, 1);
        EXPECT_EQ(d.Comp_Txt.Text, "40");
        // With no state selected a picture has nowhere to go, so the change is refused with
        // message 89.
        d.State_Box.Index = -1;
        EXPECT_EQ(d.Bmp_BoxChange().No, 89);
    }
    // A new lamp shows state 0 but keeps -1 until OK.
    EXPECT_EQ(lamp.CurPt, -1);
    EXPECT_EQ(RecBytes(lamp), before);

    TVrgSetLogic d(ctx, lamp);
    d.FormShow();
    // Order 1 is smallest first. The values turn round, but each state keeps its picture: state 0
    // goes from value 50 to 10 and still has picture 1.
    d.Rg_ValSetWay.Index = 1;
    d.Rg_ValSetWayClick();
    EXPECT_EQ(d.Lists.Vals, QStringList({"10", "20", "30", "40", "50"}));
    EXPECT_EQ(d.StateBmp[0], 1);
    ASSERT_EQ(d.OkBtnClick().No, -1);
    // The entries are stored largest first in either order, so OK turns the states round again.
    // State 0 (value 10, picture 1) goes to entry 4, and state 4 (value 50, picture 5) to entry 0.
    EXPECT_EQ(lamp.RangeVal, (std::array<quint32, 5>{50, 40, 30, 20, 10}));
    EXPECT_EQ(lamp.RangeBmp[0], 5);
    EXPECT_EQ(lamp.RangeBmp[4], 1);
    EXPECT_EQ(lamp.RangeOrder, 1);
    EXPECT_EQ(lamp.CurPt, 0);
    EXPECT_EQ(ctx.ToolSets, 1);

    // Model 9 offers 4 pictures instead of 18 and a fixed value type.
    ctx.Load(3, 9);
    TVrgSetLogic m9(ctx, lamp);
    m9.FormShow();
    EXPECT_EQ(m9.Bmp_Box.Count, 4);
    EXPECT_FALSE(m9.ValType_Box.Enabled);
}

// A message object in value mode (0x10) with 20 states, more than the 16 of LSB mode, so that a
// switch of mode has something to cut.
struct MsgFixture : ::testing::Test {
    TFakeDlgContext Ctx{3, 4};
    TMsgTxt Obj;
    void SetUp() override
    {
        Obj.SetWidth(80);
        Obj.SetHeight(16);
        Obj.RdAddr = 0x4064;
        Obj.ValKind = 0x10;
        Obj.SetStateNum(20);
        Obj.BmpRePaint();
    }
};

TEST_F(MsgFixture, LsbKeepsItsSixteenInTheDialogAndCancelKeepsTwenty)
{
    const QByteArray before = RecBytes(Obj);
    {
        TMsgSetLogic d(Ctx, Obj);
        d.FormShow();
        EXPECT_EQ(d.StateCnt(), 20);
        d.Lsb_Rdo.Checked = true;
        d.Lsb_RdoClick();
        EXPECT_EQ(d.StateCnt(), 16);
        d.RgNum_UDClick(1);
        EXPECT_EQ(d.StateCnt(), 1);  // wraps past 16 to 1, never to 0
        d.RgNum_UDClick(-1);
        EXPECT_EQ(d.StateCnt(), 16);
        // A typed number is not taken in this mode, so the count stays at 16.
        d.RgNum_Txt.Text = "3";
        d.RgNum_TxtKeyUp();
        EXPECT_EQ(d.StateCnt(), 16);
    }
    EXPECT_EQ(Obj.TotalState, 20);
    EXPECT_EQ(RecBytes(Obj), before);
}

TEST_F(MsgFixture, AnLsbObjectWithFewerThanSixteenOpensPaddedAndStoresSixteen)
{
    Obj.ValKind = 0x20;
    // Fewer states than LSB mode needs: the dialog pads to 16 with the value 0, and OK stores the
    // padded states as well.
    Obj.SetStateNum(5);
    TMsgSetLogic d(Ctx, Obj);
    d.FormShow();
    ASSERT_EQ(d.StateCnt(), 16);
    EXPECT_EQ(d.Work.Vals[15], "0");
    d.DevRefTxt.Text = "D100";
    ASSERT_EQ(d.OkBtnClick().No, -1);
    EXPECT_EQ(Obj.TotalState, 16);
    EXPECT_EQ(Obj.StateVals.size(), 16);
}

TEST_F(MsgFixture, WidthLimitInTheFontOkApplies)
{
    QFont big = Obj.ObjFont;
    big.setPixelSize(20);
    // The longest run of "W" that fits 250 pixels in the chosen font, and one more.
    QString fits;
    // Measured instead of fixed, since the width of "W" depends on the fonts at hand. The loop
    // stops at the first width above 250, so one more letter is sure to be too wide.
    while (TKivObj::WideTextWidth(big, fits + u'W') <= 250)
        fits += u'W';
    ASSERT_FALSE(fits.isEmpty());
    const QByteArray before = RecBytes(Obj);
    TMsgSetLogic d(Ctx, Obj);
    d.FormShow();
    // Only the dialog's font is changed: OK must measure with the font it is about to store, not
    // the one the object still has.
    d.WorkFont = big;
    d.DevRefTxt.Text = "D100";
    d.State_Box.Index = 1;
    d.Msg_Txt.Text = fits + u'W';
    d.Msg_TxtKeyUp(0);
    const TDlgMsg m = d.OkBtnClick();
    EXPECT_EQ(m.No, 88);
    // Message 88, the state's index 1 and text 99, run together.
    EXPECT_EQ(m.Text, "#881#99");
    EXPECT_EQ(RecBytes(Obj), before);  // neither the font nor the port went in
    // The same logic goes on after the refusal; with the shorter text the next OK must pass.
    d.Msg_Txt.Text = fits;
    d.Msg_TxtKeyUp(0);
    EXPECT_EQ(d.OkBtnClick().No, -1);
    EXPECT_EQ(Obj.ObjFont, big);
    EXPECT_EQ(Obj.StateTxts[1].WideText, fits);
}


TEST_F(MsgFixture, StateTableBoxAndErrors)
{
    Ctx.BitDevs = false;
    Obj.SetStateNum(3);
    // Gives 30, 20 and 10, largest first.
    for (int e = 0; e < 3; ++e)
        Obj.StateVals[e] = quint32(30 - 10 * e);
    TMsgSetLogic d(Ctx, Obj);
    d.FormShow();
    EXPECT_FALSE(d.Bit_Rdo.Enabled);
    QList<QByteArray> vals;
    QStringList txts;
    TFrmGridTableLogic g(Ctx);
    ASSERT_TRUE(d.GridPreset(g, vals, txts));
    // State, value and message; bit mode leaves out the value column and has two.
    EXPECT_EQ(g.ColCount, 3);
    g.FormShow();
    // Column first, then row. Row 0 is the heading, so state 1 stands in row 2.
    EXPECT_EQ(g.Cell(1, 2), "20");
    // 25 still lies between 30 and 10, so the order of the values holds and the table is accepted.
    g.Cell(1, 2) = "25";
    g.Cell(2, 2) = "Warm";
    ASSERT_FALSE(g.Button2Click().Failed());
    // The table's own OK comes first; GridTake then copies the cells into the dialog's working
    // lists, and the object changes only with the dialog's OK.
    d.GridTake(g);
    EXPECT_EQ(d.Work.Vals[1], "25");
    EXPECT_EQ(d.Work.Text(1), "Warm");
    d.DevRefTxt.Text = "D100";
    ASSERT_FALSE(d.OkBtnClick().Failed());
    EXPECT_EQ(Obj.StateTxts[1].WideText, "Warm");
    EXPECT_EQ(Ctx.StateBoxes, 1);

    // An error raised while OK works is message 21; nothing is written.
    Ctx.ThrowOnMsg(5);
    const QByteArray before = RecBytes(Obj);
    d.State_Box.Index = 0;
    d.Comp_Txt.Text = "x";
    d.Comp_TxtKeyUp(0);
    EXPECT_EQ(d.OkBtnClick().No, 21);
    EXPECT_EQ(RecBytes(Obj), before);

    // Bit: the messages alone, from any count.
    d.Bit_Rdo.Checked = true;
    d.Bit_RdoClick();
    TFrmGridTableLogic b(Ctx);
    ASSERT_TRUE(d.GridPreset(b, vals, txts));
    EXPECT_EQ(b.ColCount, 2);
    EXPECT_FALSE(b.ValList);
}

TEST_F(MsgFixture, OrderSetByAModeFollowsTheValues)
{
    // Reverse shows the stored entries 30, 20, 10 the other way round, as 10, 20, 30.
    Obj.Reverse = 1;
    Obj.SetStateNum(3);
    for (int e = 0; e < 3; ++e)
        Obj.StateVals[e] = quint32(30 - 10 * e);
    TMsgSetLogic d(Ctx, Obj);
    d.FormShow();
    EXPECT_EQ(d.Work.Vals, QStringList({"10", "20", "30"}));
    // Going to bit mode and back sets the order to 0 again; values left at 10, 20 would then
    // contradict it, and OK would refuse them.
    d.Bit_Rdo.Checked = true;
    d.Bit_RdoClick();
    d.Val_Rdo.Checked = true;
    d.Val_RdoClick();
    // Back to largest first: values and order agree, so OK passes.
    EXPECT_EQ(d.Rg_ValSetWay.Index, 0);
    EXPECT_EQ(d.Work.Vals.mid(0, 2), QStringList({"30", "20"}));
    d.DevRefTxt.Text = "D100";
    EXPECT_FALSE(d.OkBtnClick().Failed());
}
}

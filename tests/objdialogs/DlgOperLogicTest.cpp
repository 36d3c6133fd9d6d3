// The operation chain dialog's logic, without widgets.
#include "appui/TEditState.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/TDlgOperLogic.h"
#include "objdialogs/TValStaSetLogic.h"
#include "support/objdialogs/TFakeDlgContext.h"

#include <gtest/gtest.h>

#include "QtPrint.h"

namespace {

// Drives the operation chain logic through its button handlers and checks the chain text, the row
// codes and the message number OK gives. Row writes operator and operand straight into the logic,
// so a test calls FormShow afterwards to have the texts rebuilt. FloatConfirmed lives outside the
// logic object, so SetUp resets it; the 1 set in the float test would otherwise carry over to the
// next test. For an operand, BtnDevPreset fills a picker, the test edits it, and BtnDevTake brings
// it back.
struct ChainFixture : ::testing::Test {
    TFakeDlgContext Ctx{3, 7};
    TDlgOperLogic D{Ctx};
    void SetUp() override
    {
        D.DestText = "D200";
        D.SrcText = "D100";
        FloatConfirmed = 0;
    }
    void Row(int i, quint8 code, quint8 kind, quint8 form, quint32 value)
    {
        D.OpCode[size_t(i)] = code;
        D.OpEntry[size_t(i)].OpKind = kind;
        D.OpEntry[size_t(i)].OpForm = form;
        D.OpEntry[size_t(i)].OpValue = value;
    }
};

TEST_F(ChainFixture, ChainTextSkipsEmptyRows)
{
    D.FormShow();
    EXPECT_EQ(D.stList.Text, "D200 = D100");
    Row(0, TOpList::OpAdd, 2, 0, 5);
    // A device operand is held as its address: 0x4000 + 300 = 0x412C.
    Row(2, TOpList::OpMul, 0, 0, 0x412C);  // D300
    D.FormShow();
    EXPECT_EQ(D.stList.Text, "D200 = ( ( D100 + 5 ) X D300 )");
    // Complete closes the gap left by empty row 1, so the operator of row 2 comes back at index 1.
    const TOpChain c = D.Complete();
    ASSERT_EQ(c.Count, 2);
    EXPECT_EQ(c.Code[1], TOpList::OpMul);
}

TEST_F(ChainFixture, ConstantsShowHexAndSigned)
{
    Row(0, TOpList::OpAdd, 2, 2, 26);
    // Form 0 reads the 32 bits as signed, so 0xFFFFFFFE is -2; form 2 gives eight hexadecimal
    // digits.
    Row(1, TOpList::OpSub, 2, 0, 0xFFFFFFFE);
    D.FormShow();
    EXPECT_EQ(D.stOP[0].Text, "0x0000001A");
    EXPECT_EQ(D.stOP[1].Text, "-2");
}

TEST_F(ChainFixture, OperatorsGoToTheFirstDownButton)
{
    D.FormShow();
    // Pressed in the order 2, 1, yet the first operator goes to row 1: the lowest pressed row
    // counts, not the latest. Taking an operator releases that row's button, which sends the
    // second one to row 2.
    D.tbopMouseDown(2);
    D.tbopMouseDown(1);
    D.MmoAddClick(4);  // DIV to row 1
    EXPECT_EQ(D.OpCode[1], 0x07);
    EXPECT_TRUE(D.Down[2]);
    D.MmoAddClick(8);  // SHL to row 2
    EXPECT_EQ(D.OpCode[2], 0x13);
    // An operator without an operand: OK refuses, and the row is not taken back.
    EXPECT_EQ(D.BtnOkClick().No, 204);
    EXPECT_EQ(D.Complete().Count, 0);
    D.tbopMouseDown(1);
    D.mmClrClick();
    EXPECT_EQ(D.OpCode[1], 0xFF);
    D.BtnClr0Click(2);
    EXPECT_EQ(D.BtnOkClick().No, -1);
}

TEST_F(ChainFixture, FloatDropsLogicRows)
{
    Row(0, TOpList::OpAnd, 2, 0, 3);
    Row(1, TOpList::OpAdd, 2, 0, 4);
    D.IsFloat = 1;
    D.tbopMouseDown(3);
    EXPECT_FALSE(D.LogicMenuEnabled);
    // Stands for the confirmed change to float; FormShow then clears the AND row and keeps the ADD
    // row.
    FloatConfirmed = 1;
    D.FormShow();
    EXPECT_EQ(D.OpCode[0], 0xFF);
    EXPECT_EQ(D.stList.Text, "D200 = ( D100 + 4 )");
}

TEST_F(ChainFixture, OperandPickerPresetAndTake)
{
    D.FormShow();
    TDevRefLogic p({&Ctx.Dev(), 7, 3, nullptr});
    D.BtnDevPreset(3, p);
    EXPECT_EQ(TEditState::OperandIndex, 3);
    EXPECT_TRUE(p.SlotValid());  // the fourth operand has its own slot
    EXPECT_EQ(p.DevText, Ctx.Dev().DefWordText);
    TDevRefLogic q({&Ctx.Dev(), 7, 3, nullptr});
    D.BtnDevPreset(0, q);
    EXPECT_EQ(q.DevText, "D200");
    // A hexadecimal constant comes back as its value.
    q.ThirdType[0] = true;
    q.HexFlag = 2;
    q.DevText = "1A";
    D.BtnDevTake(0, q, true);
    EXPECT_EQ(D.OpEntry[0].OpKind, 2);
    EXPECT_EQ(D.OpEntry[0].OpValue, 26u);
    EXPECT_EQ(D.stOP[0].Text, "0x0000001A");
    // A cancelled picker changes nothing.
    q.DevText = "FF";
    D.BtnDevTake(0, q, false);
    EXPECT_EQ(D.OpEntry[0].OpValue, 26u);
    // A device operand.
    TDevRefLogic r({&Ctx.Dev(), 7, 3, nullptr});
    D.BtnDevPreset(1, r);
    r.DevText = "D300";
    r.PlcMem = true;
    D.BtnDevTake(1, r, true);
    EXPECT_EQ(D.OpEntry[1].OpKind, 0);
    EXPECT_EQ(D.OpEntry[1].OpValue, 0x412Cu);
}

}

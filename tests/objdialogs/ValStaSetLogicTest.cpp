// The numeric display dialog's logic, without widgets.
#include "KivObj/TKivOPVal.h"
#include "KivObj/TKivVal.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/TDlgOperLogic.h"
#include "objdialogs/TValStaSetLogic.h"
#include "support/devices/RangeLenCases.h"
#include "support/objdialogs/TFakeDlgContext.h"

#include <gtest/gtest.h>

#include "QtPrint.h"

namespace {

// Drives the dialog's logic directly: a test builds TValStaSetLogic over the fixture's context and
// object, and FormShow fills the boxes from the object. The test then sets box indexes or texts
// itself and calls the matching change handler where its effect is wanted. CheckEntries gives the
// message number or -1, and ValStOKClick stores the entries in the object if they pass. The object
// and the context's counters last for the whole test, so a second dialog in it starts from what
// the first one stored.
struct DisplayFixture : ::testing::Test {
    TFakeDlgContext Ctx{3, 7};
    TKivOPVal Obj;
    void SetUp() override
    {
        Obj.RdAddr = 0x4064;  // D100
        Obj.RdAddrTxt = "D100";
    }
};

// Digit counts by type and length: index of the type list, length, integer, decimal, the
// message (-1 accepted).
struct TDigitCase {
    int Type, Len, Int, Dec, Msg;
};

class DisplayDigits : public DisplayFixture, public ::testing::WithParamInterface<TDigitCase> {};

TEST_P(DisplayDigits, RefusedWith87OrAccepted)
{
    const TDigitCase c = GetParam();
    TValStaSetLogic d(Ctx, Obj);
    d.FormShow();
    // The change handlers are not called, so the check sees each combination as listed.
    // ValType_BoxChange would clear the integer box for binary, for instance.
    d.ValType_Box.Index = c.Type;
    d.ValLen_Box.Index = c.Len;
    // The integer list starts at 1 digit and the decimal list at 0, so only this index is one less
    // than its count.
    d.Int_Box.Index = c.Int - 1;
    d.Dec_Box.Index = c.Dec;
    EXPECT_EQ(d.CheckEntries().No, c.Msg) << c.Type << " " << c.Len << " " << c.Int << "+" << c.Dec;
}

// Integer and decimal digits count together: with length 1, 10 + 0 still fits but 8 + 3 = 11 does
// not. Hexadecimal has a lower limit, 8 digits being accepted on 32 bits and 5 refused on 16.
INSTANTIATE_TEST_SUITE_P(Cases, DisplayDigits, ::testing::Values(
    TDigitCase{0, 0, 3, 3, 87},   // 6 > 5
    TDigitCase{0, 0, 3, 2, -1},
    TDigitCase{0, 1, 10, 0, -1},
    TDigitCase{0, 1, 8, 3, 87},
    TDigitCase{2, 1, 8, 0, -1},   // 32-bit hexadecimal
    TDigitCase{2, 0, 5, 0, 87},
    TDigitCase{6, 1, 10, 5, -1},  // float: at most 5 decimals
    TDigitCase{6, 1, 10, 6, 87},
    TDigitCase{5, 0, 10, 9, -1}));  // binary: no limit

TEST_F(DisplayFixture, FloatIsStoredAs7And32Bits)
{
    TValStaSetLogic d(Ctx, Obj);
    d.FormShow();
    d.ValType_Box.Index = 6;
    d.ValType_BoxChange();
    EXPECT_EQ(FloatConfirmed, 1);
    EXPECT_EQ(d.ValLen_Box.Index, 1);
    EXPECT_FALSE(d.ValLen_Box.Enabled);
    d.Dec_Box.Index = 2;
    ASSERT_FALSE(d.ValStOKClick().Failed());
    // The list position and the stored code differ for float: index 6 is stored as 7, and a stored
    // 7 opens as index 6.
    EXPECT_EQ(Obj.ValType, 7);
    EXPECT_EQ(Obj.ValLen, 1);
    EXPECT_EQ(Obj.IntNum, 10);
    EXPECT_EQ(Obj.DecNum, 2);
    EXPECT_EQ(Ctx.Modified, 1);
    EXPECT_EQ(Ctx.TypeNames, 1);
    EXPECT_EQ(Ctx.FontBoxes, 1);
}

TEST_F(DisplayFixture, FloatQuestionNoGoesBackToUnsigned)
{
    TValStaSetLogic d(Ctx, Obj);
    d.AskFloat = [] { return false; };
    d.FormShow();
    d.ValType_Box.Index = 6;
    d.ValType_BoxChange();
    EXPECT_EQ(FloatConfirmed, 0);
    EXPECT_EQ(d.ValType_Box.Index, 0);
    EXPECT_EQ(d.ValLen_Box.Index, 1);  // what the float branch set stays
}

TEST_F(DisplayFixture, OpeningAFloatDisplayAsksAndStillShowsFloat)
{
    Obj.ValType = 7;
    Obj.ValLen = 1;
    // Declared before the dialog, whose question captures it by reference, so it outlives that
    // dialog.
    int asked = 0;
    TValStaSetLogic d(Ctx, Obj);
    d.AskFloat = [&] { ++asked; return false; };
    d.FormShow();
    // FormShow asks by itself here, as no handler is called. The refusal leaves the type at float,
    // unlike a refusal after choosing float in the box.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(FloatConfirmed, 0);
    EXPECT_EQ(d.ValType_Box.Index, 6);
}

TEST_F(DisplayFixture, BinaryStoresItsBitCount)
{
    TValStaSetLogic d(Ctx, Obj);
    d.FormShow();
    d.ValType_Box.Index = 5;
    d.ValType_BoxChange();
    EXPECT_EQ(d.ValLen_Box.Index, 0);
    EXPECT_FALSE(d.Int_Box.Enabled);
    EXPECT_EQ(d.Int_Box.Index, -1);
    ASSERT_FALSE(d.ValStOKClick().Failed());
    // The count comes from the length, not from the integer box, whose index -1 would give no
    // digits: length 0 stores 16 and length 1 stores 32.
    EXPECT_EQ(Obj.IntNum, 16);
    EXPECT_EQ(Obj.DecNum, 0);
    // A display that comes with 32 bits keeps them and stores 32 digits.
    Obj.ValType = 5;
    Obj.ValLen = 1;
    TValStaSetLogic e(Ctx, Obj);
    e.FormShow();
    EXPECT_EQ(e.ValLen_Box.Index, 1);
    ASSERT_FALSE(e.ValStOKClick().Failed());
    EXPECT_EQ(Obj.IntNum, 32);
}

TEST_F(DisplayFixture, AddressAndLengthChecks)
{
    TValStaSetLogic d(Ctx, Obj);
    d.FormShow();
    d.DevRefTxt.Text = "D99999";
    EXPECT_EQ(d.CheckEntries().No, 17);
    d.DevRefTxt.Text = "C200";  // a 32-bit-only counter
    d.ValLen_Box.Index = 0;
    // The address itself is accepted now; it is refused only for the 16-bit length, and the same
    // text passes below with length 1.
    EXPECT_EQ(d.CheckEntries().No, 104);
    d.ValLen_Box.Index = 1;
    d.Int_Box.Index = 9;
    EXPECT_EQ(d.CheckEntries().No, -1);
    // A refused OK writes nothing and leaves the project unmodified.
    d.DevRefTxt.Text = "D99999";
    EXPECT_EQ(d.ValStOKClick().No, 17);
    EXPECT_EQ(Obj.RdAddrTxt, "D100");
    EXPECT_EQ(Ctx.Modified, 0);
    // The address is stored as text, number and companions; "@" sets panel memory.
    d.DevRefTxt.Text = "@V5";
    d.ValLen_Box.Index = 0;
    // Back to 5 digits: the 10 chosen above for 32 bits would be refused with 87 on 16 bits.
    d.Int_Box.Index = 4;
    ASSERT_FALSE(d.ValStOKClick().Failed());
    EXPECT_EQ(Obj.RdAddr, 0x30005);
    EXPECT_EQ(Obj.RdMemFlag, 1);
}

TEST_F(DisplayFixture, Model7RetypesAndTheChangeStaysAfterCancel)
{
    TKivVal old;
    old.RdAddr = 0x4064;
    TValStaSetLogic d(Ctx, old);
    d.FormShow();
    // FormShow writes the new type into the object before any OK, yet the project does not count
    // as modified.
    EXPECT_EQ(old.ObjType, 22);
    EXPECT_EQ(d.ValType_Box.Count, 7);
    EXPECT_EQ(Ctx.Modified, 0);
}

TEST_F(DisplayFixture, Model9ListsAndOlderFormOnModel4)
{
    // The model is loaded before the dialog is shown, since FormShow fills the lists by it: three
    // types here against seven on model 7.
    Ctx.Load(3, 9);
    TValStaSetLogic d(Ctx, Obj);
    d.FormShow();
    EXPECT_EQ(d.Frame_Box.Items, (QStringList{"#153", "#154"}));
    EXPECT_EQ(d.ValType_Box.Items, (QStringList{"#250", "#251", "#252"}));
    EXPECT_FALSE(d.HZeroBtn.Enabled);
    EXPECT_FALSE(d.chbOPSet.Enabled);
    // A type 2 display on a small panel keeps its type and the form's lists.
    Ctx.Load(3, 4);
    TKivVal old;
    TValStaSetLogic e(Ctx, old);
    e.FormShow();
    EXPECT_EQ(old.ObjType, 2);
    EXPECT_FALSE(e.ValType_Box.OwnItems);
}

TEST_F(DisplayFixture, ClearedChainBoxWritesNoChain)
{
    Obj.OpCount = 1;
    Obj.OpCode[0] = TOpList::OpAdd;
    Obj.OpEntry[0].OpKind = 2;
    Obj.OpEntry[0].OpValue = 5;
    TValStaSetLogic d(Ctx, Obj);
    d.FormShow();
    EXPECT_TRUE(d.chbOPSet.Checked);
    EXPECT_TRUE(d.BtnSet.Enabled);
    d.chbOPSet.Checked = false;
    d.chbOPSetClick();
    ASSERT_FALSE(d.ValStOKClick().Failed());
    // Clearing the tick is enough: OK writes a count of 0 over the stored 1, without the chain
    // dialog being opened.
    EXPECT_EQ(Obj.OpCount, 0);
}

TEST_F(DisplayFixture, ChainComesBackOnlyAfterOkAndOnlyWholeRows)
{
    TValStaSetLogic d(Ctx, Obj);
    d.FormShow();
    d.chbOPSet.Checked = true;
    d.chbOPSetClick();
    TDlgOperLogic chain(Ctx);
    ASSERT_FALSE(d.BtnSetPreset(chain).Failed());
    EXPECT_EQ(chain.DestText, "D100");
    chain.FormShow();
    chain.OpCode[0] = TOpList::OpAdd;
    chain.OpEntry[0].OpKind = 2;
    chain.OpEntry[0].OpValue = 5;
    chain.OpCode[1] = TOpList::OpMul;  // an operator without an operand
    chain.FormShow();
    // Cancel: nothing taken. OK: only the whole row.
    EXPECT_EQ(d.Chain.Count, 0);
    d.BtnSetTake(chain);
    // Two operators were entered, but the second has no operand and is dropped.
    EXPECT_EQ(d.Chain.Count, 1);
    ASSERT_FALSE(d.ValStOKClick().Failed());
    EXPECT_EQ(Obj.OpCount, 1);
    EXPECT_EQ(Obj.OpCode[0], TOpList::OpAdd);
    EXPECT_EQ(Obj.OpEntry[0].OpValue, 5u);
}

TEST_F(DisplayFixture, StoredCodesOutsideTheListsDoNotIndexPastThem)
{
    Obj.ValType = 9;
    Obj.IntNum = 200;
    Obj.DecNum = 77;
    Obj.HPos = 9;
    Obj.fontsize = 12;
    Obj.SetObjFrame(40);
    TValStaSetLogic d(Ctx, Obj);
    d.FormShow();
    // An unknown type falls back to the first entry, while too large a digit count is held at the
    // last one: 200 becomes index 9, which is 10 digits. Position and font are left with nothing
    // chosen.
    EXPECT_EQ(d.ValType_Box.Index, 0);
    EXPECT_EQ(d.Int_Box.Index, 9);
    EXPECT_EQ(d.HPos_Box.Index, -1);
    EXPECT_EQ(d.Font_Box.Index, -1);
    EXPECT_EQ(d.CheckEntries().No, 87);  // 10 + 9 digits on 16 bits
}

TEST_F(DisplayFixture, PickerCancelKeepsTheAddressAndOkTakesIt)
{
    TValStaSetLogic d(Ctx, Obj);
    d.FormShow();
    TDevRefLogic p({&Ctx.Dev(), 7, 3, nullptr});
    d.RefBtnPreset(p);
    EXPECT_EQ(p.DevText, "D100");
    EXPECT_EQ(p.KindSel, 2);
    EXPECT_TRUE(p.PlcMem);
    p.DevText = "D200";
    p.Station = 9;
    // Not taken: the view takes only after OK.
    EXPECT_EQ(d.DevRefTxt.Text, "D100");
    d.RefBtnTake(p);
    EXPECT_EQ(d.DevRefTxt.Text, "D200");
    // The station is not part of the address text, so it is taken over separately.
    EXPECT_EQ(d.Comp.Station, 9);
}

}

namespace {

TEST_F(DisplayFixture, LengthChangeOnAStrictLengthDriverRewritesTheAddress)
{
    Ctx.Load(20, 7);
    Obj.RdAddr = 0x4064;
    TValStaSetLogic d(Ctx, Obj);
    d.FormShow();
    // The text shown is made from the stored number for the loaded controller; the object's own
    // text still says D100.
    EXPECT_EQ(d.DevRefTxt.Text, "W100");
    d.DevRefTxt.Text = "W7";  // typed, not yet accepted
    d.ValLen_Box.Index = 1;
    d.ValLen_BoxChange();
    // The new text is made from the address the object holds, so the typed W7 is lost and 100
    // comes back with the 32-bit name.
    EXPECT_EQ(d.DevRefTxt.Text, "WL100");
    EXPECT_EQ(d.Int_Box.Index, 9);
}

}

// Every range attribute against both lengths.
TEST_F(DisplayFixture, DefaultsKeptLengthAgainstTheRange)
{
    for (const TRangeLenCase& c : RangeLenCases) {
        // Loaded again for each case before MarkRange changes the device table, so that no case
        // builds on the marks of the one before.
        Ctx.Load(3, 7);
        MarkRange(Ctx.Dev(), c);
        TValStaSetLogic d(Ctx, Obj);
        d.FormShow();
        d.DevRefTxt.Text = c.Addr;
        d.ValLen_Box.Index = c.Len;
        // 5 integer digits fit both lengths, so the result depends on the range and not on the
        // digit check.
        d.Int_Box.Index = 4;
        EXPECT_EQ(d.CheckEntries().No, c.Fits ? -1 : 104) << RangeLenName(c);
    }
}

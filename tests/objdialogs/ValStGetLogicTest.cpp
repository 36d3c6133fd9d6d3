// The numeric input dialog's logic and its limit texts, without widgets.
#include "devices/KindValRules.h"
#include "KivObj/TKivGetOPVal.h"
#include "objdialogs/TValStGetLogic.h"
#include "support/devices/RangeLenCases.h"
#include "support/objdialogs/TFakeDlgContext.h"

#include <gtest/gtest.h>

#include "QtPrint.h"
#include <cmath>
#include <functional>

namespace {

using L = TValStGetLogic;

// Works the numeric input dialog's logic by setting its boxes and edits as plain fields and
// calling the handlers the widgets would call. A dialog is built on the fixture's context and
// object, has its lists prepared and then takes in the object's values; CheckEntries names the
// first failing check or gives -1, and an accepted OK writes the object and marks the context
// modified. Object and context outlive the dialogs, so a second dialog opened in a test starts
// from what the first one stored.
struct InputFixture : ::testing::Test {
    TFakeDlgContext Ctx{3, 4};
    TKivGetOPVal Obj;
    void SetUp() override
    {
        Obj.WrAddr = 0x4064;  // D100
        Obj.ValType = 0;
        Obj.ValLen = 0;
        Obj.IntNum = 5;
        Obj.MaxVal = 65535;
        Obj.MinVal = 0;
    }
    // A dialog opened on the object with every entry valid.
    L Open()
    {
        L d(Ctx, Obj);
        d.PrepareLists();
        d.FormShow();
        return d;
    }
};

TEST_F(InputFixture, OpensWithTheObjectsValues)
{
    L d = Open();
    EXPECT_EQ(d.DevWriteTxt.Text, "D100");
    EXPECT_EQ(Obj.WrAddrTxt, "D100");  // the text remade from the number is stored at once
    EXPECT_EQ(d.ValType_Box.Count, 5);  // model 4 offers float
    EXPECT_EQ(d.RefKey_Box.Count, 16);
    EXPECT_FALSE(d.RefKey_Chk.Checked);
    EXPECT_EQ(d.Max_Txt.Text, "65535");
    EXPECT_EQ(d.CheckEntries().No, -1);
    Ctx.Load(3, 7);
    // The lists depend on the model, so a new dialog is opened after the context has loaded
    // another one.
    L e(Ctx, Obj);
    e.PrepareLists();
    e.FormShow();
    EXPECT_EQ(e.ValType_Box.Count, 4);  // no float on model 7
    EXPECT_EQ(e.RefKey_Box.Count, 23);
}

// The seventeen checks in their order: each row breaks one more entry than the row below it
// needs, so the first failing check is the one named.
TEST_F(InputFixture, TheSeventeenChecksInOrder)
{
    struct TStep {
        int Msg;
        std::function<void(L&)> Break;
    };
    // The rows act on one dialog and build on each other, so a row also mends what the row above
    // broke; moving one changes what the later rows test. In the first, index 4 means five integer
    // digits, and one decimal more is too many for 16 bits. In the MaxDigits row, index 2 allows
    // three digits and 1000 has four. In the MinDigits row, "0000" fails although its value is 0,
    // because the digits are counted as typed.
    const std::vector<TStep> steps = {
        {87, [](L& d) { d.Int_Box.Index = 4; d.Dec_Box.Index = 1; }},
        {1, [](L& d) { d.ValType_Box.Index = 4; d.ValLen_Box.Index = 1; d.Int_Box.Index = 4; d.Dec_Box.Index = 0; d.Min_Txt.Text = "1.5"; }},
        {0, [](L& d) { d.Min_Txt.Text = "0"; d.Max_Txt.Text = "12.5"; }},
        {2, [](L& d) { d.Max_Txt.Text = "0"; }},  // float needs max > min
        {65, [](L& d) { d.ValType_Box.Index = 0; d.ValLen_Box.Index = 0; d.Max_Txt.Text = "65536"; }},
        {2, [](L& d) { d.Max_Txt.Text = "5"; d.Min_Txt.Text = "6"; }},
        {KindValRules::MaxDigits, [](L& d) { d.Min_Txt.Text = "0"; d.Max_Txt.Text = "1000"; d.Int_Box.Index = 2; }},
        {KindValRules::MinDigits, [](L& d) { d.Max_Txt.Text = "100"; d.Min_Txt.Text = "0000"; }},
        {79, [](L& d) { d.Min_Txt.Text = "0"; d.PassTxt.Text = "ABC"; }},
        {122, [](L& d) { d.PassTxt.Text = "ab12"; d.RefKey_Chk.Checked = true; d.RefKey_Box.Index = 10; }},
        {9, [](L& d) { d.RefKey_Box.Index = 2; d.DevWriteTxt.Text.clear(); }},
        {8, [](L& d) { d.DevWriteTxt.Text = "D99999"; }},
        {104, [](L& d) { d.DevWriteTxt.Text = "C200"; }},
        {6, [](L& d) { d.DevWriteTxt.Text = "D100"; d.DevRd_Chk.Checked = true; d.DevReadTxt.Text = "Q1"; }},
        {104, [](L& d) { d.DevReadTxt.Text = "C200"; }},
        {7, [](L& d) { d.DevReadTxt.Text = "D5"; d.Call_Chk.Checked = true; d.DevCallTxt.Text = "D5"; d.ComboBox_UserLevel.Index = 3; }},
        // A level no user password grants, as the button dialog refuses it.
        {107, [](L& d) { d.DevCallTxt.Text = "M5"; }},
        {-1, [](L& d) { d.ComboBox_UserLevel.Index = 1; }},
    };
    L d = Open();
    for (const TStep& s : steps) {
        s.Break(d);
        EXPECT_EQ(d.CheckEntries().No, s.Msg);
    }
    EXPECT_EQ(d.PassTxt.Text, "AB12");  // upper-cased by the check
}

TEST_F(InputFixture, RefusedOkWritesNothingAndMarksNothing)
{
    L d = Open();
    d.DevWriteTxt.Text.clear();
    EXPECT_EQ(d.ValStOKClick().No, 9);
    EXPECT_EQ(Ctx.Modified, 0);
    EXPECT_EQ(Obj.WrAddr, 0x4064);
    d.DevWriteTxt.Text = "D200";
    EXPECT_EQ(d.ValStOKClick().No, -1);
    EXPECT_EQ(Ctx.Modified, 1);
    // D words start at 0x4000 here, so D200 is 0x4000 + 0xC8.
    EXPECT_EQ(Obj.WrAddr, 0x40C8);
}

TEST_F(InputFixture, BcdLimitIsStoredAsItsHexReading)
{
    L d = Open();
    d.ValType_Box.Index = 3;
    // Setting the index alone changes no other entry; the default limits come from this handler.
    d.ValType_BoxChange();
    EXPECT_EQ(d.Max_Txt.Text, "9999");
    d.Max_Txt.Text = "1234";
    ASSERT_EQ(d.ValStOKClick().No, -1);
    // Each decimal digit takes four bits: "1234" is stored as 0x1234, which is 4660, not 1234. The
    // next dialog must turn it back into the same text.
    EXPECT_EQ(Obj.MaxVal, 0x1234u);
    L e = Open();
    EXPECT_EQ(e.Max_Txt.Text, "1234");
    // A 16-bit hexadecimal limit shows its last four digits.
    EXPECT_EQ(L::LimitToTxt(0x12345, 2, 0), "2345");
}

TEST_F(InputFixture, TypeAndLengthSetDefaultLimits)
{
    L d = Open();
    d.ValType_Box.Index = 2;
    d.ValLen_Box.Index = 1;
    d.ValType_BoxChange();
    EXPECT_EQ(d.Max_Txt.Text, "FFFFFFFF");
    EXPECT_EQ(d.Min_Txt.Text, "0");
    // The box counts from 0, so index 7 stands for the eight digits of FFFFFFFF.
    EXPECT_EQ(d.Int_Box.Index + 1, 8);
    d.ValLen_Box.Index = 0;
    d.ValLen_BoxChange();
    EXPECT_EQ(d.Max_Txt.Text, "FFFF");
    EXPECT_EQ(d.Int_Box.Index + 1, 4);
}

TEST_F(InputFixture, ReadAndNotifyBoxes)
{
    L d = Open();
    d.DevRd_Chk.Checked = true;
    d.DevRd_ChkClick();
    EXPECT_EQ(d.DevReadTxt.Text, "D100");
    d.DevWriteTxt.Text.clear();
    // With no write address to copy, the read address falls back to the driver's default word,
    // replacing the D100 copied before.
    d.DevRd_ChkClick();
    EXPECT_EQ(d.DevReadTxt.Text, Ctx.Dev().DefWordText);
    d.Call_Chk.Checked = true;
    d.Call_ChkClick();
    EXPECT_EQ(d.DevCallTxt.Text, Ctx.Dev().DefBitText);
    EXPECT_TRUE(d.CallOrderGp.Enabled);
}

TEST_F(InputFixture, KeysReservedUsedAndOwn)
{
    Obj.FunKey = 3;
    // Key 3 is booked by this object itself, key 5 as if by another one. Only the second may be
    // refused as used.
    Ctx.ObjKeys[3] = true;
    Ctx.ObjKeys[5] = true;
    L d = Open();
    d.RefKey_Box.Index = 10;  // model 4 without up/down keys
    EXPECT_EQ(d.RefKey_BoxChange().No, 122);
    // A refused choice puts the box back on the object's own key.
    EXPECT_EQ(d.RefKey_Box.Index, 3);
    d.RefKey_Box.Index = 5;
    EXPECT_EQ(d.RefKey_BoxChange().No, 14);
    EXPECT_EQ(d.RefKey_Box.Index, 3);
    d.RefKey_Box.Index = 3;
    EXPECT_EQ(d.RefKey_BoxChange().No, -1);
    Ctx.EnableUD = true;
    d.RefKey_Box.Index = 10;
    EXPECT_EQ(d.RefKey_BoxChange().No, -1);
}

TEST_F(InputFixture, KeyBoxTickedWithoutAKeyStoresNone)
{
    Obj.FunKey = 3;
    Ctx.ObjKeys[3] = true;
    L d = Open();
    d.RefKey_Box.Index = -1;
    ASSERT_EQ(d.ValStOKClick().No, -1);
    // 255 stands for no key. The old booking of key 3 must go with it, or the key would stay taken
    // with no object using it.
    EXPECT_EQ(Obj.FunKey, 255);
    EXPECT_FALSE(Ctx.ObjKeys[3]);
    // Clearing the box releases the key as well; choosing one books it.
    L e = Open();
    e.RefKey_Chk.Checked = true;
    e.RefKey_ChkClick();
    e.RefKey_Box.Index = 7;
    // Choosing a key in the box books nothing yet; the test looks for the booking after OK has
    // stored the key.
    ASSERT_EQ(e.ValStOKClick().No, -1);
    EXPECT_EQ(Obj.FunKey, 7);
    EXPECT_TRUE(Ctx.ObjKeys[7]);
}

TEST_F(InputFixture, PasswordPassesThroughUpperCased)
{
    Obj.FillBytes = {'a', 'b', '1', '2'};
    L d = Open();
    ASSERT_EQ(d.ValStOKClick().No, -1);
    EXPECT_EQ(Obj.FillBytes, (std::array<quint8, 4>{'A', 'B', '1', '2'}));
    Obj.FillBytes = {'a', '-', '1', '2'};
    L e = Open();
    EXPECT_EQ(e.ValStOKClick().No, 79);
    // The refusal itself alters the password entry: with no edit in between, the second OK passes
    // and the first byte becomes 0xFF.
    EXPECT_EQ(e.ValStOKClick().No, -1);
    EXPECT_EQ(Obj.FillBytes[0], 0xFF);
}

TEST_F(InputFixture, FloatLimitsAreWritten)
{
    L d = Open();
    d.ValType_Box.Index = 4;
    d.ValType_BoxChange();
    d.Max_Txt.Text = "2000";
    d.Min_Txt.Text = "-100";
    ASSERT_EQ(d.ValStOKClick().No, -1);
    // The box position is not the stored type: position 4 is stored as 7.
    EXPECT_EQ(Obj.ValType, 7);
    EXPECT_EQ(Obj.FloatLimits[0], 2000.0f);
    EXPECT_EQ(Obj.FloatLimits[1], -100.0f);
    // The integer limit is kept beside the float one, as a signed number in an unsigned field:
    // -100 becomes 0xFFFFFF9C.
    EXPECT_EQ(Obj.MinVal, quint32(qint32(-100)));
}

TEST(InputLimits, NormalizeAndCompare)
{
    EXPECT_EQ(L::NormalizeNumTxt("+007"), "7");
    EXPECT_EQ(L::NormalizeNumTxt("-0012.500"), "-12.5");
    EXPECT_EQ(L::NormalizeNumTxt("."), "0");
    EXPECT_EQ(L::NormalizeNumTxt("000"), "0");
    EXPECT_EQ(L::IntPartVal("-12.5"), -12);
    EXPECT_EQ(L::FracPartTxt("3.250"), "25");
    // The result is 0 for greater, 1 for equal and 2 for less. Numbers are compared by value, not
    // as text, where "10" would come before "9".
    EXPECT_EQ(L::FloatLimitCompare("10", "9"), 0);
    EXPECT_EQ(L::FloatLimitCompare("10", "10"), 1);
    // Fractions compare by decimal place: .5 is more than .25 although 5 is less than 25.
    EXPECT_EQ(L::FloatLimitCompare("1.5", "1.25"), 0);
    EXPECT_EQ(L::FloatLimitCompare("-1", "0"), 2);
    // The bounds are those of a signed 32-bit number: -2147483648 is the lowest allowed, and
    // 2147483648 is one too many.
    EXPECT_TRUE(L::FloatLimitTest("-2147483648", 9, 0));
    EXPECT_FALSE(L::FloatLimitTest("2147483648", 9, 0));
    EXPECT_FALSE(L::FloatLimitTest("12.5", 9, 0));
    EXPECT_FALSE(L::FloatLimitTest("-", 9, 0));
    // A text of any length must be refused without overflowing on the way.
    EXPECT_FALSE(L::FloatLimitTest(QString(100000, '9'), 9, 0));
    // Equal limits pass for this type, while the float check wants the maximum above the minimum.
    EXPECT_TRUE(L::LimitOrderTest("5", "5", 0, 0));
    EXPECT_FALSE(L::LimitOrderTest("12.5", "1", 1, 0));  // no number: refused, no exception
    EXPECT_EQ(L::TxtToLimit("", 0), 0u);
    EXPECT_EQ(L::TxtToLimit("-1", 1), 0xFFFFFFFFu);
    EXPECT_EQ(L::LimitToTxt(0xFFFF8000, 1, 0), "-32768");
}

}

namespace {

TEST_F(InputFixture, OddStoredFieldsOpenAndWriteSoundValues)
{
    // None of these values has a matching entry in the dialog. Opening must bring each to a usable
    // index: type and length fall to the first entry, 200 decimals to the last at index 5, key and
    // call order to no choice.
    Obj.ValType = 9;
    Obj.ValLen = 7;
    Obj.IntNum = 0;
    Obj.DecNum = 200;
    Obj.FunKey = 200;
    Obj.UserLevel = -3;
    Obj.CallOn = 1;
    Obj.CallMode = 0xFF;
    Obj.HPos = 40;
    Obj.OpCount = 99;
    L d = Open();
    EXPECT_EQ(d.ValType_Box.Index, 0);
    EXPECT_EQ(d.ValLen_Box.Index, 0);
    EXPECT_EQ(d.Int_Box.Index, 0);
    EXPECT_EQ(d.Dec_Box.Index, 5);
    EXPECT_EQ(d.RefKey_Box.Index, -1);
    EXPECT_EQ(d.ComboBox_UserLevel.Index, 0);
    EXPECT_EQ(d.CallOrderGp.Index, -1);
    EXPECT_EQ(d.Chain.Count, 4);
    // The digits do not fit: refused, and the object keeps what it had.
    EXPECT_EQ(d.ValStOKClick().No, 87);
    // Opening has changed only the dialog's own state; the odd key number stays in the object
    // until an OK is accepted.
    EXPECT_EQ(Obj.FunKey, 200);
    d.Int_Box.Index = 4;
    d.Dec_Box.Index = 0;
    d.Call_Chk.Checked = false;
    d.Call_ChkClick();
    // Limits of a type the list does not hold show empty and must be typed.
    EXPECT_EQ(d.Max_Txt.Text, "");
    EXPECT_EQ(d.ValStOKClick().No, 65);
    d.Max_Txt.Text = "100";
    d.Min_Txt.Text = "0";
    ASSERT_EQ(d.ValStOKClick().No, -1);
    EXPECT_EQ(Obj.FunKey, 255);
    EXPECT_EQ(Obj.UserLevel, 0);
    EXPECT_EQ(Obj.ValType, 0);
    EXPECT_EQ(Obj.HPos, 0);
}

}

// The write and the read device against every range attribute and both lengths.
TEST_F(InputFixture, DefaultsKeptLengthAgainstTheRange)
{
    for (bool read : {false, true})
        for (const TRangeLenCase& c : RangeLenCases) {
            // The device table is loaded again for each row because MarkRange changes it, and a
            // mark must not carry over to the next row.
            Ctx.Load(3, 4);
            MarkRange(Ctx.Dev(), c);
            L d = Open();
            // The length is set without its handler, so the limits stay 0 to 65535, which fit both
            // lengths, and the device range decides the outcome.
            d.ValLen_Box.Index = c.Len;
            if (read) {
                d.DevRd_Chk.Checked = true;
                d.DevReadTxt.Text = c.Addr;
            } else {
                d.DevWriteTxt.Text = c.Addr;
            }
            EXPECT_EQ(d.CheckEntries().No, c.Fits ? -1 : 104) << RangeLenName(c) << (read ? ", read" : "");
        }
}

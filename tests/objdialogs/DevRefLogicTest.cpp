// The address picker's logic, without widgets.
#include "appui/TEditState.h"
#include "pickers/AddrEdit.h"
#include "pickers/TDevRefLogic.h"
#include "support/objdialogs/TFakeDlgContext.h"

#include <gtest/gtest.h>

#include "QtPrint.h"

namespace {

struct PickerFixture : ::testing::Test {
    TFakeDlgContext Ctx{3, 7};
    // Each picker starts as the first of a run, on operand 0: other dialogs' tests move
    // the main window's operand index and confirm pickers.
    const int KeptOperand = TEditState::OperandIndex;
    const bool KeptConfirmed = DevRefConfirmed;
    void SetUp() override
    {
        TEditState::OperandIndex = 0;
        DevRefConfirmed = false;
    }
    void TearDown() override
    {
        TEditState::OperandIndex = KeptOperand;
        DevRefConfirmed = KeptConfirmed;
    }
    TDevRefLogic::TEnv Env() { return {&Ctx.Dev(), Ctx.Model, Ctx.Plc, [](int n) { return QStringLiteral("#%1").arg(n); }}; }
};

TEST_F(PickerFixture, ShowsTheDeviceAndNumber)
{
    TDevRefLogic p(Env());
    p.DevText = "d100";
    p.FormShow();
    EXPECT_EQ(p.Dev_Box.Items.value(p.Dev_Box.Index), "D");
    EXPECT_EQ(p.DevNum_Txt.Text, "100");
    EXPECT_EQ(p.GPMemType.Index, 0);
    EXPECT_EQ(p.BuiltText(), "D100");
    EXPECT_FALSE(p.OkBtnClick().Failed());
    EXPECT_EQ(p.DevText, "D100");
}

TEST_F(PickerFixture, PanelMemorySwitchAndBack)
{
    TDevRefLogic p(Env());
    p.DevText = "D100";
    p.FormShow();
    p.GPMemTypeClick(1);
    EXPECT_EQ(p.DevText, "@V0");
    EXPECT_FALSE(p.PlcMem);
    EXPECT_EQ(p.Dev_Box.Items, (QStringList{"@V"}));
    EXPECT_FALSE(p.ComAddr_Txt.Enabled);
    p.GPMemTypeClick(0);
    EXPECT_EQ(p.DevText, Ctx.Dev().DefWordText);
    EXPECT_TRUE(p.PlcMem);
}

TEST_F(PickerFixture, StationWrapsAndIsChecked)
{
    TDevRefLogic p(Env());
    p.DevText = "D1";
    p.FormShow();
    p.ComAddr_UD = 256;
    p.ComAddr_UDClick();
    EXPECT_EQ(p.ComAddr_Txt.Text, "0");
    p.ComAddr_UD = -1;
    p.ComAddr_UDClick();
    EXPECT_EQ(p.ComAddr_Txt.Text, "255");
    p.ComAddr_Txt.Text = "300";
    EXPECT_EQ(p.OkBtnClick().No, TDevRefLogic::MsgBadStation);
    p.ComAddr_Txt.Text = "255";
    EXPECT_EQ(p.OkBtnClick().No, -1);
    EXPECT_EQ(p.Station, 255);
}

TEST_F(PickerFixture, FixedDigitsShowThePrefix)
{
    Ctx.Load(43, 7);
    TDevRefLogic p(Env());
    p.DevText = "40001";
    p.KindSel = 2;
    p.FormShow();
    EXPECT_EQ(p.DevText, "*VAL40001");
    EXPECT_FALSE(p.Dev_Box.Visible);
    EXPECT_EQ(p.DevNum_Txt.Text, "40001");
    p.NumClick("7", false);
    EXPECT_EQ(p.DevNum_Txt.Text, "40001");
    EXPECT_EQ(p.BuiltText(), "40001");
}

TEST_F(PickerFixture, SlotsZeroToThree)
{
    for (int slot : {0, 3}) {
        TEditState::OperandIndex = slot;
        TDevRefLogic p(Env());
        EXPECT_TRUE(p.SlotValid());
    }
    TEditState::OperandIndex = 4;
    TDevRefLogic bad(Env());
    EXPECT_FALSE(bad.SlotValid());
    EXPECT_EQ(bad.OkBtnClick().No, 17);
    TEditState::OperandIndex = 0;
}

TEST(AddrEdit, LimitAddressTextCutsAtOnce)
{
    EXPECT_EQ(LimitAddressText(QString(100000, 'D'), 0x14), "DDDD");
    EXPECT_EQ(LimitAddressText("$1234567", 0x14), "$1234567");
    EXPECT_EQ(LimitAddressText("1$34567", 0x14), "1$34");
    EXPECT_EQ(LimitAddressText("", 0x14), "");
    EXPECT_EQ(LimitAddressText("1234567", 0x04), "1234567");
}

}

namespace {

TEST_F(PickerFixture, CallerOptionsForcePanelMemoryOrConstants)
{
    // A controller choice where only panel memory may serve: the notice, then panel memory.
    TDevRefLogic only(Env());
    only.KindSel = 0;
    only.DevText = "D100";
    only.PanelOnly() = true;
    only.FormShow();
    EXPECT_EQ(only.Notice.No, 399);
    EXPECT_FALSE(only.PlcChosen());
    EXPECT_EQ(only.Dev_Box.Items, (QStringList{"@B", "@V"}));
    EXPECT_EQ(only.Dev_Box.Index, 1);
    EXPECT_FALSE(only.GPMemType.Enabled);
    // No controller, but the constant is offered.
    TDevRefLogic noPlc(Env());
    noPlc.DevText = "D100";
    noPlc.NoPlc() = true;
    noPlc.FormShow();
    EXPECT_EQ(noPlc.Notice.No, 399);
    EXPECT_EQ(noPlc.GPMemType.Count, 3);
    EXPECT_EQ(noPlc.GPMemType.Index, 1);
    EXPECT_TRUE(noPlc.GPMemType.Enabled);
    // Constants only.
    TDevRefLogic cst(Env());
    cst.DevText = "D100";
    cst.ConstOnly() = true;
    cst.FormShow();
    EXPECT_EQ(cst.GPMemType.Index, 2);
    EXPECT_FALSE(cst.GPMemType.Enabled);
    EXPECT_EQ(cst.DevNum_Txt.Text, "0");
    EXPECT_TRUE(cst.ConstChosen(0));
    // Models 0, 1 and 6 ignore the options and offer no memory choice.
    Ctx.Load(3, 0);
    TDevRefLogic small(Env());
    small.DevText = "D100";
    small.PanelOnly() = true;
    small.FormShow();
    EXPECT_TRUE(small.PlcChosen());
    EXPECT_FALSE(small.GPMemType.Enabled);
}

}

namespace {

// The number's label says what the number is: a device number, or a constant read as
// decimal or hexadecimal as the Hexadecimal tick says, never an address while unticked.
TEST_F(PickerFixture, NumberLabelFollowsTheMemoryAndTheHexadecimalTick)
{
    struct Case {
        const char* Name;
        bool Constant;
        int FormatAtOpen;  // 2: hexadecimal
        int Tick;          // -1 untouched, else the tick the user sets
        const char* Label;
    };
    const Case cases[] = {
        {"a controller device", false, 0, -1, "#66"},
        {"a decimal constant", true, 0, -1, "#850"},
        {"a hexadecimal constant", true, 2, -1, "#851"},
        {"decimal, then ticked", true, 0, 1, "#851"},
        {"hexadecimal, then unticked", true, 2, 0, "#850"},
    };
    for (const Case& c : cases) {
        TDevRefLogic p(Env());
        p.DevText = c.Constant ? "12" : "D100";
        p.ConstOnly() = c.Constant;
        p.ConstFormat() = c.FormatAtOpen;
        p.FormShow();
        if (c.Tick >= 0) {
            p.chkBoxHex.Checked = c.Tick == 1;
            p.DevChkClick();  // what the tick runs
        }
        EXPECT_EQ(p.DevNum_Lab.Text, c.Label) << c.Name;
        if (c.Constant) {
            EXPECT_TRUE(p.chkBoxHex.Enabled) << c.Name;
            EXPECT_EQ(p.chkBoxHex.Checked, QString(c.Label) == "#851") << c.Name;
        }
    }
}

TEST_F(PickerFixture, Model6PortListHidesItsEmptyItemWhileOpen)
{
    Ctx.Load(3, 6);
    TDevRefLogic p(Env());
    p.DevText = "D100";
    p.PortIndex = 1;
    p.FormShow();
    EXPECT_EQ(p.ComboBoxHMICom.Count, 2);
    EXPECT_TRUE(p.RadioButton2.Checked);  // kept port 1: the external controller
    p.ComboBoxHMIComDropDown();
    EXPECT_EQ(p.ComboBoxHMICom.Count, 1);
    p.ComboBoxHMICom.Index = 0;
    p.ComboBoxHMIComCloseUp();
    EXPECT_EQ(p.ComboBoxHMICom.Count, 2);
    EXPECT_EQ(p.ComboBoxHMICom.Index, 0);
}

}

// A raw address, with or without the bit a stored record adds after ".", comes back from
// the picker as it went in.
TEST_F(PickerFixture, RawAddressesPassThroughUnchanged)
{
    for (const char* text : {"$200", "$3000.3"}) {
        for (bool name : {false, true}) {
            SCOPED_TRACE(testing::Message() << text << (name ? " name flag" : ""));
            TDevRefLogic p(Env());
            p.DevText = QLatin1String(text);
            p.DevChk.Checked = name;
            p.KindSel = 1;
            p.FormShow();
            EXPECT_EQ(p.BuiltText(), QLatin1String(text));
            EXPECT_FALSE(p.OkBtnClick().Failed());
            EXPECT_EQ(p.DevText, QLatin1String(text));
        }
    }
}

// A station out of range is refused by a message that names the station.
TEST_F(PickerFixture, DefaultsKeptStationRefusalNamesTheStation)
{
    for (const char* text : {"256", "-1", "x", "", "99999"}) {
        TDevRefLogic p(Env());
        p.DevText = "D1";
        p.FormShow();
        p.ComAddr_Txt.Text = text;
        const TDlgMsg m = p.OkBtnClick();
        EXPECT_EQ(m.No, 800) << text;
    }
}

// The address picker's logic, without widgets.
#include "appui/TEditState.h"
#include "devices/ui/AddrEdit.h"
#include "devices/ui/TDevRefLogic.h"
#include "support/objdialogs/TFakeDlgContext.h"

#include <gtest/gtest.h>

#include "QtPrint.h"

namespace {

struct PickerFixture : ::testing::Test {
    TFakeDlgContext Ctx{3, 7};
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
    EXPECT_EQ(p.OkBtnClick().No, 5);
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

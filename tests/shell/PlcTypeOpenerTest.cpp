// The Setting menu's PLC type command: the page being edited is converted through its
// block and shown again, the project takes the new driver, and the close box changes
// nothing.
#include "KivObj/TKivValBase.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "platform/ui/UiSeams.h"
#include "projsettings/TFrmPLCAddrMap.h"
#include "shell/TVhm.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
struct PlcTypeOpener : ::testing::Test {
    std::unique_ptr<TVhm> Vhm;
    TKivValBase* Val = nullptr;
    int Shown = -2;

    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([](const UiSeams::TMsgBoxCall&) { return QMessageBox::Yes; });
        Vhm = std::make_unique<TVhm>();
        Vhm->PlcType = 3;
        Vhm->PanelModel = 7;
        Vhm->LoadDevInfo();
        Vhm->PrjVersion = Vhm->CurVersion;
        Vhm->PrjName = QStringLiteral("PlcType");
        Vhm->PgDataList.push_back(std::make_unique<PgDataStr>());
        Vhm->CreatePageForm(0);
        ASSERT_TRUE(HmPage);
        Val = dynamic_cast<TKivValBase*>(HmPage->AddObj(22, 0, 0));
        ASSERT_NE(Val, nullptr);
        Val->RdAddr = 16384 + 7;  // D7
        Val->RdNameFlag = 1;
        Val->RdMemFlag = 0;
        Vhm->MarkModified();
        ASSERT_EQ(Vhm->EditedPage(), HmPage);
        ASSERT_GE(HmPage->CompilePage(), 0);
    }
    void TearDown() override
    {
        Vhm.reset();
        DevInfo.reset();
        UiSeams::ResetHooks();
    }
    // Runs the command; the dialog chooses the driver's entry and presses OK, or closes.
    void Run(int code, bool ok)
    {
        UiSeams::SetExecHook([&](QDialog& d) {
            auto* dlg = qobject_cast<TFrmPLCAddrMap*>(&d);
            EXPECT_NE(dlg, nullptr);
            if (!dlg)
                return int(QDialog::Rejected);
            d.show();
            const int pos = dlg->CB_PLCType->findText(
                DevInfo->MachineNames.value(DevInfo->MachineKeys.indexOf(QStringLiteral("M%1").arg(code))));
            dlg->CB_PLCType->setCurrentIndex(pos);
            Shown = pos;
            if (!ok)
                return int(QDialog::Rejected);
            dlg->BtnOK->click();
            return d.result();
        });
        Vhm->MmPLCSetClick(nullptr);
    }
};
}

TEST_F(PlcTypeOpener, OkConvertsTheOpenPage)
{
    Run(12, true);
    ASSERT_GE(Shown, 0);
    EXPECT_EQ(Vhm->PlcType, 12);
    ASSERT_TRUE(DevInfo);
    EXPECT_EQ(DevInfo->DrvCode, 12);
    EXPECT_EQ(DevInfo->MachineKeys.value(DevInfo->MachineIndex), "M12");
    EXPECT_TRUE(Vhm->Modified);
    EXPECT_FALSE(Vhm->Compiled);
    // The page shows its converted block: D7 of driver 3 is D7 of driver 12 (word row 2).
    ASSERT_TRUE(HmPage && HmPage->ObjList && HmPage->ObjList->size() == 1);
    auto* val = dynamic_cast<TKivValBase*>(HmPage->ObjList->front().get());
    ASSERT_NE(val, nullptr);
    EXPECT_EQ(val->RdAddr, 8192 + 7);
    EXPECT_EQ(val->RdAddrTxt, "D7");
}

TEST_F(PlcTypeOpener, TheCloseBoxKeepsTheDriver)
{
    const quint8 line = DevInfo->ComLine1;
    Run(20, false);
    EXPECT_EQ(Vhm->PlcType, 3);
    EXPECT_EQ(DevInfo->DrvCode, 3);
    EXPECT_EQ(DevInfo->ComLine1, line);
    EXPECT_EQ(Val->RdAddr, 16384 + 7);
}

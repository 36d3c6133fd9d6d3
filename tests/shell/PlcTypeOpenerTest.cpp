// The Setting menu's PLC type command: the page being edited is converted through its
// block and shown again, the project takes the new driver, and the close box changes
// nothing.
#include "KivObj/TKivValBase.h"
#include "devices/TByteWriter.h"
#include "devices/TDeviceInfo.h"
#include "macros/TMacroDevModel.h"
#include "macros/TMacroTextStore.h"
#include "macros/TMarcoTextObj.h"
#include "project/TMacLineCodec.h"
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

TEST_F(PlcTypeOpener, MacroTextsFollowTheirRecords)
{
    // The system macro and a page that is not open each move D8 to D9.
    const QStringList lines{QStringLiteral("MOV D8 D9"), QStringLiteral("END")};
    TMarcoTextObj compile;
    compile.Lines = &lines;
    compile.Ctx = {TMacroDevModel::For(3, 7), 3};
    TCompileResult result;
    ASSERT_EQ(compile.Compile(TMacroTarget::SysMacro(Vhm->Prj), result), 2);
    Vhm->MacroText->SetSysText(lines);
    QByteArray block;
    TByteWriter w(block);
    for (int i = 0; i < 2; ++i)
        TMacLineCodec::WriteRecord(w, Vhm->Prj.SysMacro[size_t(i)]);
    Vhm->PgDataList.push_back(std::make_unique<PgDataStr>());
    Vhm->PgDataList.back()->PgData = block;
    Vhm->MacroText->SetPageText(1, lines);

    Run(4, true);  // D of driver 3 is P of driver 4 by default (P-8)
    ASSERT_EQ(Vhm->PlcType, 4);
    EXPECT_EQ(Vhm->MacroText->SysText().value(0).simplified(), "MOV P-8 P-9");
    EXPECT_EQ(Vhm->MacroText->PageText(1).value(0).simplified(), "MOV P-8 P-9");
    EXPECT_EQ(Vhm->MacroText->PageText(1).value(1), "END");
}

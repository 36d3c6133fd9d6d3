// File > New through the new-project dialog: the chosen machine, model and name make the
// project, with its first page or, for drivers 150 and 151, without one.
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "platform/ui/UiSeams.h"
#include "projsettings/TKivType.h"
#include "shell/TVhm.h"
#include "shell/TVhmKivType.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(KivTypeOpener, NewMakesTheChosenProject)
{
    // No is the reply to any question, so nothing is saved.
    UiSeams::SetMsgBoxHook([](const UiSeams::TMsgBoxCall&) { return QMessageBox::No; });
    auto vhm = std::make_unique<TVhm>();
    // SelectModel is static and connects the command to the real dialog. It outlives the window
    // and is cleared at the end for the tests that follow.
    TVhm::SelectModel = RunKivType;
    UiSeams::SetExecHook([](QDialog& d) {
        auto* dlg = qobject_cast<TKivType*>(&d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg)
            return int(QDialog::Rejected);
        d.show();
        dlg->PLCType_Box->setCurrentIndex(dlg->PLCType_Box->findText("Packed-bit PLC"));
        // The blanks around the name have to be trimmed, as the project name and window title
        // below show.
        dlg->FileName_Txt->setText(" Line 4 ");
        dlg->OkBtn->click();
        return d.result();
    });
    vhm->MmNewClick(vhm->MmNew);
    EXPECT_EQ(vhm->PlcType, 12);
    EXPECT_EQ(vhm->PrjName, "Line 4");
    // Machine 12 is not one of the drivers without a first page, so one page exists.
    EXPECT_EQ(vhm->PgDataList.size(), 1u);
    EXPECT_TRUE(vhm->windowTitle().startsWith("Line 4 - "));
    ASSERT_TRUE(DevInfo);
    EXPECT_EQ(DevInfo->DrvCode, 12);
    TVhm::SelectModel = nullptr;
    vhm.reset();
    DevInfo.reset();
    UiSeams::ResetHooks();
}

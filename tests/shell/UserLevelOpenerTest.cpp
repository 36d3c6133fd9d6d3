// The Tools menu's user password command shows the dialog over the project's table and
// its OK reaches the project.
#include "platform/ui/UiSeams.h"
#include "projsettings/TFrmUserLevel.h"
#include "shell/TVhm.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(UserLevelOpener, ToolsCommandEditsTheProjectsTable)
{
    auto vhm = std::make_unique<TVhm>();
    vhm->Prj.UserPwd[2].Level = 0;
    bool shown = false;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto* dlg = qobject_cast<TFrmUserLevel*>(&d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg)
            return int(QDialog::Rejected);
        d.show();
        shown = true;
        dlg->ComboBox_level[2]->setCurrentIndex(3);
        dlg->BtnOK->click();
        return d.result();
    });
    vhm->Modified = false;
    vhm->MmUserLevelClick(nullptr);
    EXPECT_TRUE(shown);
    EXPECT_EQ(vhm->Prj.UserPwd[2].Level, 3);
    EXPECT_TRUE(vhm->Modified);
    UiSeams::ResetHooks();
}

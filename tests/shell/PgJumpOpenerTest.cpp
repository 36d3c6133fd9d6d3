// The main window opens the page-change dialog on the project's list, captioned by its
// menu item, and gets the list back through Close.
#include "devices/TDeviceInfo.h"
#include "platform/ui/UiSeams.h"
#include "projsettings/TPgJump.h"
#include "shell/TVhm.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

// Runs the system page-change command on a project with two blank pages and checks that one Add
// followed by Close leaves one entry in Prj.SysPgJump. The exec hook works the dialog in place of
// a user and copies its title and address text into locals, because the checks run after the
// command has returned.
TEST(PgJumpOpener, SystemPageChangeCommandEditsTheProjectsList)
{
    QStringList boxes;
    UiSeams::SetMsgBoxHook([&](const UiSeams::TMsgBoxCall& c) {
        boxes << c.Text;
        return QMessageBox::Ok;
    });
    auto vhm = std::make_unique<TVhm>();
    // Starts at 0 so that the 1 expected below must come from the command.
    vhm->SysSetScope = 0;
    vhm->PlcType = 3;
    vhm->LoadDevInfo();
    for (int i = 0; i < 2; ++i)
        vhm->PgDataList.push_back(std::make_unique<PgDataStr>());
    QString title, addr;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto* dlg = qobject_cast<TPgJump*>(&d);
        EXPECT_NE(dlg, nullptr);
        if (!dlg)
            return int(QDialog::Rejected);
        d.show();
        title = d.windowTitle();
        addr = dlg->DevRefTxt->text();
        dlg->AddInBtn->click();
        dlg->CloseBtn->click();
        return d.result();
    });
    vhm->Modified = false;
    vhm->MmSysPgChgSetClick(nullptr);
    EXPECT_EQ(vhm->SysSetScope, 1);
    // The caption is the menu text without its mnemonic mark and dots: "&Name..." would give
    // "Name".
    EXPECT_EQ(title, vhm->MmSysPgChgSet->text().remove(u'&').remove(QStringLiteral("...")));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" / ").toStdString();
    ASSERT_EQ(vhm->Prj.SysPgJump.size(), 1u);
    ASSERT_TRUE(DevInfo);
    EXPECT_EQ(addr, DevInfo->DefBitText);
    EXPECT_EQ(vhm->Prj.SysPgJump[0]->Addr, DevInfo->DevTxtToAddr(addr, 0, false, true));
    EXPECT_TRUE(vhm->Modified);
    vhm.reset();
    DevInfo.reset();
    UiSeams::ResetHooks();
}

// The main window opens the function key dialog on the project's keys and gets them back
// when the dialog is freed.
#include "appui/TSetDlgMakers.h"
#include "platform/ui/UiSeams.h"
#include "projsettings/TFunKeySet.h"
#include "shell/TVhm.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

// The exec hook plays the user: the menu handler runs the dialog, the hook edits row 3 and closes
// it, and the checks after the handler returns read the project.
TEST(FunKeyOpener, SystemKeysMenuOpensTheDialogAndKeepsItsSet)
{
    QStringList boxes;
    UiSeams::SetMsgBoxHook([&](const UiSeams::TMsgBoxCall& c) {
        boxes << c.Text;
        return QMessageBox::Ok;
    });
    auto vhm = std::make_unique<TVhm>();
    // Starts at 0 so that the 1 checked below must come from the menu handler.
    vhm->SysSetScope = 0;
    QString title;
    int rows = 0;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto* dlg = qobject_cast<TFunKeySet*>(&d);
        // EXPECT_NE does not stop the hook, so the null test below guards the later uses of dlg.
        EXPECT_NE(dlg, nullptr);
        if (!dlg)
            return int(QDialog::Rejected);
        d.show();
        title = d.windowTitle();
        rows = dlg->FunKey_Grid->rowCount();
        dlg->FunKey_Grid->setCurrentCell(3, 0);
        dlg->BtnType_Box->setCurrentIndex(12);  // set password: no device
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand.
        emit dlg->BtnType_Box->activated(12);
        dlg->SetBtn->click();
        dlg->CloseBtn->click();
        return d.result();
    });
    // Cleared last, so that a true value afterwards comes from the dialog run.
    vhm->Modified = false;
    vhm->MmSysFunKeySetClick(nullptr);
    EXPECT_EQ(vhm->SysSetScope, 1);
    EXPECT_EQ(title, vhm->MsgList.Text(108));
    EXPECT_EQ(rows, TFunKeyModel::Of(vhm->PanelModel).Rows);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" / ").toStdString();
    EXPECT_EQ(vhm->Prj.SysFunKey[3].BtnType, 12);
    EXPECT_EQ(vhm->Prj.SysFunKeyUsed[3], 1);
    EXPECT_TRUE(vhm->Modified);
    // The hooks capture this test's locals by reference and must not outlive them.
    UiSeams::ResetHooks();
}

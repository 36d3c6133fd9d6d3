// The page's double click opens the numeric dialogs through the maker registry, and what
// they accept reaches the object, the page's key table and the main window's flags.
#include "KivObj/TKivGetOPVal.h"
#include "KivObj/TKivOPVal.h"
#include "objdialogs/TValStGet.h"
#include "objdialogs/TValStaSet.h"
#include "support/objdialogs/DialogPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "QtPrint.h"

namespace {

// Drives the dialogs without a user: each test puts an object on the page, installs an exec hook,
// and calls OpenObjDlg, which hands the open dialog to that hook. The hook fills in fields, clicks
// a button and returns the dialog's result, so it must be installed before the dialog is opened.
// The checks afterwards compare the object and the main window's flags with what was entered.
class NumericOpener : public DialogPageTest {};

TEST_F(NumericOpener, DisplayDialogWritesTheObject)
{
    auto* obj = dynamic_cast<TKivOPVal*>(Page->AddObj(22, 40, 40));
    ASSERT_TRUE(obj);
    // Cleared after the object is added, so that a true flag at the end can only come from the
    // dialog.
    Main().Modified = false;
    QString caption;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto* dlg = dynamic_cast<TValStaSet*>(&d);
        EXPECT_TRUE(dlg);
        // EXPECT_TRUE does not stop the hook, and ASSERT_TRUE cannot be used in a lambda that
        // returns a value, so this return keeps a null dlg from being used.
        if (!dlg)
            return int(QDialog::Rejected);
        d.show();
        caption = d.windowTitle();
        dlg->DevRefTxt->setText("D300");
        dlg->ValStOK->click();
        return d.result();
    });
    Page->OpenObjDlg(obj);
    EXPECT_FALSE(caption.isEmpty());
    EXPECT_EQ(obj->RdAddrTxt, "D300");
    // D words start at 0x4000 and 300 is 0x12C, which gives 0x412C.
    EXPECT_EQ(obj->RdAddr, 0x412C);
    EXPECT_TRUE(Main().Modified);
    EXPECT_FALSE(Main().Compiled);
}

TEST_F(NumericOpener, InputDialogBooksItsKeyAndCancelChangesNothing)
{
    auto* obj = dynamic_cast<TKivGetOPVal*>(Page->AddObj(23, 40, 40));
    ASSERT_TRUE(obj);
    UiSeams::SetExecHook([&](QDialog& d) {
        auto* dlg = dynamic_cast<TValStGet*>(&d);
        EXPECT_TRUE(dlg);
        if (!dlg)
            return int(QDialog::Rejected);
        d.show();
        dlg->DevWriteTxt->setText("D12");
        dlg->ValStCancel->click();
        return d.result();
    });
    Main().Modified = false;
    Page->OpenObjDlg(obj);
    EXPECT_NE(obj->WrAddrTxt, "D12");
    EXPECT_FALSE(Main().Modified);

    UiSeams::SetExecHook([&](QDialog& d) {
        auto* dlg = dynamic_cast<TValStGet*>(&d);
        if (!dlg)
            return int(QDialog::Rejected);
        d.show();
        dlg->DevWriteTxt->setText("D12");
        dlg->RefKey_Chk->click();
        dlg->RefKey_Box->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // signal is emitted by hand.
        emit dlg->RefKey_Box->activated(2);
        dlg->ValStOK->click();
        return d.result();
    });
    Page->OpenObjDlg(obj);
    EXPECT_EQ(obj->WrAddrTxt, "D12");
    EXPECT_EQ(obj->FunKey, 2);
    EXPECT_EQ(Page->PgBtnKeyUsed[2], 1);
    EXPECT_TRUE(Main().Modified);
}

}

// Every further dialog opens from the page's double click on its object types, shows the
// tool button's hint as its caption, and its OK marks the project modified.
TEST_F(NumericOpener, EveryFormDialogOpensFromTheDoubleClick)
{
    struct Row {
        TKivObjType Type;
        const char* Dialog;
    };
    for (const Row& r : {Row{1, "TxtEdit"}, Row{16, "RtcSet"}, Row{19, "MetrolSet"}, Row{8, "ProgBarSet"},
                         Row{7, "ScaleSet"}, Row{9, "MeterSet"}, Row{14, "CurveSet"}, Row{15, "CurveSet"},
                         Row{4, "VrgSet"}, Row{3, "DevStaSet"}, Row{12, "MsgSet"}, Row{6, "BmpSet"},
                         Row{18, "BmpSet"}}) {
        SCOPED_TRACE(r.Type);
        TKivObj* obj = Page->AddObj(r.Type, 40, 40);
        ASSERT_TRUE(obj);
        // Reset on every pass, or the OK of the previous row would satisfy the check for this one.
        Main().Modified = false;
        QString name, caption;
        UiSeams::SetExecHook([&](QDialog& d) {
            d.show();
            name = d.objectName();
            caption = d.windowTitle();
            auto* ok = d.findChild<QPushButton*>(QStringLiteral("OkBtn"));
            // The fallback names are tried only while no button has been found, so OkBtn wins if
            // present.
            for (const char* other : {"ValStOK", "DevStOK"})
                if (!ok)
                    ok = d.findChild<QPushButton*>(QLatin1String(other));
            EXPECT_TRUE(ok);
            if (ok)
                ok->click();
            return d.result();
        });
        Page->OpenObjDlg(obj);
        EXPECT_EQ(name, r.Dialog);
        EXPECT_FALSE(caption.isEmpty());
        EXPECT_TRUE(Main().Modified);
    }
}

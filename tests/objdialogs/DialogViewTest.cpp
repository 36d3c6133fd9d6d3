// The setting dialogs as widgets: found by name, driven as a user would, their modal
// seams answered; no modal loop runs. Each dialog is also rendered to a PNG in English and
// Traditional Chinese (build/tests/objdlg-*.png).
#include "KivObj/TKivGetOPVal.h"
#include "KivObj/TKivOPVal.h"
#include "appui/TLangHost.h"
#include "appui/TMsgList.h"
#include "pickers/TDevRefDlg.h"
#include "pickers/TDevRefLogic.h"
#include "pickers/TFrmRange.h"
#include "pickers/TFrmRangeLogic.h"
#include "objdialogs/PickerEnv.h"
#include "objdialogs/TDlgOper.h"
#include "objdialogs/TDlgOperLogic.h"
#include "objdialogs/TFrmGridTable.h"
#include "objdialogs/TFrmGridTableLogic.h"
#include "objdialogs/TValStaSet.h"
#include "objdialogs/TValStGet.h"
#include "platform/ui/UiSeams.h"
#include "support/objdialogs/TFakeDlgContext.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <gtest/gtest.h>

#include "QtPrint.h"
#include "ViewFixture.h"

namespace {

// One dialog is taken through a refusal and then an acceptance, which shows that a refused OK
// leaves it open and usable.
TEST_F(ViewFixture, NumericDisplayByWidgetNames)
{
    TKivOPVal obj;
    // D addresses count up from 0x4000 here: 0x4064 is 0x4000 + 100, shown as D100, and D300 is
    // stored as 0x412C further down.
    obj.RdAddr = 0x4064;
    TValStaSet dlg(nullptr, Ctx, obj);
    dlg.show();
    auto* addr = Find<QLineEdit>(&dlg, "DevRefTxt");
    EXPECT_EQ(addr->text(), "D100");
    EXPECT_EQ(Find<QComboBox>(&dlg, "Frame_Box")->count(), 6);
    EXPECT_EQ(Find<QComboBox>(&dlg, "Frame_Box")->itemText(5), Ctx.Msg(158));
    EXPECT_EQ(Find<QPushButton>(&dlg, "ValStOK")->text(), "OK");
    // Index 2 means three digits and index 3 means three decimals. That pair is refused with
    // message 87, while three digits with two decimals pass.
    Choose(Find<QComboBox>(&dlg, "Int_Box"), 2);
    Choose(Find<QComboBox>(&dlg, "Dec_Box"), 3);
    Find<QPushButton>(&dlg, "ValStOK")->click();
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Boxes[0], Ctx.Msg(87));
    EXPECT_TRUE(dlg.isVisible());
    Choose(Find<QComboBox>(&dlg, "Dec_Box"), 2);
    // Typed keys go in at the cursor, so the old D100 has to be cleared first. Unlike setText, key
    // clicks also send the line edit's textEdited signal, as a user's typing does.
    addr->clear();
    QTest::keyClicks(addr, "D300");
    Find<QPushButton>(&dlg, "ValStOK")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(obj.RdAddrTxt, "D300");
    EXPECT_EQ(obj.RdAddr, 0x412C);
    EXPECT_EQ(obj.IntNum, 3);
    EXPECT_EQ(obj.DecNum, 2);
    EXPECT_EQ(Ctx.Modified, 1);
}

TEST_F(ViewFixture, FloatQuestionGoesThroughTheMessageBox)
{
    TKivOPVal obj;
    obj.RdAddr = 0x4064;
    TValStaSet dlg(nullptr, Ctx, obj);
    dlg.show();
    // The question comes up on the choice itself, before any OK. Afterwards the length list is
    // locked at index 1.
    Choose(Find<QComboBox>(&dlg, "ValType_Box"), 6);
    ASSERT_EQ(Boxes.size(), 1);
    // Just the start is compared, as the box's text may go on after message 380.
    EXPECT_TRUE(Boxes[0].startsWith(Ctx.Msg(380)));
    EXPECT_FALSE(Find<QComboBox>(&dlg, "ValLen_Box")->isEnabled());
    EXPECT_EQ(Find<QComboBox>(&dlg, "ValLen_Box")->currentIndex(), 1);
}

TEST_F(ViewFixture, PickerAnsweredAndCancelled)
{
    TKivOPVal obj;
    obj.RdAddr = 0x4064;
    TValStaSet dlg(nullptr, Ctx, obj);
    dlg.show();
    // Answer stands in for the modal loop: it receives the opened dialog, works its widgets and
    // returns the result the caller would have got. The click on RefBtn therefore returns with the
    // picker already closed.
    Answer = [](QDialog& d) {
        // A cast to a reference throws if some other dialog was opened, so a wrong dialog fails
        // the test at once.
        auto& p = dynamic_cast<TDevRefDlg&>(d);
        EXPECT_EQ(p.DevNum_Txt->text(), "100");
        p.DevNum_Txt->setText("250");
        p.ComAddr_Txt->setText("7");
        p.OkBtn->click();
        return d.result();
    };
    Find<QPushButton>(&dlg, "RefBtn")->click();
    EXPECT_EQ(Find<QLineEdit>(&dlg, "DevRefTxt")->text(), "D250");
    EXPECT_EQ(dlg.Logic().Comp.Station, 7);
    // The second picker is left by its close button after an edit. The address and the station
    // must both stay as the first picker set them, D250 and 7.
    Answer = [](QDialog& d) {
        auto& p = dynamic_cast<TDevRefDlg&>(d);
        p.DevNum_Txt->setText("999");
        p.CloseBtn->click();
        return d.result();
    };
    Find<QPushButton>(&dlg, "RefBtn")->click();
    EXPECT_EQ(Find<QLineEdit>(&dlg, "DevRefTxt")->text(), "D250");
    EXPECT_EQ(dlg.Logic().Comp.Station, 7);
}

// The number shown selected when the picker opens is replaced by the keypad, as by typing:
// D12, not D012.
TEST_F(ViewFixture, PickerKeypadReplacesTheSelectedNumberAsExpected)
{
    TKivOPVal obj;
    obj.RdAddr = 0x4000;
    TValStaSet dlg(nullptr, Ctx, obj);
    dlg.show();
    // The second round opens on the D12 left by the first, so its single key must replace two
    // digits and give D7.
    for (const char* keys : {"12", "7"}) {
        Answer = [keys](QDialog& d) {
            auto& p = dynamic_cast<TDevRefDlg&>(d);
            d.show();
            // The whole number has to be selected on opening, since the first key replaces just
            // what is selected.
            EXPECT_EQ(p.DevNum_Txt->selectedText(), p.DevNum_Txt->text());
            // The keypad buttons are found by name, one per character: "12" clicks Num_1 and then
            // Num_2.
            for (const char* k = keys; *k; ++k)
                QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Num_") + QLatin1Char(*k)), Qt::LeftButton);
            EXPECT_EQ(p.DevNum_Txt->text(), QLatin1String(keys));
            p.OkBtn->click();
            return d.result();
        };
        Find<QPushButton>(&dlg, "RefBtn")->click();
        EXPECT_EQ(Find<QLineEdit>(&dlg, "DevRefTxt")->text(), QStringLiteral("D") + QLatin1String(keys));
    }
}

TEST_F(ViewFixture, PickerRefusesStation300AndLongText)
{
    // The picker is run on its own logic, with no setting dialog around it, so the result is read
    // straight from logic after Run.
    TDevRefLogic logic(PickerEnv(Ctx));
    logic.DevText = "D1";
    Answer = [this](QDialog& d) {
        auto& p = dynamic_cast<TDevRefDlg&>(d);
        p.ComAddr_Txt->setText("300");
        p.OkBtn->click();
        // A refusal must not close the picker, as the remaining steps of this answer go on in the
        // same window.
        EXPECT_TRUE(p.isVisible());
        // The station is put right before the long number is tried, so the second message can come
        // from the number alone.
        p.ComAddr_Txt->setText("12");
        p.DevNum_Txt->setText(QString(100000, '9'));
        p.OkBtn->click();
        EXPECT_EQ(Boxes.size(), 2);
        p.DevNum_Txt->setText("5");
        p.OkBtn->click();
        return d.result();
    };
    EXPECT_TRUE(TDevRefDlg::Run(nullptr, logic));
    ASSERT_EQ(Boxes.size(), 2);
    // The order shows which check spoke: the station's message for 300 first, then message 17 for
    // the 100000 digits.
    EXPECT_EQ(Boxes[0], Ctx.Msg(TDevRefLogic::MsgBadStation));
    EXPECT_EQ(Boxes[1], Ctx.Msg(17));
    EXPECT_EQ(logic.DevText, "D5");
    EXPECT_EQ(logic.Station, 12);
}

// The memory choices are named by the language file, as the rest of each language names
// the controller and the panel.
TEST_F(ViewFixture, PickerMemoryChoicesTakeTheLanguageNames)
{
    const struct {
        int Lang;
        QStringList Names;
    } cases[] = {
        {0, {"PLC", "人機"}}, {1, {"PLC", "人机"}}, {2, {"PLC", "Panel"}}, {3, {"ПЛК", "Панель"}},
    };
    for (const auto& c : cases) {
        // Set before the logic and the dialog are made, so that both are built under the language
        // being tested.
        Lang = c.Lang;
        TDevRefLogic logic(PickerEnv(Ctx));
        logic.DevText = "D1";
        TDevRefDlg dlg(nullptr, logic);
        dlg.show();
        // Comparing whole lists checks the order and the number of choices too: with no caller
        // options set, a constant is not offered, so two buttons are expected.
        QStringList shown;
        for (QRadioButton* r : dlg.GPMemType->findChildren<QRadioButton*>())
            shown << r->text();
        EXPECT_EQ(shown, c.Names) << c.Lang;
    }
}

// A picker destroyed while its port list is dropped down runs no handler on the
// half-destroyed window: the list's close-up leaves the logic as the drop-down left it.
TEST_F(ViewFixture, PickerGoneWhileItsPortListIsOpenRunsNoHandler)
{
    TDevRefLogic::TEnv env = PickerEnv(Ctx);
    env.PanelModel = 6;  // the port list shrinks on drop-down and grows on close-up
    TDevRefLogic logic(env);
    logic.DevText = "D1";
    // Held by a pointer so that the window can be destroyed at a chosen moment, while the logic
    // outlives it and can still be examined.
    auto dlg = std::make_unique<TDevRefDlg>(nullptr, logic);
    dlg->show();
    dlg->ComboBoxHMICom->showPopup();
    // Dropping the list down hides its empty item, which takes the count from 2 to 1. A close-up
    // handler would bring it back to 2, so the count tells whether the handler ran.
    ASSERT_EQ(logic.ComboBoxHMICom.Count, 1);
    dlg.reset();
    EXPECT_EQ(logic.ComboBoxHMICom.Count, 1);

    // While the picker stands, closing the list runs its handler.
    TDevRefDlg shown(nullptr, logic);
    // This is the counterpart that gives the check above its meaning: with the window alive, the
    // same close-up does restore the second item.
    shown.show();
    shown.ComboBoxHMICom->showPopup();
    shown.ComboBoxHMICom->hidePopup();
    EXPECT_EQ(logic.ComboBoxHMICom.Count, 2);
}

TEST_F(ViewFixture, LongPasteIsRefusedAndTheObjectUnchanged)
{
    TKivOPVal obj;
    obj.RdAddr = 0x4064;
    obj.RdAddrTxt = "D100";
    TValStaSet dlg(nullptr, Ctx, obj);
    dlg.show();
    Find<QLineEdit>(&dlg, "DevRefTxt")->setText(QString(100000, 'D'));
    Find<QPushButton>(&dlg, "ValStOK")->click();
    // value(0) gives an empty string when no box came up, so a missing message fails the
    // comparison instead of reading past the list's end.
    EXPECT_EQ(Boxes.value(0), Ctx.Msg(17));
    EXPECT_EQ(obj.RdAddrTxt, "D100");
    EXPECT_EQ(Ctx.Modified, 0);
    // With a fixed digit count the paste is cut at once.
    Ctx.Load(43, 7);
    // Here the cut happens as the text is set, without an OK: 100000 characters become the five
    // that this controller's addresses have.
    TKivOPVal fixed;
    TValStaSet d2(nullptr, Ctx, fixed);
    d2.show();
    Find<QLineEdit>(&d2, "DevRefTxt")->setText(QString(100000, '4'));
    EXPECT_EQ(Find<QLineEdit>(&d2, "DevRefTxt")->text(), "44444");
}

TEST_F(ViewFixture, NumericInputKeysAndOk)
{
    // The expected type list, five entries ending in the float, belongs to this panel model, so
    // the load has to come before the dialog is made.
    Ctx.Load(3, 4);
    TKivGetOPVal obj;
    obj.WrAddr = 0x4064;
    obj.MaxVal = 100;
    TValStGet dlg(nullptr, Ctx, obj);
    dlg.show();
    EXPECT_EQ(Find<QComboBox>(&dlg, "ValType_Box")->count(), 5);
    EXPECT_EQ(Find<QComboBox>(&dlg, "ValType_Box")->itemText(4), "32-bit float");
    EXPECT_FALSE(Find<QComboBox>(&dlg, "RefKey_Box")->isEnabled());
    Find<QCheckBox>(&dlg, "RefKey_Chk")->click();
    EXPECT_TRUE(Find<QComboBox>(&dlg, "RefKey_Box")->isEnabled());
    // Entry 10 is refused with message 122, and the refusal also takes the tick away again.
    Choose(Find<QComboBox>(&dlg, "RefKey_Box"), 10);
    EXPECT_EQ(Boxes.value(0), Ctx.Msg(122));
    EXPECT_FALSE(Find<QCheckBox>(&dlg, "RefKey_Chk")->isChecked());
    // Ticking the read address fills it from the write address, so 0x4064 appears as D100 and ends
    // up in RdAddr as well.
    Find<QCheckBox>(&dlg, "DevRd_Chk")->click();
    EXPECT_EQ(Find<QLineEdit>(&dlg, "DevReadTxt")->text(), "D100");
    Find<QLineEdit>(&dlg, "Max_Txt")->setText("500");
    Find<QPushButton>(&dlg, "ValStOK")->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(obj.MaxVal, 500u);
    EXPECT_EQ(obj.RdOn, 1);
    EXPECT_EQ(obj.RdAddr, 0x4064);
}

TEST_F(ViewFixture, ChainDialogThroughTheDisplay)
{
    TKivOPVal obj;
    obj.RdAddr = 0x4064;
    TValStaSet dlg(nullptr, Ctx, obj);
    dlg.show();
    Find<QCheckBox>(&dlg, "chbOPSet")->click();
    ASSERT_TRUE(Find<QPushButton>(&dlg, "BtnSet")->isEnabled());
    // One answer serves two dialogs, and it is entered again while still running: BtnSet opens the
    // chain dialog, whose BtnDev then opens the picker. The pointer cast tells them apart, as it
    // gives null for the chain dialog.
    Answer = [](QDialog& d) {
        if (auto* p = dynamic_cast<TDevRefDlg*>(&d)) {
            // The third memory button is the constant, which this picker offers as an operand.
            auto* mem = p->GPMemType->findChildren<QAbstractButton*>().value(2);
            EXPECT_NE(mem, nullptr);
            // ASSERT macros return nothing and cannot be used in a lambda that returns a result,
            // so a missing button is reported above and then stepped over here.
            if (mem)
                mem->click();
            p->DevNum_Txt->setText("5");
            p->OkBtn->click();
            return d.result();
        }
        auto& o = dynamic_cast<TDlgOper&>(d);
        // The row pressed is the one the menu action applies to, so this call has to come before
        // each trigger.
        o.tbop0MouseDown(0);  // pressing the real button drops the menu down
        o.findChild<QAction*>("MmoAdd")->trigger();
        o.BtnDev[0]->click();
        EXPECT_EQ(o.stList->text(), "D100 = ( D100 + 5 )");
        o.tbop0MouseDown(1);
        o.findChild<QAction*>("MmoMul")->trigger();
        // Row 1 has an operator but no operand, so OK is refused with message 204. Clearing that
        // row leaves the one complete row, and the next OK passes.
        o.BtnOk->click();  // row 1 has no operand
        EXPECT_TRUE(o.isVisible());
        o.BtnClr[1]->click();
        o.BtnOk->click();
        return d.result();
    };
    Find<QPushButton>(&dlg, "BtnSet")->click();
    EXPECT_EQ(Boxes.value(0), Ctx.Msg(204));
    // The chain is examined in obj after the display's own OK: one operation, an addition whose
    // operand is the constant 5.
    Find<QPushButton>(&dlg, "ValStOK")->click();
    ASSERT_EQ(obj.OpCount, 1);
    EXPECT_EQ(obj.OpCode[0], TOpList::OpAdd);
    EXPECT_EQ(obj.OpEntry[0].OpKind, 2);
    EXPECT_EQ(obj.OpEntry[0].OpValue, 5u);
    EXPECT_EQ(Ctx.TypeNames, 1);
}

TEST_F(ViewFixture, StateTableWithReferenceValues)
{
    // The reference values run from the first state to the last. Five states from 100 to 0 make
    // four steps of 25, so the empty ones between become 75, 50 and 25.
    QList<QByteArray> vals{"100", "", "", "", "0"};
    TFrmGridTableLogic logic(Ctx);
    logic.StateCount = 5;
    logic.ValList = &vals;
    logic.ObjType = 4;
    logic.ColCount = 2;
    TFrmGridTable grid(nullptr, Ctx, logic);
    // The test sets up the second column itself, since it opens the grid without the dialog that
    // would normally do so.
    grid.StrGridTable->setColumnCount(2);
    grid.StrGridTable->setHorizontalHeaderItem(1, new QTableWidgetItem("Value"));
    grid.show();
    EXPECT_EQ(grid.StrGridTable->rowCount(), 5);
    EXPECT_EQ(grid.StrGridTable->item(0, 0)->text(), Ctx.Msg(88) + "0");
    Answer = [](QDialog& d) {
        auto& r = dynamic_cast<TFrmRange&>(d);
        EXPECT_EQ(r.State_BoxTo->currentText(), "4");
        r.Button1->click();
        return d.result();
    };
    grid.BtnRefer->click();
    QStringList col;
    for (int r = 0; r < 5; ++r)
        col << grid.StrGridTable->item(r, 1)->text();
    EXPECT_EQ(col, (QStringList{"100", "75", "50", "25", "0"}));
    // The new values are checked in the caller's list after the grid's OK; the loop above saw them
    // in the table's cells.
    grid.Button2->click();
    EXPECT_EQ(logic.Accepted, 1);
    EXPECT_EQ(vals[1], "75");
}

// Every dialog in English and Traditional Chinese.
TEST_F(ViewFixture, RendersEveryDialog)
{
    // Nothing is compared in this loop. It fails if a dialog cannot be made and shown, and
    // otherwise leaves the pictures to be looked at.
    for (int lang : {2, 0}) {
        Lang = lang;
        TKivOPVal disp;
        disp.RdAddr = 0x4064;
        disp.OpCount = 1;
        disp.OpCode[0] = TOpList::OpAdd;
        disp.OpEntry[0].OpKind = 2;
        disp.OpEntry[0].OpValue = 5;
        TValStaSet d1(nullptr, Ctx, disp);
        d1.show();
        Render(d1, "ValStaSet");
        TKivGetOPVal in;
        in.WrAddr = 0x4064;
        TValStGet d2(nullptr, Ctx, in);
        d2.show();
        Render(d2, "ValStGet");
        TDlgOperLogic chain(Ctx);
        chain.DestText = "D200";
        chain.SrcText = "D100";
        chain.OpCode[0] = TOpList::OpAdd;
        chain.OpEntry[0].OpKind = 2;
        chain.OpEntry[0].OpValue = 5;
        // A second row with a device operand, 0x412C for D300, so the picture shows both a
        // constant and an address.
        chain.OpCode[1] = TOpList::OpMul;
        chain.OpEntry[1].OpKind = 0;
        chain.OpEntry[1].OpValue = 0x412C;
        TDlgOper d3(nullptr, Ctx, chain);
        d3.show();
        Render(d3, "DlgOper");
        QList<QByteArray> vals{"100", "75", "50"};
        TFrmGridTableLogic gl(Ctx);
        gl.StateCount = 3;
        gl.ValList = &vals;
        gl.ObjType = 4;
        gl.ColCount = 2;
        TFrmGridTable d4(nullptr, Ctx, gl);
        d4.show();
        Render(d4, "FrmGridTable");
        TDevRefLogic pl(PickerEnv(Ctx));
        pl.DevText = "D100";
        // Operand mode is set so that the picture is of the picker as the chain dialog uses it.
        pl.OperandMode() = true;
        TDevRefDlg d5(nullptr, pl);
        d5.show();
        Render(d5, "DevRef");
        // Each logic is declared before its dialog. Locals are destroyed in reverse order, so the
        // dialog goes first and never outlives the logic it refers to.
        TFrmRangeLogic rl;
        rl.GridRows = 4;
        rl.UpVal = 100;
        TFrmRange d6(nullptr, rl);
        d6.show();
        Render(d6, "FrmRange");
    }
}

}

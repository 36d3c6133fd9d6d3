// The macro editor and the instruction dialog as windows: their widgets by name, the
// grid's keys and clicks, and renders of both (build/tests/DlgMarco.png, DlgInst.png).
#include "appui/TLangHost.h"
#include "appui/TMsgList.h"
#include "pickers/TDevRefDlg.h"
#include "macros/TDlgInst.h"
#include "macros/TDlgMarco.h"
#include "support/macros/TFakeMarcoHost.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class MacroView : public ::testing::Test {
protected:
    QWidget Main;
    int Lang = 2;
    TMsgList Msgs;

    void SetUp() override { TLangHost::Set(&Main, &Lang, &Msgs); }
    void TearDown() override { TLangHost::Clear(&Main); }

    static void Render(QWidget& w, const char* name)
    {
        QCoreApplication::processEvents();
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/%1.png").arg(QLatin1String(name));
        EXPECT_TRUE(w.grab().save(path)) << path.toStdString();
    }
};
}

TEST_F(MacroView, EditorGridKeysClicksAndErrorList)
{
    TFakeMarcoHost host;
    host.MsgFn = [](int n) { return TLangHost::Msg(n); };
    TDlgMarcoLogic::SubFiles.Clear();
    TDlgMarco dlg(host, false);
    dlg.Logic.SetLines({"MOV 5 @V1", "ADD @V1 7 @V2", "bogus line", "IF @V1 == 5", "SETB @B3", "END"});
    dlg.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.windowTitle(), TLangHost::Msg(386));
    EXPECT_EQ(dlg.sgMarco->item(7, 0)->text(), "7");
    EXPECT_EQ(dlg.sgMarco->item(2, 1)->text(), "bogus line");
    EXPECT_FALSE(dlg.PanelErr->isVisible());
    EXPECT_FALSE(dlg.tbInsert->isVisible());
    EXPECT_FALSE(dlg.MmClose->isVisible());

    // Enter opens a row below the current one and marks the change.
    dlg.sgMarco->setCurrentCell(0, 1);
    QTest::keyClick(dlg.sgMarco, Qt::Key_Return);
    EXPECT_EQ(dlg.Logic.Row, 1);
    EXPECT_TRUE(dlg.sgMarco->item(1, 1)->text().isEmpty());
    EXPECT_EQ(dlg.sgMarco->item(2, 1)->text(), "ADD @V1 7 @V2");
    EXPECT_TRUE(dlg.Logic.NeedsCheck);
    EXPECT_TRUE(host.Modified);

    // The compile command checks and shows the error list; its item selects the row.
    dlg.MmCompiler->trigger();
    EXPECT_TRUE(dlg.PanelErr->isVisible());
    ASSERT_GE(dlg.lsbErr->count(), 1);
    EXPECT_TRUE(dlg.lsbErr->item(0)->text().startsWith("[Marco Error](Line 3): "));
    dlg.lsbErr->setCurrentRow(0);
    dlg.lsbErrClick(dlg.lsbErr);
    EXPECT_EQ(dlg.sgMarco->currentRow(), 3);
    EXPECT_TRUE(dlg.tbDel->isEnabled());
    EXPECT_TRUE(dlg.tbUp->isEnabled());
    dlg.resize(861, 540);
    Render(dlg, "DlgMarco");

    // Delete from the tool bar; Exit asks to save, No stores, errors ask 376: No stays.
    dlg.tbDel->trigger();
    EXPECT_EQ(dlg.sgMarco->item(3, 1)->text(), "IF @V1 == 5");
    dlg.sgMarco->item(3, 1)->setText(QStringLiteral("bogus"));
    dlg.Logic.NeedsCheck = true;
    host.Answers = {QMessageBox::No, QMessageBox::No};
    dlg.MmExit->trigger();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(host.Boxes.size(), 2);
    dlg.sgMarco->item(3, 1)->setText(QStringLiteral("SETB @B4"));
    dlg.Logic.NeedsCheck = true;
    host.Answers = {QMessageBox::No, QMessageBox::Yes};
    dlg.MmExit->trigger();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(host.PgMacroLines, 6);
    EXPECT_EQ(host.Text.PageText(4).value(1), "NOP");
    EXPECT_EQ(host.Text.PageText(4).value(2), "ADD @V1 7 @V2");
}

TEST_F(MacroView, InstructionDialogPutsItsLineIntoTheEditor)
{
    TFakeMarcoHost host;
    host.MsgFn = [](int n) { return TLangHost::Msg(n); };
    TDlgMarco editor(host, true);
    editor.Logic.SetLines({"MOV 5 @V1", "END"});
    editor.show();
    TDlgInst::SetPicker([](QWidget*, TInstPick& p) {
        p.AddrText = QStringLiteral("D100");
        p.PlcChosen = true;
        p.PortText = QStringLiteral("COM1");
        p.StationText = QStringLiteral("2");
        return true;
    });
    TDlgInst dlg(&editor.Logic, &editor);
    QObject::connect(&dlg, &TDlgInst::GridChanged, &editor, &TDlgMarco::Refresh);
    dlg.UpdateEditCommands();
    dlg.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dlg.edtVal[0]->isEnabled());
    EXPECT_FALSE(dlg.BtnInsert->isVisible());
    EXPECT_EQ(dlg.cbType->itemText(2), "Data move");

    dlg.cbType->setCurrentIndex(2);
    emit dlg.cbType->activated(2);
    dlg.edtVal[0]->setText(QStringLiteral("5"));
    dlg.BtnDev[2]->click();
    EXPECT_EQ(dlg.edtMarcoList->text(), "MOV  5  (1#2%)D100 ");
    dlg.chbSign->click();
    EXPECT_EQ(dlg.edtMarcoList->text(), "MOV  5  (1#2%)D100 (Signed)");
    Render(dlg, "DlgInst");

    dlg.tbInsert->trigger();
    EXPECT_EQ(editor.sgMarco->item(0, 1)->text(), "MOV  5  (1#2%)D100 (Signed)");
    EXPECT_EQ(editor.sgMarco->item(1, 1)->text(), "MOV 5 @V1");
    EXPECT_FALSE(editor.Logic.SubSaved);
    TDlgInst::SetPicker({});
}

// The operand buttons open the address picker dialog itself, preset for the operand.
TEST_F(MacroView, OperandButtonsOpenTheAddressPicker)
{
    TFakeMarcoHost host;
    host.Model = 7;
    host.MsgFn = [](int n) { return TLangHost::Msg(n); };
    TDlgMarcoLogic editor(host);
    TDlgInst dlg(&editor);
    dlg.FormShow(&dlg);
    dlg.InstItemClick(2, 0);   // MOV
    QStringList memItems;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto* picker = qobject_cast<TDevRefDlg*>(&d);
        if (!picker)
            return int(QDialog::Rejected);
        d.show();
        const auto radios = picker->GPMemType->findChildren<QRadioButton*>();
        for (QRadioButton* r : radios)
            memItems << r->text();
        // A new dialog opens the picker on panel memory: the user chooses the PLC.
        radios.value(0)->click();
        picker->Dev_Box->setCurrentIndex(picker->Dev_Box->findText(QStringLiteral("D")));
        picker->DevNum_Txt->setText(QStringLiteral("100"));
        picker->ComAddr_Txt->setText(QStringLiteral("2"));
        picker->OkBtn->click();
        d.hide();
        return d.result();
    });
    dlg.BtnDev0Click(dlg.BtnDev[0]);
    EXPECT_EQ(memItems.size(), 3) << "MOV's source may be a constant";
    EXPECT_EQ(dlg.edtVal[0]->text(), "(1#2%)D100");
    EXPECT_EQ(dlg.edtMarcoList->text(), "MOV  (1#2%)D100  Var3 ");
    UiSeams::ResetHooks();
}

// Moving to another row checks the macro, also when the row's in-cell editor is open and the
// click lands on the new row (where the next editor opens under the mouse).
TEST_F(MacroView, GridChecksOnTheRowChangeAsShown)
{
    TFakeMarcoHost host;
    host.MsgFn = [](int n) { return TLangHost::Msg(n); };
    TDlgMarcoLogic::SubFiles.Clear();
    TDlgMarco dlg(host, false);
    dlg.Logic.SetLines({"MOV 5 @V1", "END"});
    dlg.show();
    QCoreApplication::processEvents();
    const auto editor = [&]() -> QLineEdit* {
        for (QLineEdit* e : dlg.sgMarco->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    };
    const auto clickRow = [&](int row) {
        const QRect cell = dlg.sgMarco->visualItemRect(dlg.sgMarco->item(row, 1));
        QTest::mouseClick(dlg.sgMarco->viewport(), Qt::LeftButton, {}, cell.center());
        QCoreApplication::processEvents();
    };
    clickRow(0);
    QLineEdit* e = editor();
    ASSERT_NE(e, nullptr) << "the row's editor opens";
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("bogus line"));
    EXPECT_FALSE(dlg.PanelErr->isVisible());
    clickRow(3);
    EXPECT_EQ(dlg.Logic.Row, 3);
    EXPECT_EQ(dlg.sgMarco->item(0, 1)->text(), "BOGUS LINE");
    EXPECT_TRUE(dlg.PanelErr->isVisible());
    ASSERT_GE(dlg.lsbErr->count(), 1);
    EXPECT_TRUE(dlg.lsbErr->item(0)->text().startsWith("[Marco Error](Line 0): ")) << dlg.lsbErr->item(0)->text().toStdString();

    // The arrow key in the editor moves the row and checks as well.
    clickRow(0);
    e = editor();
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("MOV 6 @V1"));
    QTest::keyClick(e, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.Logic.Row, 1);
    EXPECT_FALSE(dlg.PanelErr->isVisible()) << "the mended line checks clean";
}

// A constant given in hexadecimal in the picker goes into the line as the decimal number the
// macro language reads ("ADD @V2047 255 @V100", not "FF"), and the next pick opens on it.
TEST_F(MacroView, HexadecimalConstantConvertedAsShown)
{
    TFakeMarcoHost host;
    host.Model = 7;
    host.MsgFn = [](int n) { return TLangHost::Msg(n); };
    TDlgMarcoLogic editor(host);
    TDlgInst dlg(&editor);
    dlg.FormShow(&dlg);
    dlg.InstItemClick(0, 0);  // ADD
    dlg.edtVal[0]->setText(QStringLiteral("@V2047"));
    dlg.edtVal[2]->setText(QStringLiteral("@V100"));
    QString opened;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto* picker = qobject_cast<TDevRefDlg*>(&d);
        if (!picker)
            return int(QDialog::Rejected);
        d.show();
        opened = picker->DevNum_Txt->text();
        const auto radios = picker->GPMemType->findChildren<QRadioButton*>();
        EXPECT_FALSE(radios.isEmpty());
        if (!radios.isEmpty())
            radios.last()->click();  // the constant
        EXPECT_TRUE(picker->chkBoxHex->isEnabled());
        picker->chkBoxHex->setChecked(true);
        picker->DevNum_Txt->setText(QStringLiteral("FF"));
        picker->OkBtn->click();
        d.hide();
        return d.result();
    });
    dlg.BtnDev0Click(dlg.BtnDev[1]);
    EXPECT_EQ(dlg.edtVal[1]->text(), "255");
    EXPECT_EQ(dlg.edtMarcoList->text().simplified(), "ADD @V2047 255 @V100");
    // The picker opens again on the number as it now stands in the line.
    dlg.BtnDev0Click(dlg.BtnDev[1]);
    EXPECT_EQ(opened, "255");
    EXPECT_EQ(dlg.edtVal[1]->text(), "255");
    // The line passes the macro check.
    editor.SetLines({dlg.edtMarcoList->text(), QStringLiteral("END")});
    editor.NeedsCheck = true;
    editor.CheckText();
    EXPECT_TRUE(editor.ErrList.isEmpty()) << editor.ErrList.join(u'\n').toStdString();
    UiSeams::ResetHooks();
}

// The editor's instruction command opens a fresh dialog on its rows; every change the
// dialog makes is in the grid when it closes.
TEST_F(MacroView, InstructionCommandOpensTheDialogOnTheRows)
{
    TFakeMarcoHost host;
    TDlgMarco editor(host, false);
    editor.Logic.SetLines({"MOV 5 @V1"});
    editor.show();
    bool empty = false;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto* dlg = qobject_cast<TDlgInst*>(&d);
        if (!dlg)
            return int(QDialog::Rejected);
        empty = dlg->edtMarcoList->text().isEmpty() && dlg->cbType->currentIndex() < 0;
        EXPECT_EQ(::DlgInst, dlg);
        dlg->findChild<QAction*>(QStringLiteral("END1"))->trigger();
        dlg->tbDown->trigger();
        dlg->tbInsert->trigger();
        return int(QDialog::Rejected);
    });
    editor.tbInstSetClick->trigger();
    EXPECT_TRUE(empty) << "the dialog does not take over the row's text";
    EXPECT_EQ(::DlgInst, nullptr);
    EXPECT_EQ(editor.sgMarco->item(1, 1)->text(), "END");
    EXPECT_EQ(editor.sgMarco->currentRow(), 1);
    UiSeams::ResetHooks();
}

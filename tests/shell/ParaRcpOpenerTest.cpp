// The main window opens the system parameter, recipe and panel default dialogs on its own
// records; the recipe dialog's files go through the main window's recipe routines.
#include "appui/ShowMsg.h"
#include "devices/TDeviceInfo.h"
#include "platform/ui/TUpDown.h"
#include "platform/ui/UiSeams.h"
#include "projsettings/TFrmKivSet.h"
#include "projsettings/TFrmParaSet.h"
#include "projsettings/TFrmRcp.h"
#include "shell/TVhm.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Drives three of the main window's menu commands without a user and checks what each dialog
// leaves in Vhm->Prj, in Modified and, for recipes, on disk. SetUp puts hooks in place of message
// boxes and file choosers: Boxes collects every box text, and Chosen is the path a chooser hands
// back, so a test sets it before clicking Open or Save. Each test then passes a command and a body
// to Exec, which lets the body work the dialog's controls, and afterwards inspects the project.
struct ParaRcpOpener : ::testing::Test {
    std::unique_ptr<TVhm> Vhm;
    QStringList Boxes;
    QString Chosen;

    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            // A box that offers Yes gets Yes, so a test's questions are accepted; the rest get Ok.
            return c.Buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        UiSeams::SetFileHook([this](const UiSeams::TFileCall&) { return Chosen; });
        Vhm = std::make_unique<TVhm>();
        Vhm->PlcType = 3;
        Vhm->PanelModel = 7;
        Vhm->LoadDevInfo();
        Vhm->Prj.RcpReset();
        // Cleared last, so that a later true can only come from the command under test.
        Vhm->Modified = false;
    }
    void TearDown() override
    {
        // The hooks go last, so a box raised while the window is destroyed is still answered here.
        Vhm.reset();
        DevInfo.reset();
        UiSeams::ResetHooks();
    }
    // The hook takes the place of the modal loop: it shows the dialog, runs the body on it and
    // returns the result its buttons set. The hook refers to this call's locals, so each dialog
    // needs its own Exec. The ran flag fails the test when the command opens no dialog of type D.
    template <class D>
    void Exec(void (TVhm::*command)(QObject*), const std::function<void(D&)>& body)
    {
        bool ran = false;
        UiSeams::SetExecHook([&](QDialog& d) {
            auto* dlg = qobject_cast<D*>(&d);
            // EXPECT rather than ASSERT, because ASSERT returns void and this lambda must return
            // an int.
            EXPECT_NE(dlg, nullptr);
            if (!dlg)
                return int(QDialog::Rejected);
            ran = true;
            d.show();
            body(*dlg);
            return d.result();
        });
        (Vhm.get()->*command)(nullptr);
        EXPECT_TRUE(ran);
    }
};

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

TEST_F(ParaRcpOpener, RecipeFileIsWrittenInItsLayoutAndReadBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Demo.rcp");
    Exec<TFrmRcp>(&TVhm::MmRcpClick, [&](TFrmRcp& d) {
        d.cbEnable->click();
        d.edtLength->setText("2");
        d.edtGroup->setText("2");
        d.BtnInput->click();
        // 65535 is the largest 16-bit value, and 256 and 40000 have unequal bytes, which exposes a
        // swapped byte order.
        const char* values[2][2] = {{"1", "65535"}, {"256", "40000"}};
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 2; ++c) {
                // The click selects the cell that the text set next goes into, so it must come
                // first.
                d.sgRcpClick(r, c);
                d.edtCell->setText(values[r - 1][c - 1]);
            }
        Chosen = file;
        d.BtnSave->click();
        // Emptying the grid before Open means that the 40000 seen below was read from the file.
        d.BtnClear->click();
        d.BtnOpen->click();
        EXPECT_EQ(d.sgRcp->item(2, 2)->text(), "40000");
        d.BtnOk->click();
    });
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(" / ").toStdString();
    // After 512 zero bytes come the two counts, low byte first (0200 is 2), then the values row by
    // row, high byte first: 40000 is 9c40. That makes 512 + 4 + 8 = 524 bytes.
    const QByteArray want = QByteArray(512, 0) + QByteArray::fromHex("02000200" "0001ffff" "01009c40");
    EXPECT_EQ(ReadAll(file).toHex(), want.toHex());
    ASSERT_TRUE(Vhm->Prj.RcpRec);
    EXPECT_EQ(Vhm->Prj.RcpRec->WordsPerRcp, 2);
    EXPECT_EQ(Vhm->Prj.RcpRec->RcpCount, 2);
    EXPECT_EQ(std::vector<quint16>(Vhm->Prj.RcpData.begin(), Vhm->Prj.RcpData.begin() + 4),
              (std::vector<quint16>{1, 65535, 256, 40000}));
    EXPECT_EQ(Vhm->Prj.RcpRec->Addr, DevInfo->DevTxtToAddr(DevInfo->DefWordText, 16, false, true));
    EXPECT_TRUE(Vhm->Modified);

    // A file that is not there leaves the recipe as it was and says so.
    Chosen = dir.filePath("gone.rcp");
    Exec<TFrmRcp>(&TVhm::MmRcpClick, [&](TFrmRcp& d) {
        d.BtnOpen->click();
        // Row 1, column 2 is RcpData[1], as (1 - 1) * 2 + (2 - 1) = 1.
        EXPECT_EQ(d.sgRcp->item(1, 2)->text(), "65535");
        d.BtnCancel->click();
    });
    EXPECT_EQ(Boxes, QStringList{"File not found!"});
    EXPECT_EQ(Vhm->Prj.RcpRec->WordsPerRcp, 2);
    EXPECT_EQ(Vhm->Prj.RcpData[1], 65535);

    // A damaged recipe file is named as a recipe file, not a project file.
    Boxes.clear();
    Chosen = dir.filePath("cut.rcp");
    QFile cut(Chosen);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // 100 bytes end inside the 512 that precede the counts.
    cut.write(QByteArray(100, '\0'));
    cut.close();
    Exec<TFrmRcp>(&TVhm::MmRcpClick, [&](TFrmRcp& d) {
        d.BtnOpen->click();
        EXPECT_EQ(d.sgRcp->item(1, 2)->text(), "65535");
        d.BtnCancel->click();
    });
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(MsgText(503))) << Boxes[0].toStdString();
    EXPECT_FALSE(Boxes[0].contains(MsgText(502)));
    EXPECT_EQ(Vhm->Prj.RcpData[1], 65535);
}

TEST_F(ParaRcpOpener, ParameterRegisterRemovesThePageChangeConditionsOnce)
{
    Vhm->PgJmpAdd();
    Exec<TFrmParaSet>(&TVhm::MmParasetClick, [](TFrmParaSet& d) {
        d.chkBoxPgChg->click();
        d.DevRefTxt->setText("D10");
        d.BtnOK->click();
    });
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Vhm->Prj.SysPgJump.empty());
    EXPECT_EQ(Vhm->Prj.ParaData.Addr, DevInfo->DevTxtToAddr("D10", 16, false, true));
    EXPECT_TRUE(Vhm->Modified);

    // The same register again: no question, the conditions added since stay.
    Vhm->PgJmpAdd();
    Exec<TFrmParaSet>(&TVhm::MmParasetClick, [](TFrmParaSet& d) {
        EXPECT_EQ(d.DevRefTxt->text(), "D10");
        d.BtnOK->click();
    });
    // Boxes is not cleared between the runs, so a size still at 1 means that the second run asked
    // nothing.
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Vhm->Prj.SysPgJump.size(), 1u);
}

TEST_F(ParaRcpOpener, PanelDefaultsOfAClearedProject)
{
    Vhm->ClearPrj();
    Vhm->Modified = false;
    Exec<TFrmKivSet>(&TVhm::MmKivMenuSetClick, [](TFrmKivSet& d) {
        EXPECT_EQ(d.HmiUnitAddr_Txt->text(), "1");
        EXPECT_EQ(d.edtBackLight->text(), "0");
        EXPECT_FALSE(d.chkBoxPassword->isChecked());
        d.chkBoxBuzzer->click();
        d.BtnOK->click();
    });
    EXPECT_EQ(Vhm->Prj.PanelSet.Buzzer, 1);
    // The body touches only the buzzer, so these two show that OK keeps the other settings.
    EXPECT_EQ(Vhm->Prj.PanelSet.Contrast, 5);
    EXPECT_EQ(Vhm->Prj.PanelSet.ComAddr, 1);
    EXPECT_TRUE(Vhm->Modified);
}

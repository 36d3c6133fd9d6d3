// The new-project dialog: the commit order, the machine list across model changes, the
// name checks, drivers that start without a page, and the view with Enter and a render.
#include "devices/TDeviceInfo.h"
#include "objdialogs/ViewFixture.h"
#include "platform/AppFolders.h"
#include "projsettings/TKivType.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Model 7 reads the test's 29-entry machine list, every other model the bundled one.
struct TKivTypeFake final : TKivTypeHost {
    // Replaced by every CreateDevInfo call, which destroys the old object. A pointer taken from
    // Dev() before a model change is invalid afterwards and has to be fetched again.
    std::unique_ptr<TDeviceInfo> D;
    int Model = 3;
    QString Name = QStringLiteral("Prj1");
    // Host calls as text in the order they arrive, so a test can compare the whole sequence and
    // not just the outcome.
    QStringList Calls;
    QList<int> Shown;

    // The constructor already logs one "CreateDevInfo 3", which is one reason tests clear Calls
    // before the step they measure.
    TKivTypeFake() { CreateDevInfo(Model); }
    TDeviceInfo* Dev() override { return D.get(); }
    void CreateDevInfo(int model) override
    {
        // Loads the lists for the given model but leaves Model alone; SetPanelModel changes that.
        D = std::make_unique<TDeviceInfo>();
        D->LoadHmiList(AppFolders::FindNoCase(AppFolders::AppDir(), QStringLiteral("HMI/HMI.hmi")));
        D->LoadMachineList(model == 7 ? TestEnv::DataDir() + QStringLiteral("/projsettings/MachineList29.hmi")
                                      : AppFolders::FindNoCase(AppFolders::AppDir(), QStringLiteral("HMI/MachineList.hmi")));
        Calls << QStringLiteral("CreateDevInfo %1").arg(model);
    }
    QString PrjName() const override { return Name; }
    int PanelModel() const override { return Model; }
    void SetPanelModel(int model) override
    {
        Model = model;
        Calls << QStringLiteral("PanelModel %1").arg(model);
    }
    void ClearPgOffsets() override { Calls << "ClearPgOffsets"; }
    void SetPlcType(int code) override { Calls << QStringLiteral("PlcType %1").arg(code); }
    void SetDefPlcStation(quint8 s) override { Calls << QStringLiteral("DefPlcStation %1").arg(s); }
    void FunKeyTableReset() override { Calls << "FunKeyTableReset"; }
    void LoadHmiModel(int model) override { Calls << QStringLiteral("LoadHmiModel %1").arg(model); }
    void SetEditMode(int mode) override { Calls << QStringLiteral("EditMode %1").arg(mode); }
    void AddFirstPage() override { Calls << "AddFirstPage"; }
    void SetPrjName(const QString& n) override { Calls << "PrjName " + n; }
    void SetCaption(const QString& c) override { Calls << "Caption " + c; }
    QString TitleText() const override { return QStringLiteral("KivEditor"); }
    void LoadModelBmp() override { Calls << "LoadModelBmp"; }
    // Msg and ShowText work as a pair: message 75 becomes "#75", and ShowText cuts the first
    // character and records 75. Tests can then compare numbers without depending on wording.
    QString Msg(int n) const override { return QStringLiteral("#%1").arg(n); }
    void ShowText(const QString& t) override { Shown << t.mid(1).toInt(); }
};

// Gives -1 when the name is not in the box. Positions belong to the current list, so look them up
// again after a model change.
int PosOf(const TKivTypeLogic& d, const QString& name) { return int(d.PLCType_Box.Items.indexOf(name)); }
}

TEST(KivType, OkCommitsInOrder)
{
    TKivTypeFake h;
    TKivTypeLogic d(h);
    d.FormShow();
    EXPECT_EQ(d.PLCType_Box.Index, 0);
    EXPECT_EQ(d.MMIType_Box.Index, 3);
    EXPECT_EQ(d.FileName_Txt.Text, "Prj1");
    d.PLCType_Box.Select(PosOf(d, "Packed-bit PLC"));
    d.FileName_Txt.Text = "  Line 4  ";
    h.Calls.clear();
    ASSERT_TRUE(d.OkBtnClick());
    // The comparison is exact, so an extra, missing or moved call fails. The driver is set before
    // the model is loaded, and the first page is added after the edit mode is set.
    EXPECT_EQ(h.Calls, (QStringList{"ClearPgOffsets", "PlcType 12", "DefPlcStation 1", "PanelModel 3", "FunKeyTableReset",
                                    "LoadHmiModel 3", "EditMode 3", "AddFirstPage", "PrjName Line 4",
                                    "Caption Line 4 - KivEditor", "LoadModelBmp"}));
    // The list position and the driver code are different numbers: this machine is entry 3 and has
    // code 12. PlcType receives the code.
    EXPECT_EQ(h.D->MachineIndex, 3);
    EXPECT_EQ(h.D->DrvCode, 12);  // the driver's table is loaded
}

TEST(KivType, DriversOfTheTwentyNineEntryList)
{
    // 150 and 151 start without a page; 6, 97 and 98 with one.
    const std::pair<const char*, bool> cases[] = {{"Word-register PLC", true}, {"Host link A", true},
                                                  {"Host link B", true},        {"Panel network master", false},
                                                  {"Panel network slave", false}};
    // A new host for each row keeps one driver's calls out of the next row's log.
    for (const auto& [name, page] : cases) {
        TKivTypeFake h;
        TKivTypeLogic d(h);
        d.FormShow();
        d.MMIType_Box.Select(7);
        // The change handler is called by hand because it brings in the 29-entry list. The name
        // lookup has to come after it, as these drivers are searched for in that list.
        d.MMIType_BoxChange();
        ASSERT_EQ(d.PLCType_Box.Count, 29);
        d.PLCType_Box.Select(PosOf(d, name));
        ASSERT_TRUE(d.OkBtnClick()) << name;
        EXPECT_EQ(h.Calls.contains("AddFirstPage"), page) << name;
    }
}

TEST(KivType, ModelChangeKeepsTheMachineByName)
{
    TKivTypeFake h;
    TKivTypeLogic d(h);
    d.FormShow();
    d.PLCType_Box.Select(PosOf(d, "Word-register PLC"));
    d.FileName_Txt.Text = "typed";
    d.MMIType_Box.Select(7);
    d.MMIType_BoxChange();
    EXPECT_EQ(d.FileName_Txt.Text, "Prj1");  // a typed name is dropped
    // The model reaches the host as soon as the box changes, before any OK.
    EXPECT_EQ(h.Model, 7);
    EXPECT_EQ(d.PLCType_Box.Items.value(d.PLCType_Box.Index), "Word-register PLC");
    // Not in the new list: the rebuilt model's current machine.
    d.PLCType_Box.Select(PosOf(d, "Host link A"));
    d.MMIType_Box.Select(3);
    d.MMIType_BoxChange();
    EXPECT_EQ(d.PLCType_Box.Index, 0);
    // Letter case does not count.
    d.SelPlcName.clear();
    // Only the loaded copy is altered, and FormShow then fills the box from it. Changing to model
    // 7 loads a fresh list with the normal spelling, so the machine can be found again only if
    // case is ignored.
    h.D->MachineNames[5] = "SERVO DRIVE (REGISTERS)";
    d.FormShow();
    d.PLCType_Box.Select(5);
    d.MMIType_Box.Select(7);
    d.MMIType_BoxChange();
    EXPECT_EQ(d.PLCType_Box.Items.value(d.PLCType_Box.Index), "Servo drive (registers)");
}

TEST(KivType, NamesAndMachineListsThatAreRefused)
{
    // The number is the message expected: 75 for a name that is empty or just spaces, 743 for one
    // with a character such as a slash, backslash, colon or question mark. -1 means the name is
    // accepted.
    const std::pair<const char*, int> names[] = {
        {"", 75}, {"   ", 75}, {"a/b", 743}, {"..\\up", 743}, {"c:x", 743}, {"what?", 743}, {"ok name", -1}};
    for (const auto& [name, msg] : names) {
        TKivTypeFake h;
        TKivTypeLogic d(h);
        d.FormShow();
        d.FileName_Txt.Text = QString::fromUtf8(name);
        // Drops the calls made while setting up, so an empty log later proves that the refusal
        // came before the first commit step.
        h.Calls.clear();
        EXPECT_EQ(d.OkBtnClick(), msg < 0) << name;
        EXPECT_EQ(h.Shown, msg < 0 ? QList<int>{} : QList<int>{msg}) << name;
        if (msg >= 0) {
            EXPECT_TRUE(h.Calls.isEmpty()) << name;  // nothing committed
        }
    }
    TKivTypeFake h;
    TKivTypeLogic d(h);
    // Emptied before FormShow, so the box is filled from an empty list. The name is still the
    // valid "Prj1", which leaves the missing machine as the reason for the refusal.
    h.D->MachineKeys.clear();
    h.D->MachineNames.clear();
    d.FormShow();
    EXPECT_FALSE(d.OkBtnClick());
    EXPECT_EQ(h.Shown, QList<int>{TKivTypeLogic::MsgNoMachine});
}

struct KivTypeView : ViewFixture {};

TEST_F(KivTypeView, EnterInTheNameIsOkAndCancelCommitsNothing)
{
    TKivTypeFake h;
    {
        TKivType dlg(&Main, h);
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), "New Project");
        EXPECT_EQ(dlg.FileName_Txt->text(), "Prj1");
        Choose(dlg.MMIType_Box, 7);
        EXPECT_EQ(dlg.PLCType_Box->count(), 29);
        SaveGrab(dlg, QCoreApplication::applicationDirPath() + "/KivType.png");
        // Choosing model 7 has already made host calls. Clearing here limits the check to what
        // Cancel itself does; it does not claim that the model change is undone.
        h.Calls.clear();
        dlg.CancelBtn->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_TRUE(h.Calls.isEmpty());
    }
    // The first dialog is gone by now, but the host is the same one and still holds model 7 from
    // the choice above.
    TKivType dlg(&Main, h);
    dlg.show();
    dlg.FileName_Txt->setText("Press");
    QTest::keyClick(dlg.FileName_Txt, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Calls.count matches the whole string, so a second commit from the same Enter key would give
    // 2.
    EXPECT_EQ(h.Calls.count("PrjName Press"), 1);  // once, not also through a default button
}

// The main window's settings commands: menu states by model, the openers of the response,
// write-device, port, protocol and level dialogs, the block-rewriting commands on fixture
// blocks, the firmware updater, and the hooks of dialogs other parts provide.
#include "KivObj/KivObj.h"
#include "appui/ShowMsg.h"
#include "appui/TSetDlgMakers.h"
#include "pages/TInspectorSeam.h"
#include "pages/TObjRefs.h"
#include "objdialogs/TBtnSet.h"
#include "projsettings/TFrmHMIProto.h"
#include "projsettings/TFrmPLCValAddrSet.h"
#include "projsettings/TFrmSelCom.h"
#include "projsettings/TFrmUserLevel.h"
#include "projsettings/TFunKeySet.h"
#include "projsettings/TSysSet.h"
#include "shell/TVhmSettings.h"
#include "support/pages/PageFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
// A record of a tag and length, its data bytes 0x11.
QByteArray Rec(int tag, int len, int at = -1, quint8 value = 0)
{
    // The length in bytes 2 and 3 counts the four header bytes too, so len must be at least 4.
    // Rec(1000, 20) starts 03 E8 00 14, high byte first, and carries sixteen bytes of 0x11.
    QByteArray r(len, char(0x11));
    r[0] = char(tag >> 8);
    r[1] = char(tag & 0xFF);
    r[2] = char(len >> 8);
    r[3] = char(len & 0xFF);
    // The offset runs from the start of the record, header included: Rec(13, 48, 43, 16) puts 16
    // in byte 43 of 48. The default of -1 leaves the filling as it is.
    if (at >= 0)
        r[at] = char(value);
    return r;
}

// Fixture for commands that open modal dialogs: Expect answers the dialog in place of its exec
// loop, so a test triggers a menu item and checks the project, page and stored blocks right after
// it.
class SettingsCmds : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        Main().PlcType = 3;
        Main().LoadDevInfo();
    }
    void TearDown() override
    {
        // Makers set by a test hold references to its local variables, so they have to go before
        // another test can open a dialog through them.
        TSetDlgMakers::Clear();
        PageTest::TearDown();
    }
    // Shows the dialog of type D the command opens and runs act on it.
    template <class D>
    void Expect(const std::function<void(D&)>& act)
    {
        // The hook stays until the next Expect replaces it, so one call can serve several commands
        // in a row. It keeps its own copy of act, but what act itself captured by reference must
        // outlive the commands.
        UiSeams::SetExecHook([this, act](QDialog& d) {
            auto* dlg = qobject_cast<D*>(&d);
            EXPECT_NE(dlg, nullptr);
            // A command that opens another dialog type fails the test here and goes on as if
            // cancelled, instead of handing act a null reference.
            if (!dlg)
                return int(QDialog::Rejected);
            ++Shown;
            // Shown without an event loop: isVisible() of a child is true only once its window is
            // shown, and act has to do all the clicking itself. The command then gets the result
            // those clicks left.
            d.show();
            act(*dlg);
            return d.result();
        });
    }
    // Counts dialogs of the expected type over all Expect calls of one test.
    int Shown = 0;
};
}

TEST_F(SettingsCmds, MenuItemsShownByModel)
{
    TVhm& v = Main();
    AddPage(QByteArray());
    OpenPage(0)->FormActivate(nullptr);
    // Each string holds one digit per menu item, 1 for visible, in the order named beside it.
    // "0100000" for model 9 means that of the page items only MmFunKeyEt shows.
    struct Case {
        int model;
        const char* page;    // MmPgJump FunKeyEt BuzzerSet LedSet PgPageWriteSet Hide MacroSet
        const char* global;  // Paraset SysPgChgSet SysFunKeySet SysBuzzerSet SysLedSet SysPowerOnSet Rcp SysMarco
        const char* tools;   // HMIProto SelPort PLCSet UserLevel BtnLabel KivSet KivMenuSet Flash LangSet
    };
    // Neighbouring rows differ in few digits: model 1 hides MmParaset where model 0 shows it,
    // model 2 adds MmKivMenuSet, and the two macro items show for models 7 and 8 alone.
    const Case cases[] = {
        {0, "1111110", "11111100", "111101001"},
        {1, "1111110", "01111100", "111101001"},
        {2, "1111110", "11111100", "111101101"},
        {6, "1111110", "11111100", "111100101"},
        {7, "1111111", "11111111", "111111001"},
        {8, "1111111", "11111111", "111110001"},
        {9, "0100000", "00100000", "000000001"},
    };
    for (const Case& c : cases) {
        // The model is set first and the handlers of the three parent menus run after it, since
        // the strings are compared with the visibility those handlers leave.
        v.PanelModel = c.model;
        v.MmPageSetClick(v.MmPageSet);
        v.MmGlobalSetClick(v.MmGlobalSet);
        v.MmSettingClick(v.MmSetting);
        // Builds the digits in the order of the list passed, so the lists below must keep the
        // order of the expected strings.
        const auto shown = [](std::initializer_list<QAction*> items) {
            QString s;
            for (QAction* a : items)
                s += a->isVisible() ? u'1' : u'0';
            return s;
        };
        EXPECT_EQ(shown({v.MmPgJump, v.MmFunKeyEt, v.MmBuzzerSet, v.MmLedSet, v.MmPgPageWriteSet, v.MmHide,
                         v.MmMacroSet}),
                  QLatin1String(c.page))
            << "model " << c.model;
        EXPECT_EQ(shown({v.MmParaset, v.MmSysPgChgSet, v.MmSysFunKeySet, v.MmSysBuzzerSet, v.MmSysLedSet,
                         v.MmSysPowerOnSet, v.MmRcp, v.MmSysMarco}),
                  QLatin1String(c.global))
            << "model " << c.model;
        EXPECT_EQ(shown({v.MmHMIProto, v.MmSelPort, v.MmPLCSet, v.MmUserLevel, v.MmBtnLabel, v.MmKivSet,
                         v.MmKivMenuSet, v.MmFlash, v.MmLangSet}),
                  QLatin1String(c.tools))
            << "model " << c.model;
    }
    // Model 0 showed MmKivSet in the table with PLC type 3 from SetUp. Changing the type to 200
    // hides it, so the item depends on the PLC type as well as on the model.
    v.PanelModel = 0;
    v.PlcType = 200;
    v.MmSettingClick(v.MmSetting);
    EXPECT_FALSE(v.MmKivSet->isVisible());
}

TEST_F(SettingsCmds, PresenceMarksAndAutomaticPageChange)
{
    TVhm& v = Main();
    AddPage(QByteArray());
    OpenPage(0)->FormActivate(nullptr);
    v.PanelModel = 7;
    // Starts from an empty key table, so that the key mark checked below can come only from the
    // record set at index 22.
    v.Prj.FunKeyTableReset();
    v.MmGlobalSetClick(v.MmGlobalSet);
    EXPECT_FALSE(v.MmSysBuzzerSet->isChecked());
    EXPECT_FALSE(v.MmSysFunKeySet->isChecked());
    v.Prj.SysResp[0].Addr = 5;
    v.Prj.SysFunKey[22].BtnType = 3;
    v.Prj.SysMacro[4].OpCode = 2;
    v.Prj.ParaData.Addr = 0x100;  // automatic page change
    v.MmGlobalSetClick(v.MmGlobalSet);
    // MmPgJump belongs to the page menu, so that menu's handler has to run too before its enabled
    // state is checked.
    v.MmPageSetClick(v.MmPageSet);
    EXPECT_TRUE(v.MmSysBuzzerSet->isChecked());
    EXPECT_TRUE(v.MmSysFunKeySet->isChecked());
    EXPECT_TRUE(v.MmSysMarco->isChecked());
    EXPECT_TRUE(v.MmParaset->isChecked());
    EXPECT_FALSE(v.MmSysPgChgSet->isEnabled());
    EXPECT_FALSE(v.MmPgJump->isEnabled());
    EXPECT_TRUE(v.MmFunKeyEt->isEnabled());
    // The keypad model looks at its first 8 keys only.
    v.PanelModel = 9;
    // The key set above has index 22, outside 0 to 7, so the mark goes off although the record is
    // still assigned.
    v.MmGlobalSetClick(v.MmGlobalSet);
    EXPECT_FALSE(v.MmSysFunKeySet->isChecked());
}

TEST_F(SettingsCmds, ResponseAndPowerOnOpenersChooseTheirRecords)
{
    TVhm& v = Main();
    AddPage(QByteArray());
    THmPage* page = OpenPage(0);
    page->FormActivate(nullptr);
    // The project's and the page's record get the same address, so clearing the wrong one of the
    // two shows up in the checks.
    v.Prj.SysResp[1].Addr = 9;
    page->PgAlarm[1].Addr = 9;
    // System lamp: entry 1, the project's record; Cancel setting clears it only.
    Expect<TSysSet>([](TSysSet& d) {
        EXPECT_FALSE(d.GB_TimeSet->isVisible());
        d.CancelBtn->click();
    });
    v.MmSysLedSet->trigger();
    EXPECT_EQ(v.SysSetScope, 1);
    EXPECT_EQ(v.Prj.SysResp[1].Addr, -1);
    EXPECT_EQ(page->PgAlarm[1].Addr, 9);
    // The page alarm lamp: the page's record only.
    v.Prj.SysResp[1].Addr = 9;
    // Still answered by the dialog hook above, which cancels again; this time the project's record
    // must survive.
    v.MmLedSet->trigger();
    EXPECT_EQ(page->PgAlarm[1].Addr, -1);
    EXPECT_EQ(v.Prj.SysResp[1].Addr, 9);
    // Power-on: the time group shows, the caption is the item's without its "...".
    Expect<TSysSet>([&](TSysSet& d) {
        EXPECT_TRUE(d.GB_TimeSet->isVisible());
        // The menu text also carries the & of its shortcut key, which has to be taken out before
        // the comparison.
        EXPECT_EQ(d.windowTitle(), v.MmSysPowerOnSet->text().remove(u'&').remove(QStringLiteral("...")));
        d.Val_Rdo->click();
        d.DevRefTxt->setText("D20");
        d.EdtVal->setText("7");
        d.OkBtn->click();
    });
    v.MmSysPowerOnSet->trigger();
    EXPECT_EQ(v.Prj.PowerOnMacro.Value, 7);
    EXPECT_EQ(v.Prj.PowerOnMacro.Addr, DevInfo->DevTxtToAddr("D20", 16, false, true));
    // Two lamp dialogs through the first hook and one power-on dialog through the second.
    EXPECT_EQ(Shown, 3);
}

TEST_F(SettingsCmds, WriteDeviceOpenersAndThePageNumberMarks)
{
    TVhm& v = Main();
    AddPage(QByteArray());
    THmPage* page = OpenPage(0);
    page->FormActivate(nullptr);
    // One hook answers both openers below, so the same device text must arrive in the clock record
    // and in the page's record.
    Expect<TFrmPLCValAddrSet>([](TFrmPLCValAddrSet& d) {
        d.DevRefTxt->setText("D30");
        d.BtnOK->click();
    });
    v.MmClockClick(v.MmClock);
    EXPECT_EQ(v.Prj.ClockValSet.Addr, DevInfo->DevTxtToAddr("D30", 16, false, true));
    v.MmPgPageWriteSet->trigger();
    EXPECT_EQ(page->PgWriteDev.Addr, DevInfo->DevTxtToAddr("D30", 16, false, true));
    EXPECT_TRUE(v.MmPgPageWriteSet->isChecked());
    EXPECT_TRUE(page->PopPgPageWriteSet->isChecked());
    // A station unlike the default, so that the reset by Cancel can be seen. Cancel in this dialog
    // removes the setting: the address becomes -1 and both menu marks go off.
    page->PgWriteDev.Station = 77;
    Expect<TFrmPLCValAddrSet>([](TFrmPLCValAddrSet& d) { d.BtnCancel->click(); });
    v.MmPgPageWriteSet->trigger();
    EXPECT_EQ(page->PgWriteDev.Addr, -1);
    EXPECT_EQ(page->PgWriteDev.Station, v.DefPlcStation);  // back to its defaults
    EXPECT_FALSE(v.MmPgPageWriteSet->isChecked());
    EXPECT_FALSE(page->PopPgPageWriteSet->isChecked());

    // The page's pop-up item does the same.
    Expect<TFrmPLCValAddrSet>([](TFrmPLCValAddrSet& d) {
        d.DevRefTxt->setText("D31");
        d.BtnOK->click();
    });
    // Triggered from the page's side, the command must still keep the main menu's mark in step
    // with the pop-up's.
    page->PopPgPageWriteSet->trigger();
    EXPECT_TRUE(v.MmPgPageWriteSet->isChecked());
    EXPECT_TRUE(page->PopPgPageWriteSet->isChecked());
    page->PgWriteDev.Station = 77;
    Expect<TFrmPLCValAddrSet>([](TFrmPLCValAddrSet& d) { d.BtnCancel->click(); });
    page->PopPgPageWriteSet->trigger();
    EXPECT_EQ(page->PgWriteDev.Station, v.DefPlcStation);
    EXPECT_FALSE(v.MmPgPageWriteSet->isChecked());
    EXPECT_FALSE(page->PopPgPageWriteSet->isChecked());
}

TEST_F(SettingsCmds, DefaultPortRewritesStoredAndLiveReferences)
{
    TVhm& v = Main();
    const int lamp = AddPage(PageBlocks::Lamp(0, 0) + Rec(1000, 20) + PageBlocks::Clock(20, 20));
    AddPage(PageBlocks::Lamp(0, 0));
    // The second page is opened and the first stays a stored block, so the test covers both the
    // byte rewrite and the change to live objects.
    THmPage* page = OpenPage(1);
    page->FormActivate(nullptr);
    ASSERT_TRUE(page->ObjList && !page->ObjList->empty());
    const QByteArray before = Block(lamp);
    Expect<TFrmSelCom>([](TFrmSelCom& d) {
        d.UD_UID->setValue(42);
        d.BtnOK->click();
    });
    v.Modified = false;
    v.MmSelPortClick(v.MmSelPort);
    EXPECT_EQ(v.DefPlcStation, 42);
    EXPECT_TRUE(v.Modified);
    EXPECT_EQ(v.SysBlockLen, 0);
    const QByteArray after = Block(lamp);
    EXPECT_EQ(quint8(after[19]), 42);                   // lamp station
    // The records lie end to end: the page change starts at l with its station in byte 9, and the
    // clock starts 20 bytes later with its station in byte 19. The page change was filled with
    // 0x11, that is 17, so 42 there can only come from the rewrite.
    const int l = int(PageBlocks::Lamp(0, 0).size());
    EXPECT_EQ(quint8(after[l + 9]), 42);                // page change station
    EXPECT_EQ(quint8(after[l + 20 + 19]), 42);          // clock station
    // Stations are replaced in place; a change of size would shift the records behind.
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(*TObjRefs::Of(*page->ObjList->front())[0].Station, 42);
    EXPECT_EQ(v.Prj.PowerOnMacro.Station, 42);
}

TEST_F(SettingsCmds, ProtocolOpenerMarksTheProject)
{
    TVhm& v = Main();
    Expect<TFrmHMIProto>([](TFrmHMIProto& d) {
        auto* baud = d.findChild<QComboBox*>("BaudRate232_Box");
        // Setting the index from code does not emit activated(), which Qt keeps for a user's
        // choice, so the signal is sent by hand.
        baud->setCurrentIndex(5);
        emit baud->activated(5);
        d.Ok_Btn->click();
    });
    v.Modified = false;
    v.Compiled = true;
    v.MmHMIProtoClick(v.MmHMIProto);
    // The baud rate sits above the low four bits of ComLine1; item 5 of the box is stored there as
    // 4.
    EXPECT_EQ(DevInfo->ComLine1 >> 4, 4);
    EXPECT_TRUE(v.Modified);
}

TEST_F(SettingsCmds, RemovingPageChangeConditionsRewritesEveryBlock)
{
    TVhm& v = Main();
    const QByteArray other = Rec(1003, 6);
    const int only = AddPage(Rec(1000, 20) + Rec(1000, 20));
    const int mixed = AddPage(Rec(1000, 20) + other + Rec(1000, 20) + PageBlocks::Lamp(1, 1));
    // The tail added next has the tag being removed, 03 E8 or 1000, but a length of 2, less than
    // its own header. The whole record before it must still go, while the tail stays.
    QByteArray damaged = other + Rec(1000, 20);
    damaged += QByteArray("\x03\xE8\x00\x02", 4);  // a length under 4: kept as it stands
    const int bad = AddPage(damaged);
    v.PgJmpAdd();
    THmPage* page = OpenPage(mixed);
    page->FormActivate(nullptr);
    page->AddPgJmp();
    v.RemovePageJmpSetting();
    EXPECT_TRUE(v.Prj.SysPgJump.empty());
    EXPECT_TRUE(page->PgJmpList.empty());
    // A page that held nothing but conditions ends as an empty block.
    EXPECT_TRUE(Block(only).isEmpty());
    // The records between and behind the removed ones keep their bytes and their order.
    EXPECT_EQ(Block(mixed), other + PageBlocks::Lamp(1, 1));
    EXPECT_EQ(Block(bad), other + QByteArray("\x03\xE8\x00\x02", 4));
}

TEST_F(SettingsCmds, UpDownKeysSwitchedOnAskAndOffRemoveTheirSettings)
{
    TVhm& v = Main();
    v.PanelModel = 7;
    // Byte 43 of a button record and byte 33 of a 1001 record hold the key number. The page gets
    // keys 16 and 17, which must go, and key 5, which must stay.
    QByteArray btn = Rec(13, 48, 43, 16);
    const QByteArray keep = Rec(1001, 40, 33, 5);
    const int p0 = AddPage(Rec(1003, 6, 4, 1) + Rec(1001, 40, 33, 17) + keep + btn);
    // A second page is open, so the stored block and the live page are both checked.
    THmPage* page = OpenPage(AddPage(QByteArray()));
    page->FormActivate(nullptr);
    page->HideFlags[0] = 1;

    // On: No keeps everything; Yes clears every page's first hide flag.
    QList<QMessageBox::StandardButton> answers{QMessageBox::No, QMessageBox::Yes};
    QStringList asked;
    UiSeams::SetMsgBoxHook([&](const UiSeams::TMsgBoxCall& c) {
        asked << c.Text;
        EXPECT_EQ(c.Caption, MsgText(501));
        return answers.takeFirst();
    });
    v.Modified = false;
    v.MmEnableUD->trigger();
    // trigger() flips a checkable item before its handler runs, so after No the command has to
    // take the mark back.
    EXPECT_FALSE(v.MmEnableUD->isChecked());
    EXPECT_FALSE(v.Modified);
    v.MmEnableUD->trigger();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1], MsgText(123) + "\n\n" + MsgText(134) + "?");
    EXPECT_TRUE(v.MmEnableUD->isChecked());
    // Byte 4 of the block is the first data byte of its 1003 record, which was written as 1.
    EXPECT_EQ(Block(p0)[4], 0);
    EXPECT_EQ(page->HideFlags[0], 0);
    EXPECT_TRUE(v.Modified);

    // Off: keys 16 and 17 go from the project, the page, its objects and the stored blocks.
    v.Prj.SysFunKey[16].BtnType = 3;
    v.Prj.SysFunKeyUsed[16] = 1;
    page->PgFunKey[17].BtnType = 4;
    page->PgFunKeyUsed[17] = 1;
    auto* b = static_cast<TKivBtnBase*>(page->AddObj(13, 2, 2));
    ASSERT_NE(b, nullptr);
    b->FunKey = 17;
    page->PgBtnKeyUsed[17] = 1;
    v.Compiled = true;
    v.MmEnableUD->trigger();
    EXPECT_FALSE(v.MmEnableUD->isChecked());
    EXPECT_EQ(v.Prj.SysFunKeyUsed[16], 0);
    EXPECT_EQ(v.Prj.SysFunKey[16].BtnType, TFunKeyRec::NotAssigned);
    EXPECT_EQ(page->PgFunKeyUsed[17], 0);
    EXPECT_EQ(b->FunKey, 255);
    EXPECT_EQ(page->PgBtnKeyUsed[17], 0);
    // The button stays and merely loses its key, 16 becoming 0xFF, the same 255 as in the live
    // object. The 1001 record for key 17 is removed whole.
    btn[43] = char(0xFF);
    QByteArray hide = Rec(1003, 6, 4, 0);
    EXPECT_EQ(Block(p0), hide + keep + btn);
    EXPECT_FALSE(v.Compiled);
}

TEST_F(SettingsCmds, HideFlagOnlyWhileNormalPagesAreEdited)
{
    TVhm& v = Main();
    THmPage* page = OpenPage(AddPage(QByteArray()));
    page->FormActivate(nullptr);
    v.Modified = false;
    v.MmHide->trigger();
    EXPECT_EQ(page->HideFlags[0], 1);
    EXPECT_TRUE(v.MmHide->isChecked());
    EXPECT_TRUE(page->ChkHideSet->isChecked());
    EXPECT_TRUE(v.Modified);
    v.EditMode = 1;
    v.MmHide->trigger();
    // Outside the normal pages the command must leave the flag alone; a toggle would have made it
    // 0.
    EXPECT_EQ(page->HideFlags[0], 1);
    // Passes by getting through the trigger without touching a page.
    HmPage = nullptr;  // no active page: nothing to recount
    v.MmHide->trigger();
}

TEST_F(SettingsCmds, MissingFirmwareUpdaterIsReported)
{
    TVhm& v = Main();
    v.AppDir = QStringLiteral("/nonexistent/kiv/");
    v.MmFlashClick(v.MmFlash);
    // Comparing the whole list also proves that one message appears and no second one follows.
    EXPECT_EQ(Messages, QStringList{"File not found!"});
}

TEST_F(SettingsCmds, CommandsOfLaterDialogsOpenThroughTheirMakers)
{
    TVhm& v = Main();
    struct Case {
        QAction* item;
        TSetDlg dlg;
    };
    const Case cases[] = {
        {v.MmParaset, TSetDlg::ParaSet},  {v.MmRcp, TSetDlg::Rcp},       {v.MmKivSet, TSetDlg::KivMap},
        {v.MmKivMenuSet, TSetDlg::KivSet}, {v.MmPgDataSave, TSetDlg::ShowPagePropDlg},
        {v.MmBtnLabel, TSetDlg::BtnLab},   {v.TbQuickKey, TSetDlg::QuickKeySet},
    };
    for (const Case& c : cases) {
        int made = 0;
        TSetDlgArgs seen;
        TSetDlgMakers::Set(c.dlg, [&](QWidget*, const TSetDlgArgs& a) {
            ++made;
            seen = a;
            // The maker hands back no dialog, so the opener has to cope with null; the count shows
            // that it asked the right maker exactly once.
            return std::unique_ptr<QDialog>();
        });
        // Qt ignores trigger() on a disabled action, and the item may be disabled in the state
        // this test starts from.
        c.item->setEnabled(true);
        c.item->trigger();
        EXPECT_EQ(made, 1) << c.item->objectName().toStdString();
        if (c.dlg == TSetDlg::QuickKeySet) {
            EXPECT_TRUE(seen.FromToolBar);
        }
    }
}

// A level no password carries any more is refused by the key and button dialogs.
TEST_F(SettingsCmds, LoweringALevelRefusesKeysAndButtonsAskingForIt)
{
    TVhm& v = Main();
    for (TUserPwdRec& p : v.Prj.UserPwd)
        p.Level = 0;
    // User 4 is left as the sole holder of level 2, so lowering that one password makes the level
    // unused.
    v.Prj.UserPwd[4].Level = 2;
    Expect<TFrmUserLevel>([](TFrmUserLevel& d) {
        d.ComboBox_level[4]->setCurrentIndex(0);
        d.BtnOK->click();
    });
    v.MmUserLevelClick(v.MmUserLevel);
    EXPECT_EQ(v.Prj.UserPwd[4].Level, 0);
    EXPECT_FALSE(v.UserLevelUsed(2));
    Expect<TFunKeySet>([](TFunKeySet& d) {
        // Row 3 of the grid is the key checked below as SysFunKey[3]. The set is refused with a
        // message and Close then leaves the dialog.
        d.FunKey_Grid->setCurrentCell(3, 0);
        d.BtnType_Box->setCurrentIndex(12);  // set password: no device needed
        emit d.BtnType_Box->activated(12);
        d.ComboBox_UserLevel->setCurrentIndex(2);
        d.SetBtn->click();
        d.CloseBtn->click();
    });
    Messages.clear();
    v.MmSysFunKeySetClick(v.MmSysFunKeySet);
    EXPECT_EQ(Messages, QStringList{MsgText(107)});
    EXPECT_NE(v.Prj.SysFunKey[3].UserLevel, 2);

    // A button asking for the level is refused the same way; level 0 asks for nothing.
    THmPage* page = OpenPage(AddPage(QByteArray()));
    page->FormActivate(nullptr);
    TKivObj* btn = page->AddObj(13, 4, 4);
    ASSERT_NE(btn, nullptr);
    for (int level : {2, 0}) {
        Expect<TBtnSet>([level](TBtnSet& d) {
            d.ComboBox_UserLevel->setCurrentIndex(level);
            d.OkBtn->click();
        });
        Messages.clear();
        page->OpenObjDlg(btn);
        EXPECT_EQ(Messages, level ? QStringList{MsgText(107)} : QStringList{}) << level;
    }
}

TEST_F(SettingsCmds, LeavingTheTextBoxShowsOrRefreshesTheInspector)
{
    TVhm& v = Main();
    THmPage* page = OpenPage(AddPage(QByteArray()));
    page->FormActivate(nullptr);
    page->CurObj = page->AddObj(1, 2, 2);
    int reloads = 0;
    // Counts reload steps alone. The hook refers to a local variable, so it is taken off again
    // before the test ends.
    InspectorSeam::SetHook([&](InspectorSeam::TStep step, THmPage&, TKivObj*) { reloads += step == InspectorSeam::Reload; });
    // The maker is static and outlives the test, so it is kept here and put back at the end.
    const auto make = TVhm::MakeObjInspector;
    TVhm::MakeObjInspector = [](TVhm* w) { return new QDockWidget(w); };
    v.MmObjInspector->setChecked(true);
    v.ShowObjInspector();
    ASSERT_NE(v.ObjInspectorWindow(), nullptr);
    v.ObjInspectorWindow()->hide();
    v.Modified = false;
    // The inspector was hidden, so it is reloaded although the project is unmodified. Once it is
    // shown, a reload depends on Modified, which is why the count goes 1, 1, 2.
    v.TbMemoExit(nullptr);  // hidden: shown and refreshed
    EXPECT_FALSE(v.ObjInspectorWindow()->isHidden());
    EXPECT_EQ(reloads, 1);
    v.TbMemoExit(nullptr);  // shown, nothing changed
    EXPECT_EQ(reloads, 1);
    v.Modified = true;
    v.TbMemoExit(nullptr);
    EXPECT_EQ(reloads, 2);
    v.EditMode = 2;          // the user-menu pages have no inspector rows
    v.TbMemoExit(nullptr);
    EXPECT_EQ(reloads, 2);
    InspectorSeam::SetHook({});
    TVhm::MakeObjInspector = make;
}

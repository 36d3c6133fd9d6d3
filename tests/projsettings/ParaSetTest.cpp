// The system parameter dialog: openings of set and unset records, OK's checks with nothing
// stored before all pass, the page-change question only for a new or changed register,
// the blocks' second addresses on the panel side or, on model 6, in the PLC.
#include "devices/TDeviceInfo.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/ViewFixture.h"
#include "platform/AppFolders.h"
#include "project/TPrjData.h"
#include "projsettings/TFrmParaSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Stands in for the main window around the dialog logic. The environment it hands out holds
// pointers to Dev and Prj and callbacks that capture this object, so it must outlive each dialog
// built from it and stay at the same address.
struct ParaFake {
    TDeviceInfo Dev;
    TPrjData Prj;
    int Model;
    int Modified = 0, Checks = 0, Removed = 0, Asked = 0;
    // What the page-change question gets as its answer: false is the user's No, which makes OK
    // store nothing.
    bool Answer = true;

    // Driver table 3 matches the PlcType that Env passes on. The default port 1 and station 7 are
    // set before the two resets, and the tests expect them in records without a device.
    explicit ParaFake(int model = 7) : Model(model)
    {
        Dev.LoadHmiModel(AppFolders::FindNoCase(AppFolders::AppDir(), QStringLiteral("HMI/HMI.hmi")), model, 0);
        Dev.LoadDevTable(3);
        Prj.DefPlcPort = 1;
        Prj.DefPlcStation = 7;
        Prj.ParaDataReset();
        Prj.BlkRWAllReset();
    }
    TParaSetEnv Env()
    {
        TParaSetEnv e;
        e.PanelModel = Model;
        e.PlcType = 3;
        e.Dev = &Dev;
        e.Prj = &Prj;
        // Each message becomes its number behind "#", so a refusal can be compared without any
        // language text: a caption and a reason read "#491\n#17".
        e.Msg = [](int n) { return QStringLiteral("#%1").arg(n); };
        // 303 is the one question OK may ask. Counting the calls lets a test tell a question
        // answered No from one that was not asked.
        e.Ask = [this](int n) {
            EXPECT_EQ(n, 303);
            ++Asked;
            return Answer;
        };
        e.RemovePageJmpSetting = [this] { ++Removed; };
        e.MarkModified = [this] { ++Modified; };
        e.ObjNumberCheck = [this] { ++Checks; };
        return e;
    }
    // Expected addresses come from the same parser and device table the dialog uses, always as
    // 16-bit words. Pass panel as true for "@" texts; on model 6 the second address of a block is
    // parsed without it.
    qint32 Addr(const QString& text, bool panel = false) const { return Dev.DevTxtToAddr(text, 16, panel, true); }
    // Makes a stored controller register. Call it before the dialog's FormShow, which loads the
    // record; a later change would not be seen as the old register.
    void SetRegister(const char* text)
    {
        Prj.ParaData.Addr = Addr(text);
        Prj.ParaData.NameFlag = 1;
        Prj.ParaData.MemFlag = 0;
    }
};
}

// An unset record opens unchecked with empty, disabled fields. The defaults appear when a box is
// checked, and unchecking clears them again.
TEST(ParaSetLogic, UnsetRecordsOpenUncheckedAndCheckingProposesTheDefaults)
{
    ParaFake f;
    TFrmParaSetLogic d(f.Env());
    d.FormShow();
    EXPECT_FALSE(d.chkBoxPgChg.Checked);
    EXPECT_FALSE(d.DevRefTxt.Enabled);
    EXPECT_TRUE(d.DevRefTxt.Text.isEmpty());
    for (const TCtlState* c : {&d.chkBoxRead, &d.chkBoxWrite})
        EXPECT_FALSE(c->Checked);
    EXPECT_FALSE(d.edtRAddr.Enabled);
    EXPECT_EQ(d.cbLeng1.Index, -1);
    EXPECT_EQ(d.chkBoxRead.Text, "#489");
    EXPECT_EQ(d.Label3.Text, "#492");

    d.SetPgChg(true);
    EXPECT_EQ(d.DevRefTxt.Text, f.Dev.DefWordText);
    d.SetRead(true);
    EXPECT_EQ(d.edtRAddr.Text, f.Dev.DefWordText);
    EXPECT_EQ(d.edtEndAddr.Text, "@V0");
    EXPECT_EQ(d.cbLeng1.Index, 0);
    // The list runs from 8 to 32 words in steps of one, so index i stands for length 8 + i; the
    // other tests pick their lengths by that rule.
    EXPECT_EQ(d.cbLeng1.Items.first(), "8");
    EXPECT_EQ(d.cbLeng1.Items.last(), "32");
    d.SetRead(false);
    EXPECT_TRUE(d.edtRAddr.Text.isEmpty());
    EXPECT_EQ(d.cbLeng1.Index, -1);
}

// Each row runs one OK on fresh records. A refusal and a declined question must both leave all
// three records untouched, while a pass writes them back with one modified mark and one number
// check.
TEST(ParaSetLogic, OkCases)
{
    struct Case {
        const char* name;
        int model;
        // This text is dereferenced below, so "no register" has to be "" and not null.
        const char* stored;     // register stored before, "" none
        // Null and "" differ here: null unchecks the box and removes the register, "" leaves it
        // checked with an empty field, which is refused with 17.
        const char* reg;        // register text, nullptr: box unchecked
        // An empty {} in a row sets both pointers to null, so looking at the first one is enough
        // to know whether the block is used.
        const char* rd[2];      // read block texts, nullptr: box unchecked
        const char* wr[2];
        bool answer;
        const char* msg;        // refusal text, "" none
        int asked, removed;
        // A message alone does not tell the outcome: after a No the text is empty as well, yet
        // nothing is stored.
        bool stored_;           // OK wrote back
    };
    const Case cases[] = {
        {"new register, Yes", 7, "", "D100", {}, {}, true, "", 1, 1, true},
        {"new register, No", 7, "", "D100", {}, {}, false, "", 1, 0, false},
        {"unchanged register", 7, "D100", " D100 ", {}, {}, false, "", 0, 0, true},
        {"changed register", 7, "D100", "D101", {}, {}, true, "", 1, 1, true},
        {"changed register, No", 7, "D100", "D101", {}, {}, false, "", 1, 0, false},
        {"register removed", 7, "D100", nullptr, {}, {}, false, "", 0, 0, true},
        {"empty register", 7, "", "", {}, {}, true, "#17", 0, 0, false},
        {"bit register", 7, "", "M5", {}, {}, true, "#17", 0, 0, false},
        {"read block", 7, "", nullptr, {"D10", "@V5"}, {}, true, "", 0, 0, true},
        {"read PLC side", 7, "", nullptr, {"M5", "@V5"}, {}, true, "#491\n#17", 0, 0, false},
        {"read panel side", 7, "", nullptr, {"D10", "D5"}, {}, true, "#492\n#17", 0, 0, false},
        {"write PLC side", 7, "", nullptr, {}, {"Q1", "@V1"}, true, "#491\n#17", 0, 0, false},
        {"write panel side", 7, "", nullptr, {}, {"D1", "V1"}, true, "#492\n#17", 0, 0, false},
        {"block before register", 7, "", "D100", {"M5", "@V5"}, {}, true, "#491\n#17", 0, 0, false},
        {"model 6 blocks", 6, "", nullptr, {"D10", "D20"}, {"D30", "D40"}, true, "", 0, 0, true},
        {"model 6 read second", 6, "", nullptr, {"D10", "@V5"}, {}, true, "#496\n#17", 0, 0, false},
        {"model 6 write second", 6, "", nullptr, {}, {"D10", "@V5"}, true, "#495\n#17", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParaFake f(c.model);
        f.Answer = c.answer;
        if (*c.stored)
            f.SetRegister(c.stored);
        // Copies, not references, because OK writes into the same records; they are what a refused
        // row is compared with.
        const TParaDataRec paraBefore = f.Prj.ParaData;
        const TBlkRWRec rdBefore = f.Prj.BlkRead, wrBefore = f.Prj.BlkWrite;
        TFrmParaSetLogic d(f.Env());
        d.FormShow();
        // The box comes first and the text second, since checking proposes the default address and
        // would overwrite a text entered earlier.
        d.SetPgChg(c.reg != nullptr);
        if (c.reg)
            d.DevRefTxt.Text = QString::fromLatin1(c.reg);
        d.SetRead(c.rd[0] != nullptr);
        if (c.rd[0]) {
            d.edtRAddr.Text = c.rd[0];
            d.edtEndAddr.Text = c.rd[1];
            // Index 2 is length 8 + 2 = 10, the LenCode expected below.
            d.cbLeng1.Select(2);
        }
        d.SetWrite(c.wr[0] != nullptr);
        if (c.wr[0]) {
            d.edtWAddr.Text = c.wr[0];
            d.edtWEndAddr.Text = c.wr[1];
            // Index 24 is the last entry, 8 + 24 = 32.
            d.cbLeng2.Select(24);
        }
        const TDlgMsg m = d.BtnOKClick();
        EXPECT_EQ(m.Text, QString::fromLatin1(c.msg));
        // Zero for an unchanged, removed or refused register, and also for a bad block: the row
        // "block before register" has a new register D100, but M5 in the read block ends OK before
        // the question.
        EXPECT_EQ(f.Asked, c.asked);
        EXPECT_EQ(f.Removed, c.removed);
        EXPECT_EQ(d.Stored, c.stored_);
        EXPECT_EQ(f.Modified, c.stored_ ? 1 : 0);
        EXPECT_EQ(f.Checks, c.stored_ ? 1 : 0);
        if (!c.stored_) {
            EXPECT_EQ(f.Prj.ParaData, paraBefore);
            EXPECT_EQ(f.Prj.BlkRead, rdBefore);
            EXPECT_EQ(f.Prj.BlkWrite, wrBefore);
            // A declined question leaves the box as the user left it.
            EXPECT_EQ(d.chkBoxPgChg.Checked, c.reg != nullptr);
            continue;
        }
        // The dialog trims what is typed, so " D100 " counts as the stored D100; the expected text
        // is trimmed in the same way.
        if (c.reg) {
            EXPECT_EQ(f.Prj.ParaData.Addr, f.Addr(QString::fromLatin1(c.reg).trimmed()));
        } else {
            // Removing the register sets its address to -1 and puts station and port back to the
            // project's defaults.
            EXPECT_EQ(f.Prj.ParaData.Addr, -1);
            EXPECT_EQ(f.Prj.ParaData.Station, 7);
            EXPECT_EQ(f.Prj.ParaData.Port, 1);
        }
        // Model 6 has both sides of a block in the controller, so the second address is parsed as
        // a controller word there and as a panel word elsewhere.
        const bool six = c.model == 6;
        if (c.rd[0]) {
            EXPECT_EQ(f.Prj.BlkRead.Addr, f.Addr(c.rd[0]));
            EXPECT_EQ(f.Prj.BlkRead.PanelAddr, six ? f.Addr(c.rd[1]) : f.Addr(c.rd[1], true));
            EXPECT_EQ(f.Prj.BlkRead.LenCode, 10);
        } else {
            // An unchecked block is stored as unset on both sides, again with the default station.
            EXPECT_EQ(f.Prj.BlkRead.Addr, -1);
            EXPECT_EQ(f.Prj.BlkRead.PanelAddr, -1);
            EXPECT_EQ(f.Prj.BlkRead.Station, 7);
        }
        if (c.wr[0]) {
            EXPECT_EQ(f.Prj.BlkWrite.Addr, f.Addr(c.wr[0]));
            EXPECT_EQ(f.Prj.BlkWrite.PanelAddr, f.Addr(c.wr[1], !six));
            EXPECT_EQ(f.Prj.BlkWrite.LenCode, 32);
        } else {
            EXPECT_EQ(f.Prj.BlkWrite.Addr, -1);
        }
    }
}

// Below model 2 the block group is disabled, but blocks already stored must still be shown and
// must survive OK unchanged.
TEST(ParaSetLogic, StoredBlocksShowAndStoreAgainAlsoWhereTheModelHasNoBlocks)
{
    for (int model : {0, 7}) {
        SCOPED_TRACE(model);
        ParaFake f(model);
        f.Prj.BlkRead.Addr = f.Addr("D10");
        f.Prj.BlkRead.PanelAddr = f.Addr("@V5", true);
        f.Prj.BlkRead.NameFlag = 1;
        // Length 12 shows as index 12 - 8 = 4.
        f.Prj.BlkRead.LenCode = 12;
        // A length outside the list is shown, and stored, as the nearest one.
        f.Prj.BlkWrite = f.Prj.BlkRead;
        // Length 0 lies below the list, so the first entry is shown and OK stores 8 in its place.
        f.Prj.BlkWrite.LenCode = 0;
        TFrmParaSetLogic d(f.Env());
        d.FormShow();
        EXPECT_EQ(d.gbRW.Enabled, model >= 2);
        EXPECT_EQ(d.chkBoxRead.Enabled, model >= 2);
        EXPECT_TRUE(d.chkBoxRead.Checked);
        EXPECT_EQ(d.edtRAddr.Text, "D10");
        EXPECT_EQ(d.edtEndAddr.Text, "@V5");
        EXPECT_EQ(d.cbLeng1.Index, 4);
        EXPECT_EQ(d.cbLeng2.Index, 0);
        // Taken before OK so that the comparison covers the whole record, including the fields the
        // dialog does not show.
        const TBlkRWRec read = f.Prj.BlkRead;
        d.BtnOKClick();
        EXPECT_TRUE(d.Stored);
        EXPECT_EQ(f.Prj.BlkRead, read);
        EXPECT_EQ(f.Prj.BlkWrite.LenCode, 8);
    }
}

// The captions change with the model: on 6 the checkboxes and address labels use 493 to 496, where
// model 7 shows 489 for the read box and 492 for a panel side.
TEST(ParaSetLogic, ModelSixTakesBothAddressesOfABlockFromThePlc)
{
    ParaFake f(6);
    TFrmParaSetLogic d(f.Env());
    d.FormShow();
    EXPECT_EQ(d.chkBoxRead.Text, "#493");
    EXPECT_EQ(d.LabAddr.Text, "#495");
    EXPECT_EQ(d.LabEnd.Text, "#496");
    EXPECT_EQ(d.chkBoxWrite.Text, "#494");
    EXPECT_EQ(d.Label1.Text, "#496");
    EXPECT_EQ(d.Label3.Text, "#495");
    d.SetRead(true);
    EXPECT_EQ(d.edtEndAddr.Text, f.Dev.DefWordText);

    // The second address's picker starts on port 0 station 0, then port 0 station 1.
    TDevRefLogic p({&f.Dev, 6, 3, {}});
    // Number 2 is the second address of the read block: the RefTake below with the same number
    // writes edtEndAddr.
    d.RefPreset(2, p);
    EXPECT_EQ(p.PortIndex, 0);
    EXPECT_EQ(p.Station, 0);
    EXPECT_TRUE(p.PlcFixed1);
    EXPECT_TRUE(p.PortLock);
    EXPECT_FALSE(p.MemSwitch);
    p.DevText = "D77";
    d.RefTake(2, p);
    EXPECT_EQ(d.edtEndAddr.Text, "D77");
    // A fresh picker, so the station 1 expected below can only come from the dialog and not from
    // what the first picker still holds.
    TDevRefLogic again({&f.Dev, 6, 3, {}});
    d.RefPreset(2, again);
    EXPECT_EQ(again.Station, 1);
}

// The picker returns more than a text: its station and port must reach the record when OK stores
// the register.
TEST(ParaSetLogic, PickerTakesTheRegistersCompanions)
{
    ParaFake f(7);
    TFrmParaSetLogic d(f.Env());
    d.FormShow();
    d.SetPgChg(true);
    TDevRefLogic p({&f.Dev, 7, 3, {}});
    d.RefPreset(0, p);
    EXPECT_TRUE(p.MemSwitch);
    EXPECT_EQ(p.KindSel, 2);
    p.DevText = "D300";
    // Differs from the default station 7, so finding 12 in the record proves that the picker's
    // value was taken.
    p.Station = 12;
    p.PortIndex = 1;
    d.RefTake(0, p);
    EXPECT_EQ(d.DevRefTxt.Text, "D300");
    // The register is new, so OK asks its question here; it passes because Answer is true unless a
    // test changes it.
    d.BtnOKClick();
    EXPECT_EQ(f.Prj.ParaData.Addr, f.Addr("D300"));
    EXPECT_EQ(f.Prj.ParaData.Station, 12);
    EXPECT_EQ(f.Prj.ParaData.Port, 1);

    // The panel side of a block is a panel word: no station or port of the register's.
    TDevRefLogic side({&f.Dev, 7, 3, {}});
    d.RefPreset(4, side);
    EXPECT_FALSE(side.PlcMem);
    EXPECT_TRUE(side.DevChk.Checked);
}

namespace {
struct ParaSetView : ViewFixture {};
}

// The same rules through real widgets: a refused OK keeps the dialog open for a correction, and
// Close drops what was changed.
TEST_F(ParaSetView, ThroughTheWidgets)
{
    ParaFake f(7);
    auto env = f.Env();
    // The message box text is compared with the real language text below, so the "#" numbers of
    // the fake are replaced.
    env.Msg = [](int n) { return TLangHost::Msg(n); };
    TFrmParaSet d(&Main, env);
    d.show();
    EXPECT_FALSE(d.DevRefTxt->isEnabled());
    d.chkBoxRead->click();
    EXPECT_EQ(d.edtEndAddr->text(), "@V0");
    EXPECT_EQ(d.cbLeng1->currentText(), "8");
    d.edtRAddr->setText("M5");
    d.BtnOK->click();
    EXPECT_EQ(Boxes, QStringList{TLangHost::Msg(491) + u'\n' + TLangHost::Msg(17)});
    EXPECT_TRUE(d.isVisible());
    d.edtRAddr->setText("D40");
    // Index 8 is length 8 + 8 = 16.
    Choose(d.cbLeng1, 8);
    d.chkBoxPgChg->click();
    d.DevRefTxt->setText("D2");
    SaveGrab(d, QCoreApplication::applicationDirPath() + "/FrmParaSet.png");
    d.BtnOK->click();
    // OK was clicked twice but asked once: the first click was refused for M5, and at that time no
    // register was checked.
    EXPECT_EQ(f.Asked, 1);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(f.Prj.BlkRead.Addr, f.Addr("D40"));
    EXPECT_EQ(f.Prj.BlkRead.LenCode, 16);
    EXPECT_EQ(f.Prj.ParaData.Addr, f.Addr("D2"));
    EXPECT_EQ(f.Removed, 1);

    const TBlkRWRec stored = f.Prj.BlkRead;
    TFrmParaSet c(&Main, f.Env());
    c.show();
    // The block is stored by now, so this click unchecks it; Close must not turn that into a
    // removal.
    c.chkBoxRead->click();
    c.BtnClose->click();
    EXPECT_EQ(c.result(), QDialog::Rejected);
    EXPECT_EQ(f.Prj.BlkRead, stored);
}

// A block reads and writes every one of its words: one that runs past the end of the
// controller's device range or of the panel's word memory is refused under the caption of
// the field whose side runs over, and nothing is stored.
TEST(ParaSetLogic, FastBlocksAtTheRangeEndAsShown)
{
    struct TCase {
        int Model;
        bool Read;
        const char *Plc, *Panel;
        int Len;
        const char* Msg;  // "" stored
    };
    // The last word is the start plus the length less one: D7993 with 8 words ends at D8000, one
    // past the range, and @V2017 with 32 ends at @V2048. On model 6 the captions swap between the
    // blocks: 496 names the second address of a read block but the first of a write block.
    const TCase cases[] = {
        {7, true, "D7992", "@V0", 8, ""},            // D7992-D7999: the range's last word
        {7, true, "D7993", "@V0", 8, "#491\n#822 8"},
        {7, true, "D7969", "@V0", 32, "#491\n#822 32"},
        {7, true, "D7968", "@V2016", 32, ""},        // @V2016-@V2047: the panel's last word
        {7, true, "D10", "@V2017", 32, "#492\n#822 32"},
        {7, false, "D10", "@V2041", 8, "#492\n#822 8"},
        {7, false, "D7999", "@V5", 8, "#491\n#822 8"},
        {7, false, "D8504", "@V5", 8, ""},           // the second range of D to its end
        {7, false, "D8505", "@V5", 8, "#491\n#822 8"},
        {5, true, "D10", "@V248", 8, ""},            // models 2-6 have @V0-@V255
        {5, true, "D10", "@V249", 8, "#492\n#822 8"},
        {6, true, "D10", "D7992", 8, ""},            // model 6: both sides in the controller
        {6, true, "D10", "D7993", 8, "#496\n#822 8"},
        {6, false, "D7993", "D10", 8, "#496\n#822 8"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Model << (c.Read ? " read " : " write ") << c.Plc << " " << c.Panel << " x" << c.Len);
        ParaFake f(c.Model);
        auto env = f.Env();
        // The past-the-end text needs a %1 for the dialog to fill with the block's length, giving
        // "#822 8"; the plain fake text has no place for it.
        env.Msg = [](int n) { return n == TFrmParaSetLogic::MsgPastEnd ? QStringLiteral("#822 %1") : QStringLiteral("#%1").arg(n); };
        // A copy from before OK; the later "after" is a reference to the same record and so sees
        // what OK wrote.
        const TBlkRWRec before = c.Read ? f.Prj.BlkRead : f.Prj.BlkWrite;
        TFrmParaSetLogic d(env);
        d.FormShow();
        if (c.Read) {
            d.SetRead(true);
            d.edtRAddr.Text = QLatin1String(c.Plc);
            d.edtEndAddr.Text = QLatin1String(c.Panel);
            // Turns a length into its list index: 8 gives 0 and 32 gives 24.
            d.cbLeng1.Select(c.Len - TFrmParaSetLogic::MinLen);
        } else {
            d.SetWrite(true);
            d.edtWAddr.Text = QLatin1String(c.Plc);
            d.edtWEndAddr.Text = QLatin1String(c.Panel);
            d.cbLeng2.Select(c.Len - TFrmParaSetLogic::MinLen);
        }
        const TDlgMsg m = d.BtnOKClick();
        EXPECT_EQ(m.Text, QString::fromUtf8(c.Msg));
        const TBlkRWRec& after = c.Read ? f.Prj.BlkRead : f.Prj.BlkWrite;
        if (*c.Msg) {
            EXPECT_EQ(after, before);
            EXPECT_FALSE(d.Stored);
        } else {
            EXPECT_TRUE(d.Stored);
            EXPECT_EQ(after.LenCode, c.Len);
        }
    }
}

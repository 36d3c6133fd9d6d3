// The system responses dialog: never-set and stored openings, OK's checks in order with
// nothing written before all pass, what each mode stores, Cancel setting and Close.
#include "devices/TDeviceInfo.h"
#include "support/devices/RangeLenCases.h"
#include "objdialogs/ViewFixture.h"
#include "platform/AppFolders.h"
#include "projsettings/TPgJumpLogic.h"
#include "projsettings/TSysSet.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {
// Holds both records and the counters that the dialog reaches through pointers and callbacks. The
// callbacks capture this object, so it must stay in place and outlive the dialogs it opens.
struct SysSetFake {
    TDeviceInfo Dev;
    TSysRespRec Resp{};
    TPowerOnRec PowerOn{};
    int Model = 7;
    // Counts the calls that mark the project as modified; Checks does the same for the object
    // recount.
    int Modified = 0;
    int Checks = 0;

    explicit SysSetFake(int panelModel = 7) : Model(panelModel)
    {
        Dev.LoadHmiModel(AppFolders::FindNoCase(AppFolders::AppDir(), QStringLiteral("HMI/HMI.hmi")), panelModel, 0);
        Dev.LoadDevTable(3);
        Resp = {-1, 1, 0, 3, 0, 0, 1, 0, 0x11, 2, 77};  // never set, leftover value bytes
        // The two records are filled by position and in different orders: a response begins with
        // its address, a power-on record with its station, then address and port.
        PowerOn = {3, -1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    }
    TSysSetEnv Env(bool powerOn)
    {
        // The default station 9 differs from the stations in the stored records, so a reset to the
        // default is visible.
        TSysSetEnv e;
        e.PanelModel = Model;
        e.PlcType = 3;
        e.Dev = &Dev;
        e.DefPlcStation = 9;
        e.DefPlcPort = 1;
        e.MenuCaption = QStringLiteral("Buzzer(&B)...");
        if (powerOn)
            e.PowerOn = &PowerOn;
        else
            e.Resp = &Resp;
        // Messages come back as "#" and their number, so tests can compare texts without a
        // language table.
        e.Msg = [](int n) { return QStringLiteral("#%1").arg(n); };
        e.MarkModified = [this] { ++Modified; };
        e.ObjNumberCheck = [this] { ++Checks; };
        return e;
    }
    // Each call builds a new dialog from the records as they are now, so a second Open in a test
    // starts from what the first one stored.
    std::unique_ptr<TSysSetLogic> Open(bool powerOn = false)
    {
        auto d = std::make_unique<TSysSetLogic>(Env(powerOn));
        d->FormShow();
        return d;
    }
    // Looks the address up in the loaded device table, so the tests don't have to repeat numeric
    // addresses.
    qint32 Addr(const char* text, int kind) const { return Dev.DevTxtToAddr(text, kind, false, true); }
};

// Switches the kind as a click would. These radio buttons are plain state and don't exclude each
// other, so all three are set before the chosen one's handler runs. Any kind other than 0 and 16
// goes to the LSB handler.
void Kind(TSysSetLogic& d, int kind)
{
    d.Bit_Rdo.Checked = kind == 0;
    d.Val_Rdo.Checked = kind == 16;
    d.Lsb_Rdo.Checked = kind == 32;
    if (kind == 0)
        d.Bit_RdoClick();
    else if (kind == 16)
        d.Val_RdoClick();
    else
        d.Lsb_RdoClick();
}
}

TEST(SysSetLogic, NeverSetOpensAsABitOnOffWithTheDefaultAddress)
{
    for (bool powerOn : {false, true}) {
        SysSetFake f;
        auto d = f.Open(powerOn);
        EXPECT_TRUE(d->Bit_Rdo.Checked) << powerOn;
        EXPECT_TRUE(d->Off_Rdo.Checked && !d->On_Rdo.Checked);
        EXPECT_EQ(d->DevRefTxt.Text, f.Dev.DefBitText);
        EXPECT_FALSE(d->Lsb_Rdo.Visible);
        EXPECT_EQ(d->GB_TimeSet.Visible, powerOn);
        EXPECT_EQ(d->GB_SetValue.Visible, powerOn);
        EXPECT_EQ(d->GB_CondVal.Visible, !powerOn);
        // The value fields start disabled with no type chosen, so the leftover value bytes of the
        // record don't show.
        EXPECT_FALSE(d->ValType_Box.Enabled || d->Comp_Box.Enabled);
        EXPECT_EQ(d->ValType_Box.Index, -1);
        EXPECT_EQ(d->Caption, "Buzzer");
        if (powerOn) {
            EXPECT_EQ(d->EdtVal.Text, "0");
        }
    }
}

TEST(SysSetLogic, CaptionLosesItsAcceleratorSuffix)
{
    // The last case has two letters in the brackets and no dots, yet it still loses the bracket.
    const std::pair<const char*, const char*> cases[] = {
        {"Buzzer(&B)...", "Buzzer"},
        {"Buzzer(B)...", "Buzzer"},  // the "&" already taken out
        {"Buzzer...", "Buzzer"},
        {"Lamp(xy)", "Lamp"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TPgJumpLogic::StripAccel(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(SysSetLogic, StoredSettingsOpenByTheirKind)
{
    SysSetFake f;
    // CmpByte 0x11 is the value kind 16 plus 1 for the second length entry, so the dialog opens on
    // Val_Rdo with length index 1. Type 2 is hexadecimal, which is why 0x1F shows as 1F and, after
    // the change to type 0, as 31.
    f.Resp = {f.Addr("D12", 16), 1, 0, 4, 0, 0, 2, 2, 0x11, 3, 0x1F};
    auto d = f.Open();
    EXPECT_TRUE(d->Val_Rdo.Checked);
    EXPECT_EQ(d->DevRefTxt.Text, "D12");
    EXPECT_EQ(d->ValLen_Box.Index, 1);
    EXPECT_EQ(d->ValType_Box.Index, 2);
    EXPECT_EQ(d->Comp_Box.Index, 3);
    EXPECT_EQ(d->Comp_Txt.Text, "1F");
    d->ValType_Box.Index = 0;  // the stored value in another type
    d->ValType_BoxChange();
    EXPECT_EQ(d->Comp_Txt.Text, "31");

    // A stored LSB power-on setting stays LSB through OK.
    f.PowerOn = {5, f.Addr("D30", 16), 1, 0, 0, 0, 0, 0, 32, 0, 2, 6, 0};
    auto p = f.Open(true);
    EXPECT_TRUE(p->Lsb_Rdo.Checked);
    EXPECT_EQ(p->EdtVal.Text, "6");
    EXPECT_TRUE(p->EdtVal.Enabled);
    EXPECT_EQ(p->CB_TimeSet.Index, 2);
    // OK with no edit must give back an equal record, including kind 32, yet it still marks the
    // project modified once.
    const TPowerOnRec before = f.PowerOn;
    EXPECT_FALSE(p->OkBtnClick().Failed());
    EXPECT_EQ(f.PowerOn, before);
    EXPECT_EQ(f.Modified, 1);
}

// Each row fails one check; the first failing check decides, and nothing is written.
TEST(SysSetLogic, OkRefusesInOrderAndWritesNothingBeforeEveryCheckPassed)
{
    // In msg, -1 stands for a setting that was accepted and stored.
    struct Case {
        const char* why;
        bool powerOn;
        int kind;
        const char* addr;
        int len, type;
        const char* value;
        int msg;
        int checks;  // object recounts: after 17 and after storing
    };
    // The unknown device also has a bad value, yet message 17 wins, so the address is checked
    // before the value. A signed 16-bit value ends at 32767, so 40000 is refused, while 70000
    // passes on C200 with 32 bits. The padded lower-case " m5 " shows that blanks and case don't
    // matter.
    const Case cases[] = {
        {"a word as a bit", false, 0, "D10", 0, 0, "", 17, 1},
        {"unknown device", true, 16, "Q9", 0, 0, "zz", 17, 1},
        {"16-bit on a 32-bit counter", false, 16, "C200", 0, 0, "1", 104, 0},
        {"value not of its type", false, 16, "D10", 0, 0, "zz", 22, 0},
        {"signed out of 16 bits", true, 16, "D10", 0, 1, "40000", 948, 0},
        {"hex too long for 16 bits", false, 16, "D10", 0, 2, "12345", 22, 0},
        {"32-bit counter at 32 bits", false, 16, "C200", 1, 0, "70000", -1, 1},
        {"a bit", true, 0, " m5 ", 0, 0, "", -1, 1},
    };
    for (const Case& c : cases) {
        SysSetFake f;
        // Both records are kept, so a refusal is also checked against the record that this mode
        // doesn't edit.
        const auto resp = f.Resp;
        const auto power = f.PowerOn;
        auto d = f.Open(c.powerOn);
        // The kind is chosen before the fields are filled, so nothing its click handler does to
        // them can replace the row's input.
        Kind(*d, c.kind);
        d->DevRefTxt.Text = c.addr;
        d->ValLen_Box.Index = c.len;
        d->ValType_Box.Index = c.type;
        (c.powerOn ? d->EdtVal : d->Comp_Txt).Text = c.value;
        const TDlgMsg m = d->OkBtnClick();
        EXPECT_EQ(m.No, c.msg) << c.why;
        EXPECT_EQ(f.Checks, c.checks) << c.why;
        if (c.msg >= 0) {
            EXPECT_EQ(f.Resp, resp) << c.why;
            EXPECT_EQ(f.PowerOn, power) << c.why;
            EXPECT_EQ(f.Modified, 0) << c.why;
        } else {
            EXPECT_EQ(f.Modified, 1) << c.why;
        }
    }
}

TEST(SysSetLogic, OkStoresTheWholeSettingOfEachMode)
{
    SysSetFake f;
    auto d = f.Open();
    Kind(*d, 16);
    // The lower-case text must give the same address as D10.
    d->DevRefTxt.Text = "d10";
    d->ValLen_Box.Index = 1;
    d->ValType_Box.Index = 1;
    d->Comp_Box.Index = 4;
    // Needs both the 32-bit length and the signed type: signed 16-bit values end at -32768.
    d->Comp_Txt.Text = "-70000";
    // Sets the station in Ref directly, as the address picker would; OK stores it in place of the
    // one read from the record.
    d->Ref.Station = 12;
    ASSERT_FALSE(d->OkBtnClick().Failed());
    EXPECT_EQ(f.Resp.Addr, f.Addr("D10", 16));
    EXPECT_EQ(f.Resp.CmpByte, 0x11);
    EXPECT_EQ(f.Resp.ValType, 1);
    EXPECT_EQ(f.Resp.OpByte, 4);
    EXPECT_EQ(f.Resp.CmpVal, -70000);
    EXPECT_EQ(f.Resp.Station, 12);
    EXPECT_EQ(f.Resp.MemFlag, 0);

    // A bit on ON, an "@" address marks the panel's own memory.
    auto b = f.Open();
    // This dialog opens on the value setting stored just above, so the change to a bit must
    // replace CmpByte 0x11 with 0 and operator 4 with 1 for ON.
    Kind(*b, 0);
    b->DevRefTxt.Text = "@B12";
    // Both radio buttons are set, since setting one doesn't clear the other.
    b->On_Rdo.Checked = true;
    b->Off_Rdo.Checked = false;
    ASSERT_FALSE(b->OkBtnClick().Failed());
    EXPECT_EQ(f.Resp.Addr, 12);
    EXPECT_EQ(f.Resp.MemFlag, 1);
    EXPECT_EQ(f.Resp.CmpByte, 0);
    EXPECT_EQ(f.Resp.OpByte, 1);

    // Power-on value with its interval.
    auto p = f.Open(true);
    Kind(*p, 16);
    p->DevRefTxt.Text = "D20";
    p->ValType_Box.Index = 2;
    // Read as hexadecimal because type 2 is chosen: "ab" is stored as 0xAB, or 171.
    p->EdtVal.Text = "ab";
    p->CB_TimeSet.Index = 3;
    ASSERT_FALSE(p->OkBtnClick().Failed());
    EXPECT_EQ(f.PowerOn.Addr, f.Addr("D20", 16));
    EXPECT_EQ(f.PowerOn.ValKind, 16);
    EXPECT_EQ(f.PowerOn.ValType, 2);
    EXPECT_EQ(f.PowerOn.Value, 0xAB);
    EXPECT_EQ(f.PowerOn.Interval, 3);
}

TEST(SysSetLogic, OnTheKeypadModelThePickerDecidesPanelMemory)
{
    // On model 9 the memory type in Ref decides, not the "@" in the text. The same text is refused
    // with MemType 0 and accepted with 1, and the dialog can be confirmed again after the refusal.
    SysSetFake f(9);
    auto d = f.Open();
    Kind(*d, 0);
    d->DevRefTxt.Text = "@B3";
    d->Ref.MemType = 0;  // the picker chose the controller: "@" does not override it
    EXPECT_EQ(d->OkBtnClick().No, 17);
    d->Ref.MemType = 1;
    EXPECT_FALSE(d->OkBtnClick().Failed());
    EXPECT_EQ(f.Resp.MemFlag, 1);
}

TEST(SysSetLogic, CancelSettingClearsTheDevice)
{
    SysSetFake f;
    f.Resp = {f.Addr("D12", 16), 1, 0, 4, 0, 0, 2, 2, 0x11, 3, 0x1F};
    // The dialog lives until the end of this statement, so the record is examined after it is
    // gone.
    f.Open()->CancelBtnClick();
    EXPECT_EQ(f.Resp.Addr, -1);
    EXPECT_EQ(f.Resp.CmpVal, 0);
    EXPECT_EQ(f.Resp.Station, 9);
    EXPECT_EQ(f.Resp.Port, 1);
    EXPECT_EQ(f.Resp.CmpByte, 0x11);  // the rest stays
    // Most fields start non-zero, so the comparison can tell cleared fields from those that were 0
    // already.
    f.PowerOn = {5, f.Addr("D30", 16), 0, 3, 1, 0, 1, 2, 16, 1, 2, 6, 1};
    f.Open(true)->CancelBtnClick();
    // A cleared power-on setting also loses its kind, interval and value, whereas the response
    // above keeps its CmpByte. Station 9 and port 1 are the defaults from the environment.
    EXPECT_EQ(f.PowerOn, (TPowerOnRec{9, -1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0}));
    // One modified mark and one recount for each of the two cancelled settings.
    EXPECT_EQ(f.Modified, 2);
    EXPECT_EQ(f.Checks, 2);
}

namespace {
struct SysSetView : ViewFixture {
    // Builds the real dialog on the same environment, with the message function changed to the
    // language texts so that boxes and labels can be compared with them. The dialog points into f,
    // which must outlive it.
    std::unique_ptr<TSysSet> Show(SysSetFake& f, bool powerOn)
    {
        auto env = f.Env(powerOn);
        env.Msg = [](int n) { return TLangHost::Msg(n); };
        auto d = std::make_unique<TSysSet>(&Main, std::move(env));
        d->show();
        return d;
    }
};
}

TEST_F(SysSetView, ValueThroughTheWidgetsAndCloseStoresNothing)
{
    SysSetFake f;
    auto d = Show(f, false);
    EXPECT_EQ(d->windowTitle(), "Buzzer");
    EXPECT_TRUE(d->Off_Rdo->isChecked());
    EXPECT_FALSE(d->GB_TimeSet->isVisible());
    // Choosing a value enables the compare field and disables ON, which belongs to a bit
    // condition.
    d->Val_Rdo->click();
    EXPECT_TRUE(d->Comp_Txt->isEnabled());
    EXPECT_FALSE(d->On_Rdo->isEnabled());
    d->DevRefTxt->setText("D10");
    d->Comp_Txt->setText("zz");
    d->OkBtn->click();
    // The refused value shows a single box and stores nothing; the dialog stays usable, so the
    // corrected value goes through the same OK button.
    EXPECT_EQ(Boxes, QStringList{TLangHost::Msg(22)});
    EXPECT_EQ(f.Modified, 0);
    d->Comp_Txt->setText("5");
    Choose(d->Comp_Box, 1);
    d->OkBtn->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(f.Resp.CmpVal, 5);
    EXPECT_EQ(f.Resp.OpByte, 1);

    // The copy is taken after the accepted OK, so the last check shows that Close drops the edited
    // address.
    const auto stored = f.Resp;
    auto c = Show(f, false);
    c->DevRefTxt->setText("D99");
    c->CloseBtn->click();
    EXPECT_EQ(f.Resp, stored);
}

TEST_F(SysSetView, PowerOnShowsItsIntervalAndValue)
{
    SysSetFake f;
    auto d = Show(f, true);
    EXPECT_TRUE(d->GB_TimeSet->isVisible());
    EXPECT_TRUE(d->GB_SetValue->isVisible());
    EXPECT_FALSE(d->GB_CondVal->isVisible());
    // A setting never made opens as a bit, so the value field is locked until Val_Rdo is clicked.
    EXPECT_FALSE(d->EdtVal->isEnabled());
    d->Val_Rdo->click();
    EXPECT_TRUE(d->EdtVal->isEnabled());
    d->EdtVal->setText("300");
    d->DevRefTxt->setText("D11");
    Choose(d->CB_TimeSet, 1);
    // The picture is taken before OK, while the dialog is still open with its values filled in.
    SaveGrab(*d, QCoreApplication::applicationDirPath() + "/SysSet.png");
    d->OkBtn->click();
    EXPECT_EQ(f.PowerOn.Value, 300);
    EXPECT_EQ(f.PowerOn.Interval, 1);
    EXPECT_EQ(f.PowerOn.ValKind, 16);
}

// Every range attribute against both lengths, for the responses and the power-on macro.
TEST(SysSetLogic, DefaultsKeptLengthAgainstTheRange)
{
    for (bool powerOn : {false, true})
        for (const TRangeLenCase& c : RangeLenCases) {
            SysSetFake f;
            // The range is marked before the dialog opens, on a new fake for each case, so marks
            // from one case can't affect the next.
            MarkRange(f.Dev, c);
            auto d = f.Open(powerOn);
            Kind(*d, 16);
            // Together with type 0 and the value 1, which fits either length, the address and
            // length of the case are left to decide the result: -1 if they fit, 104 if not.
            d->DevRefTxt.Text = c.Addr;
            d->ValLen_Box.Index = c.Len;
            d->ValType_Box.Index = 0;
            (powerOn ? d->EdtVal : d->Comp_Txt).Text = "1";
            EXPECT_EQ(d->OkBtnClick().No, c.Fits ? -1 : 104) << RangeLenName(c) << (powerOn ? ", power-on" : "");
        }
}

// A bad value names its field: the compare value of a response, the value a power-on
// macro writes.
TEST(SysSetLogic, DefaultsKeptBadValueNamesItsField)
{
    for (bool powerOn : {false, true}) {
        SysSetFake f;
        auto d = f.Open(powerOn);
        Kind(*d, 16);
        // D10 with the default length is a valid word, so the check gets past the address and
        // stops at the value.
        d->DevRefTxt.Text = "D10";
        (powerOn ? d->EdtVal : d->Comp_Txt).Text = "zz";
        const TDlgMsg m = d->OkBtnClick();
        // The same bad text gives 948 in the power-on mode and 22 for a response, so the message
        // depends on the mode and not on the text.
        EXPECT_EQ(m.No, powerOn ? 948 : 22);
        EXPECT_EQ(m.Text, powerOn ? "#948" : "#22");
    }
}

// The write-device dialog: a record without a device opens on the default word address;
// Set refuses what is no word device (17) or needs 32 bits (104) and leaves the record as
// it was; Cancel setting removes the device; Close stores nothing.
#include "devices/TDeviceInfo.h"
#include "support/devices/RangeLenCases.h"
#include "objdialogs/ViewFixture.h"
#include "platform/AppFolders.h"
#include "projsettings/TFrmPLCValAddrSet.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
struct ValAddrFake {
    TDeviceInfo Dev;
    TPlcValSetRec Rec{4, -1, 1, 1, 0, 0, 0};
    int Model;
    int Modified = 0, Checks = 0;

    explicit ValAddrFake(int model = 7) : Model(model)
    {
        Dev.LoadHmiModel(AppFolders::FindNoCase(AppFolders::AppDir(), QStringLiteral("HMI/HMI.hmi")), model, 0);
        Dev.LoadDevTable(3);
    }
    TPLCValAddrSetEnv Env()
    {
        TPLCValAddrSetEnv e;
        e.PanelModel = Model;
        e.PlcType = 3;
        e.Dev = &Dev;
        e.MenuCaption = QStringLiteral("Clock Data(&L)...");
        e.Rec = &Rec;
        e.Msg = [](int n) { return QStringLiteral("#%1").arg(n); };
        e.MarkModified = [this] { ++Modified; };
        e.ObjNumberCheck = [this] { ++Checks; };
        return e;
    }
};
}

TEST(PLCValAddrSetLogic, SetChecksTheWordDeviceBeforeWriting)
{
    struct Case {
        const char* text;
        int model;
        quint8 pickerMem;  // what the picker left (model 9 keeps it)
        int msg;
        quint8 mem;
    };
    const Case cases[] = {
        {"M5", 7, 0, 17, 0},     // a bit device
        {"Q9", 7, 0, 17, 0},     // no such device
        {"C200", 7, 0, 104, 0},  // a range that needs 32 bits
        {" d10 ", 7, 0, -1, 0},
        {"@V7", 7, 0, -1, 1},    // "@" marks panel memory
        {"@V7", 9, 0, 17, 0},    // on the keypad model the picker decides
        {"@V7", 9, 1, -1, 1},
    };
    for (const Case& c : cases) {
        ValAddrFake f(c.model);
        const TPlcValSetRec before = f.Rec;
        TFrmPLCValAddrSetLogic d(f.Env());
        d.FormShow();
        EXPECT_EQ(d.DevRefTxt.Text, f.Dev.DefWordText);
        EXPECT_EQ(d.Caption, "Clock Data");
        d.DevRefTxt.Text = c.text;
        d.Ref.MemType = c.pickerMem;
        d.Ref.Station = 6;
        EXPECT_EQ(d.BtnOKClick().No, c.msg) << c.text << " " << c.model;
        if (c.msg >= 0) {
            EXPECT_EQ(f.Rec, before) << c.text;
            EXPECT_EQ(f.Modified + f.Checks, 0);
        } else {
            const QString t = QString::fromLatin1(c.text).trimmed().toUpper();
            EXPECT_EQ(f.Rec.Addr, f.Dev.DevTxtToAddr(t, 16, c.mem != 0, true)) << c.text;
            EXPECT_EQ(f.Rec.MemFlag, c.mem);
            EXPECT_EQ(f.Rec.Station, 6);
            EXPECT_EQ(f.Modified, 1);
            EXPECT_EQ(f.Checks, 1);
        }
    }
}

TEST(PLCValAddrSetLogic, CancelSettingRemovesTheDeviceAndAStoredOneShows)
{
    ValAddrFake f;
    f.Rec.Addr = f.Dev.DevTxtToAddr("D44", 16, false, true);
    TFrmPLCValAddrSetLogic d(f.Env());
    d.FormShow();
    EXPECT_EQ(d.DevRefTxt.Text, "D44");
    d.BtnCancelClick();
    EXPECT_EQ(f.Rec.Addr, -1);
    EXPECT_EQ(f.Modified, 1);

    // Without a page window the page-number mode writes nothing.
    auto env = f.Env();
    env.Mode = TPLCValAddrSetEnv::PageNoMode;
    env.Rec = nullptr;
    TFrmPLCValAddrSetLogic none(std::move(env));
    none.FormShow();
    none.DevRefTxt.Text = "D10";
    EXPECT_FALSE(none.BtnOKClick().Failed());
}

namespace {
struct PLCValAddrSetView : ViewFixture {};
}

TEST_F(PLCValAddrSetView, SetThroughTheButtonsAndCloseStoresNothing)
{
    ValAddrFake f;
    auto env = f.Env();
    env.Msg = [](int n) { return TLangHost::Msg(n); };
    TFrmPLCValAddrSet d(&Main, env);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Clock Data");
    d.DevRefTxt->setText("M5");
    d.BtnOK->click();
    EXPECT_EQ(Boxes, QStringList{TLangHost::Msg(17)});
    d.DevRefTxt->setText("D12");
    SaveGrab(d, QCoreApplication::applicationDirPath() + "/FrmPLCValAddrSet.png");
    d.BtnOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(f.Rec.Addr, f.Dev.DevTxtToAddr("D12", 16, false, true));

    const TPlcValSetRec stored = f.Rec;
    TFrmPLCValAddrSet c(&Main, f.Env());
    c.show();
    c.DevRefTxt->setText("D99");
    c.BtnClose->click();
    EXPECT_EQ(f.Rec, stored);
}

// The clock data is 16-bit: every range that holds 16-bit values is taken.
TEST(PLCValAddrSetLogic, DefaultsKeptSixteenBitRanges)
{
    for (const TRangeLenCase& c : RangeLenCases) {
        if (c.Len != 0)
            continue;
        ValAddrFake f;
        MarkRange(f.Dev, c);
        TFrmPLCValAddrSetLogic d(f.Env());
        d.FormShow();
        d.DevRefTxt.Text = c.Addr;
        EXPECT_EQ(d.BtnOKClick().No, c.Fits ? -1 : 104) << RangeLenName(c);
    }
}

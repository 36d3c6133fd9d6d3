// The function-key, page-change, alarm and power-on dialogs opened on odd but valid stored
// references and confirmed with nothing edited give every record back as it was read.
#include "FunKeyFixture.h"
#include "PgJumpFixture.h"
#include "projsettings/TSysSetLogic.h"

#include <gtest/gtest.h>

namespace {

// One stored form of a reference on driver 3 (X, Y octal bits from 0 and 0x100, M bits from
// 0x800, D words from 0x4000), as a bit and as a word reference.
struct TRefForm {
    // The bit reference is BitAddr with Bit, the word reference is WordAddr with WordBit. WordBit
    // may be non-zero, because a stored word reference can carry a bit number that must survive
    // too.
    const char* Name;
    qint32 BitAddr;
    quint8 Bit;
    qint32 WordAddr;
    quint8 WordBit;
    quint8 NameFlag;
    quint8 MemFlag;
};

// Addresses resolve against the ranges above: 0x412C is 0x4000 + 300, so the first row's word is
// 300 past the start of the D words, with a leftover bit 5. NameFlag and MemFlag vary separately,
// so a dialog that worked out either one again from the address would show up as a changed record.
const TRefForm Forms[] = {
    {"a bit counted into a word address", 16, 3, 0x412C, 5, 1, 0},
    {"an M bit at its first word", 0x800, 3, 0x4000, 15, 1, 0},
    {"raw, no device names it", 0x3000, 0, 0x200, 0, 1, 0},
    {"raw with a bit, name flag clear", 0x1234, 15, 0x1234, 0, 0, 0},
    {"panel memory", 33, 0, 0x3004C, 0, 1, 1},
    {"raw panel memory", 7, 0, 0x30005, 0, 0, 1},
};

// Fills any record whose reference fields have these plain names. The function key record holds
// three prefixed references, so its test sets them by hand. Station 2 differs from the default
// station 9 of the alarm and power-on test, so a default written over the stored station would
// fail there.
template <class R>
void Put(R& r, const TRefForm& f, bool bit)
{
    r.Addr = bit ? f.BitAddr : f.WordAddr;
    r.Bit = bit ? f.Bit : f.WordBit;
    r.NameFlag = f.NameFlag;
    r.MemFlag = f.MemFlag;
    r.Station = 2;
    r.Port = 1;
}

}

TEST(ReadAsStoredSettings, FunctionKeySetWithoutAnEditKeepsTheKey)
{
    for (const TRefForm& f : Forms)
        for (const bool bit : {true, false}) {
            SCOPED_TRACE(testing::Message() << f.Name << (bit ? ", bit key" : ", value key"));
            TFunKeyFake fake;
            TFunKeyRec k;
            // The reset gives every field a starting value first; the lines below then overwrite
            // what this case needs.
            fake.Prj.FunKeyReset(k);
            k.BtnType = bit ? 0 : 8;  // set ON; set a constant
            k.WrAddr = bit ? f.BitAddr : f.WordAddr;
            k.WrBit = bit ? f.Bit : f.WordBit;
            k.RdAddr = k.WrAddr;
            k.RdBit = k.WrBit;
            // The Nt reference takes the bit form even for a value key, while the write and read
            // references follow the key's kind.
            k.NtAddr = f.BitAddr;
            k.NtBit = f.Bit;
            k.WrNameFlag = k.RdNameFlag = k.NtNameFlag = f.NameFlag;
            k.WrMemFlag = k.RdMemFlag = k.NtMemFlag = f.MemFlag;
            k.WrStation = k.RdStation = k.NtStation = 2;
            k.WrPort = k.RdPort = k.NtPort = 1;
            k.RdUsed = k.NtUsed = 1;
            k.KeyIndex = 1;
            if (!bit) {
                k.MultiKind = 16;
                k.ValA = 1234;
            }
            // The key must be in the project and marked used before Open, because the dialog works
            // on its own Keys.
            fake.Prj.SysFunKey[1] = k;
            fake.Prj.SysFunKeyUsed[1] = 1;
            auto d = fake.Open();
            d->SelectRow(1);
            // A copy by value, taken after the row is selected: the later reference points at the
            // same slot. Comparing with the dialog's own key rather than k limits the test to what
            // SetBtnClick changes.
            const TFunKeyRec before = d->Keys[1];
            // A message number of -1 means the click was accepted without a message.
            EXPECT_EQ(d->SetBtnClick().No, -1) << fake.Shown.size();
            const TFunKeyRec& after = d->Keys[1];
            // The single fields are compared first so that a failure names the field; the
            // whole-record comparison at the end covers the rest.
            EXPECT_EQ(after.WrAddr, before.WrAddr);
            EXPECT_EQ(after.WrBit, before.WrBit);
            EXPECT_EQ(after.WrMemFlag, before.WrMemFlag);
            EXPECT_EQ(after.WrNameFlag, before.WrNameFlag);
            EXPECT_EQ(after.RdAddr, before.RdAddr);
            EXPECT_EQ(after.RdBit, before.RdBit);
            EXPECT_EQ(after.NtAddr, before.NtAddr);
            EXPECT_EQ(after.NtBit, before.NtBit);
            EXPECT_TRUE(after == before);
        }
}

TEST(ReadAsStoredSettings, PageChangeUpdateKeepsTheConditionsReferenceWhenOnlyThePageChanged)
{
    for (const TRefForm& f : Forms)
        for (const bool bit : {true, false}) {
            SCOPED_TRACE(testing::Message() << f.Name << (bit ? ", bit condition" : ", value condition"));
            TPgJumpFake fake;
            TPgJumpRec r{};
            Put(r, f, bit);
            // Kind 0 is a bit condition and 16 a value condition; the fields of the other kind
            // stay 0.
            r.Kind = bit ? 0 : 16;
            r.OnOff = bit ? 1 : 0;
            r.CmpVal = bit ? 0 : 7;
            r.CmpOp = bit ? 0 : 3;
            r.TargetPg = 2;
            // The expected record is the one the fixture returns from storing r, so the comparison
            // starts from what the dialog is given.
            const TPgJumpRec before = fake.Stored(r);
            auto d = fake.Open();
            d->SelectRow(0);
            // Unchanged, the row would be its own duplicate: only the target page is edited.
            d->PgChg_Box.Select(3);
            // The list is examined after Update and then Close, the order in which a user would
            // finish the edit.
            d->UpdateBtnClick();
            EXPECT_TRUE(fake.Shown.isEmpty()) << fake.Shown.value(0);
            d->CloseBtnClick();
            // An assertion, because the checks below index the first record.
            ASSERT_EQ(fake.List.size(), 1u);
            EXPECT_EQ(fake.List[0]->Addr, before.Addr);
            EXPECT_EQ(fake.List[0]->Bit, before.Bit);
            // The old record with target page 3 in place of 2 is the full expectation, so a change
            // to any other compared field fails.
            TPgJumpRec want = before;
            want.TargetPg = 3;
            EXPECT_TRUE(*fake.List[0] == want);
        }
}

TEST(ReadAsStoredSettings, AlarmAndPowerOnOkWithoutAnEditKeepTheSetting)
{
    for (const TRefForm& f : Forms)
        for (const bool bit : {true, false})
            for (const bool powerOn : {false, true}) {
                SCOPED_TRACE(testing::Message() << f.Name << (bit ? ", bit" : ", value")
                                                << (powerOn ? ", power-on" : ", alarm"));
                // The device tables are loaded for the same model 7 and driver 3 that the
                // environment names below. The environment keeps a pointer to dev, so dev has to
                // outlive the dialog.
                TDeviceInfo dev;
                dev.LoadHmiModel(AppFolders::FindNoCase(AppFolders::AppDir(), QStringLiteral("HMI/HMI.hmi")), 7, 0);
                dev.LoadDevTable(3);
                TSysRespRec resp{};
                Put(resp, f, bit);
                resp.CmpByte = bit ? 0 : 16;
                resp.OpByte = bit ? 1 : 2;
                resp.CmpVal = bit ? 0 : 9;
                TPowerOnRec on{};
                Put(on, f, bit);
                on.ValKind = bit ? 0 : 16;
                on.OnOff = bit ? 1 : 0;
                on.Value = bit ? 0 : 9;
                TSysSetEnv e;
                e.PanelModel = 7;
                e.PlcType = 3;
                e.Dev = &dev;
                // Differs from the stored station 2, so a default replacing the stored station is
                // noticed.
                e.DefPlcStation = 9;
                e.DefPlcPort = 1;
                // Just one of the two record pointers is set, and that choice puts the dialog in
                // its power-on or its alarm mode.
                if (powerOn)
                    e.PowerOn = &on;
                else
                    e.Resp = &resp;
                e.Msg = [](int n) { return QStringLiteral("#%1").arg(n); };
                // Both records are copied, so the checks also prove that the mode not being edited
                // leaves its record alone.
                const TSysRespRec respBefore = resp;
                const TPowerOnRec onBefore = on;
                TSysSetLogic d(e);
                d.FormShow();
                const TDlgMsg m = d.OkBtnClick();
                EXPECT_FALSE(m.Failed()) << m.Text.toStdString();
                EXPECT_EQ(resp.Addr, respBefore.Addr);
                EXPECT_EQ(resp.Bit, respBefore.Bit);
                EXPECT_TRUE(resp == respBefore);
                EXPECT_EQ(on.Addr, onBefore.Addr);
                EXPECT_EQ(on.Bit, onBefore.Bit);
                EXPECT_TRUE(on == onBefore);
            }
}

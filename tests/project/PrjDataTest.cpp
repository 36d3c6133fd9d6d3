/*
 * Checks the defaults and resets of TPrjData: function keys, system responses, page-change list,
 * recipe table, user passwords and macro lines. The usual pattern is to put odd values into a
 * fresh TPrjData, call one reset and read back which fields changed and which were kept. Two
 * inputs live outside that object: the global DevInfo, whose AddrMode steers the panel-memory
 * flags, and KivEdt110.ini in the user folder, which supplies the default password. Both outlast a
 * test, so whatever sets them has to be undone.
 */
#include "devices/TDeviceInfo.h"
#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "project/TPrjData.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
QString UserFile(const QString& name)
{
    return AppFolders::UserFile(name);
}

class PrjData : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A password setting left on disk would change what later tests read as the default. Tests
        // that never write the file are unaffected, since QFile::remove just returns false when
        // there is nothing to remove.
        for (const char* n : {"KivEdt110.ini"})
            QFile::remove(UserFile(QLatin1String(n)));
    }
};
}

TEST_F(PrjData, KeyCountFollowsTheLowFourBitsOfThePanelModel)
{
    // The last two rows carry higher bits that must be ignored: 16 + 6 = 22 has low bits 6 and
    // gives 16 keys, 32 + 2 = 34 has low bits 2 and gives 9.
    const std::pair<int, int> cases[] = {{0, 14}, {1, 14}, {2, 9}, {3, 9}, {4, 16}, {5, 16},
                                         {6, 16}, {7, 23}, {8, 23}, {9, 23}, {15, 23},
                                         {16 + 6, 16}, {32 + 2, 9}};
    for (auto [model, keys] : cases)
        EXPECT_EQ(TPrjData::FunKeyCount(model), keys) << model;
}

TEST_F(PrjData, ResetsGiveNewDevicesThePortStationAndMemoryDefault)
{
    TPrjData prj;
    prj.DefPlcPort = 2;
    prj.DefPlcStation = 7;
    prj.PanelModel = 9;

    // Without a device table the panel-memory flags keep what they held.
    prj.SysFunKey[22].WrMemFlag = 1;
    // This part relies on DevInfo still being null when the test starts.
    prj.ClockValSet.MemFlag = 1;
    prj.FunKeyTableReset();
    prj.ClockValSetReset();
    EXPECT_EQ(prj.SysFunKey[22].WrMemFlag, 1);
    EXPECT_EQ(prj.ClockValSet.MemFlag, 1);

    DevInfo = std::make_unique<TDeviceInfo>();
    DevInfo->AddrMode = 3;
    prj.SysFunKey[22].ValType = 2;           // not a reset field: kept
    prj.SysFunKeyUsed[22] = 1;
    prj.FunKeyTableReset();
    const TFunKeyRec& k = prj.SysFunKey[22];
    EXPECT_EQ(k.WrAddr, -1);
    EXPECT_EQ(k.RdAddr, -1);
    EXPECT_EQ(k.NtAddr, -1);
    // The sums check three flags at once: 1 + 1 + 1 = 3.
    EXPECT_EQ(k.WrNameFlag + k.RdNameFlag + k.NtNameFlag, 3);
    EXPECT_EQ(k.WrMemFlag + k.RdMemFlag + k.NtMemFlag, 3);
    EXPECT_EQ(k.RdPort, 2);
    EXPECT_EQ(k.NtStation, 7);
    EXPECT_EQ(k.Password, (std::array<quint8, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(k.BtnType, 0xFF);
    EXPECT_EQ(k.StateNum, 1);
    EXPECT_EQ(k.ValType, 2);
    EXPECT_EQ(prj.SysFunKeyUsed[22], 0);

    // With AddrMode 3 the key flags became 1; mode 0 must give the responses a MemFlag of 0.
    DevInfo->AddrMode = 0;
    prj.InitSysResp();
    prj.InitPowerOnMacro();
    prj.BlkRWAllReset();
    prj.ParaDataReset();
    for (const TSysRespRec& r : prj.SysResp) {
        EXPECT_EQ(r.Addr, -1);
        EXPECT_EQ(r.MemFlag, 0);
        EXPECT_EQ(r.Port, 2);
        EXPECT_EQ(r.Station, 7);
    }
    EXPECT_EQ(prj.PowerOnMacro.Addr, -1);
    EXPECT_EQ(prj.PowerOnMacro.NameFlag, 1);
    EXPECT_EQ(prj.BlkWrite.PanelAddr, -1);
    EXPECT_EQ(prj.BlkWrite.LenCode, 0);
    EXPECT_EQ(prj.ParaData.Station, 7);
    // DevInfo is global, so a table left here would decide the flags in later tests. The checks
    // above are all EXPECT, which carry on after a failure, so this line is still reached.
    DevInfo.reset();
}

TEST_F(PrjData, PageChangeListHoldsTwentyAndFreesOnClear)
{
    TPrjData prj;
    prj.DefPlcStation = 4;
    for (int i = 0; i < 20; ++i)
        ASSERT_NE(prj.PgJmpAdd(), nullptr);
    // The 21st add returns null and leaves the list at 20 entries.
    EXPECT_EQ(prj.PgJmpAdd(), nullptr);
    EXPECT_EQ(prj.SysPgJump.size(), 20u);
    const TPgJumpRec& j = *prj.SysPgJump.front();
    EXPECT_EQ(j.NameFlag, 1);
    EXPECT_EQ(j.Station, 4);
    // A new page jump starts at address 0, unlike the keys and responses, where -1 is the reset
    // value.
    EXPECT_EQ(j.Addr, 0);
    prj.PgJmpClear();
    EXPECT_TRUE(prj.SysPgJump.empty());
}

TEST_F(PrjData, RecipeIsCreatedFreedAndReset)
{
    TPrjData prj;
    ASSERT_TRUE(prj.RcpRec);
    EXPECT_EQ(prj.RcpRec->Addr, -1);
    EXPECT_TRUE(prj.RcpData.empty());
    prj.RcpRec->WordsPerRcp = 32;
    prj.RcpReset();
    EXPECT_EQ(prj.RcpRec->WordsPerRcp, 0);
    // A reset leaves a full-size table of zeros, 32 words by 125 recipes = 4000, whereas a new
    // project and a freed recipe have an empty one.
    EXPECT_EQ(prj.RcpData, std::vector<quint16>(4000, 0));
    prj.RcpFree();
    EXPECT_FALSE(prj.RcpRec);
    EXPECT_TRUE(prj.RcpData.empty());
}

TEST_F(PrjData, UserPasswordsStartFromTheSetting)
{
    TPrjData prj;
    prj.UserPwd[3].Level = 4;
    prj.PasswordReset();
    for (const TUserPwdRec& u : prj.UserPwd) {
        // The length 6 is given so that the comparison does not depend on a closing zero byte.
        EXPECT_EQ(QByteArray(u.Password.data(), 6), QByteArray(TPrjData::BuiltInUserPassword));
        EXPECT_EQ(u.Level, 0);
    }

    IniFile ini(UserFile(QStringLiteral("KivEdt110.ini")));
    ini.WriteString(QStringLiteral("UserLevel"), QStringLiteral("DefaultPassword"), QStringLiteral("482913"));
    // The setting reaches PasswordReset through the file, so it must be on disk first.
    ASSERT_TRUE(ini.UpdateFile());
    prj.PasswordReset();
    EXPECT_EQ(QByteArray(prj.UserPwd[9].Password.data(), 6), QByteArray("482913"));

    // Only six digits make a panel password; anything else keeps the built-in one.
    for (const char* bad : {"12345", "1234567", "12a456", ""}) {
        ini.WriteString(QStringLiteral("UserLevel"), QStringLiteral("DefaultPassword"), QLatin1String(bad));
        ASSERT_TRUE(ini.UpdateFile());
        // The file is read anew on each call: a value remembered from 482913 would fail on the
        // first pass.
        EXPECT_EQ(TPrjData::DefaultUserPassword(), QByteArray(TPrjData::BuiltInUserPassword)) << bad;
    }
}

TEST_F(PrjData, MacroLineResetKeepsBitsAndMemoryFlags)
{
    TMarcoData m;
    m.Bit1 = 3;
    m.Bit2 = 4;
    m.BitCode = 5;
    m.PanelMem1 = 1;
    m.Dw1 = 1;
    m.OpCode = 0x90;
    m.Raw2 = 1;
    m.Port2 = QStringLiteral("3");
    TPrjData::MarcoDataReset(m);
    EXPECT_EQ(m.OpCode, 0);
    EXPECT_EQ(m.Raw2, 0);
    EXPECT_EQ(m.Value1, -1);
    EXPECT_EQ(m.Value3, -1);
    EXPECT_EQ(m.LenText, QStringLiteral("0"));
    EXPECT_EQ(m.Port2, QStringLiteral("0"));
    // The bits still hold 3 + 4 + 5 = 12.
    EXPECT_EQ(m.Bit1 + m.Bit2 + m.BitCode, 12);
    EXPECT_EQ(m.PanelMem1 + m.Dw1, 2);
}

TEST_F(PrjData, MacroResetForgetsTheLinesAndCounters)
{
    TPrjData prj;
    prj.SysMacroLineCount = prj.SysMacroUsedLines = 4;
    prj.SysMacro[1].OpCode = 0x81;
    prj.MarcoReset();
    EXPECT_EQ(prj.SysMacroLineCount + prj.SysMacroUsedLines, 0);
    EXPECT_EQ(prj.SysMacro[1].OpCode, 0);
}

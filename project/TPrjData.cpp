/*
 * Puts the project-wide records into their default state and works out the values those defaults
 * depend on. A reset device reference has address -1, name flag 1 and the current default port and
 * station, while its memory flag goes through one shared helper. The constructor and ResetAll both
 * run ResetRecords, which calls the individual resets. These read the panel model, device model,
 * port and station as they stand, so set those first; changing them later leaves records already
 * reset as they were.
 */
#include "project/TPrjData.h"

#include "devices/TDeviceInfo.h"
#include "platform/AppFolders.h"
#include "platform/IniCache.h"
#include "platform/IniFile.h"


#include <algorithm>

namespace {
bool SixDigits(const QByteArray& s)
{
    // The exact length matters beyond the digit check: PasswordReset copies a full password's
    // worth of bytes from the result without checking its size again.
    if (s.size() != 6)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}
}

TPrjData::TPrjData()
{
    // The member initialisers have already run, so this first pass works with model 0 (14 function
    // keys), port 0 and station 1.
    ResetRecords();
}

int TPrjData::FunKeyCount(int panelModel)
{
    // Higher bits are masked off before the thresholds are tried from the top down: 0x25 becomes 5
    // and gives 16 keys, 3 gives 9, and 0 or 1 falls through to 14.
    const int m = panelModel & 0x0F;
    if (m >= 7)
        return 23;
    if (m >= 4)
        return 16;
    if (m >= 2)
        return 9;
    return 14;
}

quint8 TPrjData::MemDefault(quint8 old) const
{
    if (!DevInfo)
        return old;
    // Any nonzero address mode becomes 1, so the flag is only ever 0 or 1 once a device model is
    // set.
    return DevInfo->AddrMode != 0 ? 1 : 0;
}

void TPrjData::FunKeyReset(TFunKeyRec& key) const
{
    key.WrAddr = key.RdAddr = key.NtAddr = -1;
    key.WrNameFlag = key.RdNameFlag = key.NtNameFlag = 1;
    // Each flag passes its own old value, so without a device model the three may still differ
    // after the reset.
    key.WrMemFlag = MemDefault(key.WrMemFlag);
    key.RdMemFlag = MemDefault(key.RdMemFlag);
    key.NtMemFlag = MemDefault(key.NtMemFlag);
    key.WrPort = key.RdPort = key.NtPort = DefPlcPort;
    key.WrStation = key.RdStation = key.NtStation = DefPlcStation;
    key.Password.fill(0xFF);
    key.BtnType = TFunKeyRec::NotAssigned;
    key.UserLevel = 0;
    key.StateNum = 1;
}

void TPrjData::FunKeyTableReset()
{
    // Only the keys the current model has are reset; array entries from n up keep their contents.
    const int n = FunKeyCount();
    for (int i = 0; i < n; ++i) {
        SysFunKey[i].BtnType = TFunKeyRec::NotAssigned;
        FunKeyReset(SysFunKey[i]);
        SysFunKeyUsed[i] = 0;
    }
}

TPgJumpRec TPrjData::NewPgJump() const
{
    TPgJumpRec r{};
    r.NameFlag = 1;
    r.Port = DefPlcPort;
    r.Station = DefPlcStation;
    r.MemFlag = MemDefault(0);
    return r;
}

TPgJumpRec* TPrjData::PgJmpAdd()
{
    if (SysPgJump.size() >= size_t(MaxPgJumps))
        return nullptr;
    // The list owns each record on the heap, so the returned pointer stays valid as the list
    // grows, until its entry is removed or PgJmpClear runs.
    SysPgJump.push_back(std::make_unique<TPgJumpRec>(NewPgJump()));
    return SysPgJump.back().get();
}

void TPrjData::PgJmpClear()
{
    SysPgJump.clear();
}

void TPrjData::InitSysResp()
{
    for (TSysRespRec& r : SysResp) {
        r.Addr = -1;
        r.NameFlag = 1;
        r.Port = DefPlcPort;
        r.Station = DefPlcStation;
        r.MemFlag = MemDefault(r.MemFlag);
        r.Bit = r.Spare = r.ValType = r.CmpByte = r.OpByte = 0;
        r.CmpVal = 0;
    }
}

void TPrjData::PLCValSetReset(TPlcValSetRec& rec) const
{
    rec.Station = DefPlcStation;
    rec.Addr = -1;
    rec.Port = DefPlcPort;
    rec.NameFlag = 1;
    rec.Bit = 0;
    rec.Spare = 0;
    rec.MemFlag = MemDefault(rec.MemFlag);
}

void TPrjData::ClockValSetReset()
{
    PLCValSetReset(ClockValSet);
}

void TPrjData::HdrDevRefReset()
{
    for (TPlcValSetRec& r : HdrDevRef)
        PLCValSetReset(r);
}

void TPrjData::ParaDataReset()
{
    ParaData.Addr = -1;
    ParaData.Port = DefPlcPort;
    ParaData.Station = DefPlcStation;
    ParaData.NameFlag = 1;
    ParaData.Bit = 0;
    ParaData.Spare = 0;
    ParaData.MemFlag = MemDefault(ParaData.MemFlag);
}

void TPrjData::BlkRWReset(TBlkRWRec& rec) const
{
    rec.Addr = -1;
    rec.NameFlag = 1;
    rec.MemFlag = MemDefault(rec.MemFlag);
    rec.Port = DefPlcPort;
    rec.Station = DefPlcStation;
    rec.Bit = 0;
    rec.Spare = 0;
    rec.PanelAddr = -1;
    rec.LenCode = 0;
}

void TPrjData::BlkRWAllReset()
{
    BlkRWReset(BlkRead);
    BlkRWReset(BlkWrite);
}

void TPrjData::RcpCreate()
{
    // A fresh record has no earlier memory flag to keep, hence the 0 passed below. RcpData is not
    // touched here.
    auto r = std::make_unique<TRcpRec>();
    r->Addr = -1;
    r->Port = DefPlcPort;
    r->NameFlag = 1;
    r->MemFlag = MemDefault(0);
    r->Station = DefPlcStation;
    RcpRec = std::move(r);
}

void TPrjData::RcpFree()
{
    RcpData.clear();
    // Clearing alone keeps the capacity; this asks for the memory of up to 4000 values to be given
    // back.
    RcpData.shrink_to_fit();
    RcpRec.reset();
}

void TPrjData::RcpReset()
{
    RcpFree();
    RcpData.assign(RcpValues, 0);
    RcpCreate();
}

void TPrjData::InitPowerOnMacro()
{
    TPowerOnRec& r = PowerOnMacro;
    r.Port = DefPlcPort;
    r.Station = DefPlcStation;
    r.NameFlag = 1;
    r.Addr = -1;
    r.ValType = r.ValKind = r.ValLen = r.OnOff = 0;
    r.MemFlag = MemDefault(r.MemFlag);
}

QByteArray TPrjData::DefaultUserPassword()
{
    // Read at every project reset: parsed again only when the file changed.
    const std::shared_ptr<const IniFile> ini = IniCache::Read(AppFolders::UserOrDataFile(QStringLiteral("KivEdt110.ini")));
    const QByteArray pwd = ini->ReadString(QStringLiteral("UserLevel"), QStringLiteral("DefaultPassword"),
                                          QString()).toLatin1();
    // A setting such as "12345" or "12a456" fails the check and gives way to the built-in
    // password.
    return SixDigits(pwd) ? pwd : QByteArray(BuiltInUserPassword);
}

void TPrjData::PasswordReset()
{
    const QByteArray pwd = DefaultUserPassword();
    for (TUserPwdRec& u : UserPwd) {
        std::copy_n(pwd.constData(), u.Password.size(), u.Password.begin());
        u.Level = 0;
    }
}

void TPrjData::MarcoDataReset(TMarcoData& line)
{
    line.OpCode = line.Kind1 = line.Kind2 = line.Kind3 = 0;
    line.CondOp1 = line.CondOp2 = 0;
    line.EndCr = line.EndLf = 0;
    line.Raw1 = line.Raw2 = 0;
    line.LenText = line.Port1 = line.Station1 = line.Port2 = line.Station2 = QStringLiteral("0");
    line.Value1 = line.Value2 = line.Value3 = -1;
}

void TPrjData::MarcoLinesReset()
{
    SysMacroLineCount = PgMacroLineCount = SysMacroUsedLines = PgMacroUsedLines = 0;
    for (TMarcoData& line : SysMacro)
        MarcoDataReset(line);
}

void TPrjData::MarcoReset()
{
    // The macro text lives with the main window's macro text store, which empties it.
    MarcoLinesReset();
}

void TPrjData::ResetAll()
{
    ResetRecords();
    MarcoReset();
}

void TPrjData::ResetRecords()
{
    FunKeyTableReset();
    BlkRWAllReset();
    InitSysResp();
    ClockValSetReset();
    BlkRWAllReset();
    ParaDataReset();
    HdrDevRefReset();
    PasswordReset();
    PgJmpClear();
    MarcoLinesReset();
    // This replaces the recipe record only; recipe values already loaded stay until RcpFree or
    // RcpReset.
    RcpCreate();
    InitPowerOnMacro();
}

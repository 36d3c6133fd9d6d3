#include "pages/TPageRecFix.h"

#include "devices/TDeviceInfo.h"
#include "pages/TPageEnv.h"
#include "project/TFunKeyRec.h"
#include "project/TPgJumpRec.h"
#include "project/TSysRespRec.h"

namespace {
// kind: 0 bit, 1 value, 2 least significant bit (the condition kind shifted down). A
// reference without an address stays without one: giving it a device would switch on a
// setting the page never had. A controller address keeps its number though the driver has
// no name for it (it shows raw); a panel address the panel does not have is repaired.
void Repair(qint32& addr, int kind, quint8 mem, quint8 name, quint8 bit, const TPageEnv& env)
{
    if (!env.Dev || addr == -1 || mem == 0)
        return;
    if (env.Dev->AddrToDevTxt(addr, kind, mem != 0, name != 0, bit, 0).isEmpty())
        addr = kind == 0 ? env.Dev->DefBitAddr : env.Dev->DefWordAddr;
}

int KindOf(quint8 condKind)
{
    return condKind == 0x10 ? 1 : condKind == 0x20 ? 2 : 0;
}

bool OldPorts(const TPageEnv& env)
{
    return env.PrjVersion < 105;
}
}

void TPageRecFix::FixPgJmpRec(TPgJumpRec& r, const TPageEnv& env, bool pasting)
{
    if (OldPorts(env))
        r.Port = env.DefPlcPort;
    if (pasting)
        Repair(r.Addr, KindOf(r.Kind), r.MemFlag, r.NameFlag, r.Bit, env);
}

void TPageRecFix::FixFunKeyRec(TFunKeyRec& k, const TPageEnv& env, bool pasting)
{
    if (OldPorts(env))
        k.WrPort = k.RdPort = k.NtPort = env.DefPlcPort;
    if (!pasting)
        return;
    const int kind = KindOf(k.MultiKind);
    Repair(k.WrAddr, kind, k.WrMemFlag, k.WrNameFlag, k.WrBit, env);
    if (k.RdUsed)
        Repair(k.RdAddr, kind, k.RdMemFlag, k.RdNameFlag, k.RdBit, env);
    if (k.NtUsed)
        Repair(k.NtAddr, 0, k.NtMemFlag, k.NtNameFlag, k.NtBit, env);
}

void TPageRecFix::FixAlarmRec(TSysRespRec& r, const TPageEnv& env, bool pasting)
{
    if (OldPorts(env))
        r.Port = env.DefPlcPort;
    if (pasting)
        Repair(r.Addr, KindOf(r.CmpByte & 0xF0), r.MemFlag, r.NameFlag, r.Bit, env);
}

#pragma once
// A project with every project-level record set to chosen values, the block the writer
// must make of it (laid out field by field), and a record-by-record comparison.
#include "project/TPrjData.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace PrjFixture {

inline void SetDev(TFunKeyRec& k, char which, qint32 addr, quint8 name, quint8 mem, quint8 station,
                   quint8 port, quint8 spare, quint8 bit)
{
    auto set = [&](qint32& a, quint8& n, quint8& m, quint8& st, quint8& p, quint8& sp, quint8& b) {
        a = addr; n = name; m = mem; st = station; p = port; sp = spare; b = bit;
    };
    if (which == 'W')
        set(k.WrAddr, k.WrNameFlag, k.WrMemFlag, k.WrStation, k.WrPort, k.WrSpare, k.WrBit);
    else if (which == 'R')
        set(k.RdAddr, k.RdNameFlag, k.RdMemFlag, k.RdStation, k.RdPort, k.RdSpare, k.RdBit);
    else
        set(k.NtAddr, k.NtNameFlag, k.NtMemFlag, k.NtStation, k.NtPort, k.NtSpare, k.NtBit);
}

// A key as the reader gives it back: the fields a stored key does not carry take the
// values reading sets.
inline TFunKeyRec& Key(TPrjData& prj, int i, quint8 type)
{
    TFunKeyRec& k = prj.SysFunKey[i];
    k.BtnType = type;
    k.MultiKind = type <= 5 ? 0 : 0x10;
    prj.SysFunKeyUsed[i] = 1;
    return k;
}

// Panel model 7 (23 keys, recipe keys store their direction), port 0, station 1.
inline void Fill(TPrjData& prj)
{
    prj.PanelModel = 7;
    prj.FunKeyTableReset();
    for (int i = 0; i < prj.FunKeyCount(); ++i)
        prj.SysFunKey[i].KeyIndex = quint8(i);

    TPowerOnRec& p = prj.PowerOnMacro;
    p.Addr = 0x1234; p.NameFlag = 1; p.MemFlag = 0; p.Station = 3; p.Port = 1; p.Spare = 0; p.Bit = 5;
    p.ValType = 1; p.ValKind = 16; p.ValLen = 1; p.Interval = 2; p.Value = 0x01020304;

    TFunKeyRec& k0 = Key(prj, 0, 7);
    SetDev(k0, 'W', 0x100, 1, 0, 1, 0, 0, 0);
    SetDev(k0, 'R', 0x200, 1, 1, 2, 1, 0, 3);
    k0.RdUsed = 1;
    k0.NtOrder = 1; k0.NtState = 1;
    k0.UserLevel = 2;
    k0.ValType = 1; k0.ValLen = 1; k0.IntNum = 5; k0.DecNum = 2; k0.ValA = -100; k0.ValB = 30000;

    TFunKeyRec& k2 = Key(prj, 2, 6);
    SetDev(k2, 'W', 0x10, 1, 0, 1, 0, 0, 4);
    k2.MultiKind = 32; k2.MultiDir = 1; k2.StateNum = 3;

    TFunKeyRec& k3 = Key(prj, 3, 11);
    k3.ValA = 12;
    TFunKeyRec& k5 = Key(prj, 5, 13);
    k5.ValA = 1; k5.ValB = 8;
    TFunKeyRec& k6 = Key(prj, 6, 14);
    k6.ValA = 1;
    TFunKeyRec& k8 = Key(prj, 8, 9);
    SetDev(k8, 'W', 0x30001, 1, 1, 1, 0, 0, 0);
    k8.ValA = 5; k8.ValB = 100;
    TFunKeyRec& k22 = Key(prj, 22, 8);
    SetDev(k22, 'W', 0x40, 1, 0, 1, 0, 0, 0);
    SetDev(k22, 'N', 0x41, 1, 0, 1, 0, 0, 0);
    k22.NtUsed = 1;
    k22.ValType = 2; k22.ValLen = 1; k22.ValA = 0x7FFF0000;

    TSysRespRec& lamp = prj.SysResp[1];
    lamp.Addr = 0x30005; lamp.NameFlag = 1; lamp.MemFlag = 1;
    lamp.ValType = 0; lamp.CmpByte = 0x11; lamp.OpByte = 3; lamp.CmpVal = 500;

    TPgJumpRec* j1 = prj.PgJmpAdd();
    j1->Addr = 0x50; j1->Bit = 2; j1->OnOff = 1; j1->TargetPg = 3;
    TPgJumpRec* j2 = prj.PgJmpAdd();
    j2->Addr = 0x60; j2->Station = 2; j2->Port = 1; j2->ValType = 1; j2->Kind = 32; j2->ValLen = 1;
    j2->CmpOp = 5; j2->CmpVal = -2; j2->TargetPg = 7;

    TPlcValSetRec& c = prj.ClockValSet;
    c.Addr = 0x700; c.NameFlag = 0; c.MemFlag = 0; c.Station = 9; c.Port = 2; c.Spare = 0x5A;

    prj.ParaData.Addr = 0x30010; prj.ParaData.MemFlag = 1; prj.ParaData.Value = 2;

    TMarcoData& mov = prj.SysMacro[0];
    mov.LenText = QStringLiteral("0x10"); mov.OpCode = 0x90;
    mov.Kind1 = 0xD0; mov.Value1 = 5; mov.Kind2 = 0xE0; mov.Value2 = 0x30003;
    TMarcoData& els = prj.SysMacro[1];
    els.LenText = QStringLiteral("4"); els.OpCode = 0x81;
    prj.SysMacroUsedLines = 3;       // line 2 is a reset line, stored all the same

    prj.RcpRec->Addr = 0x1000;
    prj.BlkRead.Addr = 0x2000; prj.BlkRead.PanelAddr = 0x30100; prj.BlkRead.LenCode = 9;
}

// The block of Fill, record by record in the block's order.
inline QByteArray Block()
{
    return QByteArray::fromHex(
        // 1009 power-on: device, value type, kind+length, interval, 32-bit value
        "03F1 0014 00001234 01 03 01 00 05 01 11 02 01020304"
        // 1001 key 0, value input: write, read, notify, notify state/order, states, index,
        // level, 3 zeros, type, value type, length, digits, minimum, maximum
        "03E9 0033 00000100 01 01 00 00 00 00000200 11 02 01 00 03 FFFFFFFF 01 01 00 00 00"
        "   11 01 00 02 000000 07 01 01 05 02 FFFFFF9C 00007530"
        // key 2, multi-state: LSB kind + previous
        "03E9 0028 00000010 01 01 00 00 04 FFFFFFFF 01 01 00 00 00 FFFFFFFF 01 01 00 00 00"
        "   00 03 02 00 000000 06 21"
        // key 3, change page: 16-bit page
        "03E9 0029 FFFFFFFF 01 01 00 00 00 FFFFFFFF 01 01 00 00 00 FFFFFFFF 01 01 00 00 00"
        "   00 01 03 00 000000 0B 000C"
        // key 5, scroll: direction, lines
        "03E9 0029 FFFFFFFF 01 01 00 00 00 FFFFFFFF 01 01 00 00 00 FFFFFFFF 01 01 00 00 00"
        "   00 01 05 00 000000 0D 01 08"
        // key 6, recipe read on model 7
        "03E9 0028 FFFFFFFF 01 01 00 00 00 FFFFFFFF 01 01 00 00 00 FFFFFFFF 01 01 00 00 00"
        "   00 01 06 00 000000 0E 01"
        // key 8, increment: value type, length, 16-bit step, bound
        "03E9 002F 00030001 11 01 00 00 00 FFFFFFFF 01 01 00 00 00 FFFFFFFF 01 01 00 00 00"
        "   00 01 08 00 000000 09 00 00 0005 00000064"
        // key 22, set constant
        "03E9 002D 00000040 01 01 00 00 00 FFFFFFFF 01 01 00 00 00 00000041 01 01 00 00 00"
        "   00 01 16 00 000000 08 02 01 7FFF0000"
        // 1002 lamp: device, value type, entry, comparison byte, operator, value
        "03EA 0015 00030005 11 01 00 00 00 00 01 11 03 000001F4"
        // 1000 bit condition, then an LSB value condition
        "03E8 0012 00000050 01 01 00 00 02 00 00 0003 01"
        "03E8 0016 00000060 01 02 01 00 00 01 21 0007 05 FFFFFFFE"
        // 1004 clock device, spare carried through
        "03EC 000D 00000700 00 09 02 5A 00"
        // 1012 parameter register
        "03F4 0011 00030010 11 01 00 00 00 00000002"
        // 1010 MOV 5 to @V3, ELSE, a reset line
        "03F2 0014 10 90 D0 00000005 E0 00030003 00 00 0D 0A"
        "03F2 0008 04 81 0D 0A"
        "03F2 0008 00 00 0D 0A"
        // 1015 recipe pointer register
        "03F7 000D 00001000 01 01 00 00 00"
        // 1013 block read: device, panel address, length code
        "03F5 0012 00002000 01 01 00 00 00 00030100 09");
}

// Every record of the project block, field by field.
inline void ExpectSameRecords(const TPrjData& a, const TPrjData& b)
{
    for (int i = 0; i < TPrjData::MaxFunKeys; ++i) {
        EXPECT_EQ(a.SysFunKey[i], b.SysFunKey[i]) << "key " << i;
        EXPECT_EQ(a.SysFunKeyUsed[i], b.SysFunKeyUsed[i]) << "key " << i;
    }
    ASSERT_EQ(a.SysPgJump.size(), b.SysPgJump.size());
    for (size_t i = 0; i < a.SysPgJump.size(); ++i)
        EXPECT_EQ(*a.SysPgJump[i], *b.SysPgJump[i]) << "page change " << i;
    EXPECT_EQ(a.SysResp, b.SysResp);
    EXPECT_EQ(a.ClockValSet, b.ClockValSet);
    EXPECT_EQ(a.ParaData, b.ParaData);
    EXPECT_EQ(a.BlkRead, b.BlkRead);
    EXPECT_EQ(a.BlkWrite, b.BlkWrite);
    ASSERT_EQ(bool(a.RcpRec), bool(b.RcpRec));
    if (a.RcpRec) {
        EXPECT_EQ(*a.RcpRec, *b.RcpRec);
    }
    EXPECT_EQ(a.PowerOnMacro, b.PowerOnMacro);
    EXPECT_EQ(a.SysMacroUsedLines, b.SysMacroUsedLines);
    for (int i = 0; i < TPrjData::MacroLines; ++i)
        EXPECT_EQ(a.SysMacro[i], b.SysMacro[i]) << "macro line " << i;
}

}

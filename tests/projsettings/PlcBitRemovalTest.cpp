// The bit settings that a target without bit devices takes away: found, and removed with
// OK only.
#include "PlcMapFixture.h"

#include <gtest/gtest.h>

namespace {
// Cuts out the record starting at `at`. Bytes 2 and 3 hold its length, high byte first and header
// included: 00 1E gives 30. The quint8 casts keep a byte of 0x80 or more from turning negative.
QByteArray Rec(const QByteArray& block, int at) { return block.mid(at, quint8(block[at + 2]) << 8 | quint8(block[at + 3])); }
}

TEST(PlcBitRemoval, WhatUsesABitDevice)
{
    struct TCase {
        const char* What;
        QByteArray Block;
        // The expected answer for a page holding this one record.
        bool Uses;
    };
    // Records of one code differ by their kind byte: a picture with 0x10 at 24 reads a value, with
    // 0x00 a bit. Address -1 means no device, so a value button counts only once its notify
    // reference at 32 is set.
    const TCase cases[] = {
        {"bit lamp", TRecBuild(3, 30).Ref(14, 5), true},
        {"value picture", TRecBuild(6, 30).Ref(14, 16384).Byte(24, 0x10), false},
        {"bit picture", TRecBuild(6, 30).Ref(14, 5).Byte(24, 0x00), true},
        {"value button", TRecBuild(13, 80).Ref(14, 16384).Ref(23, -1).Ref(32, -1).Byte(62, 7), false},
        {"value button, notify bit", TRecBuild(13, 80).Ref(14, 16384).Ref(23, -1).Ref(32, 5).Byte(62, 7), true},
        {"bit button", TRecBuild(13, 80).Ref(14, 5).Ref(23, -1).Ref(32, -1).Byte(62, 2), true},
        {"input", TRecBuild(20, 60).Ref(14, 16384).Ref(23, -1).Ref(32, -1), false},
        {"input, notify bit", TRecBuild(20, 60).Ref(14, 16384).Ref(23, -1).Ref(32, 5), true},
        {"bit condition", TRecBuild(1000, 22).Ref(4, 5).Byte(14, 0x00), true},
        {"value alarm", TRecBuild(1002, 20).Ref(4, 16384).Byte(15, 0x10), false},
        {"bit alarm", TRecBuild(1002, 20).Ref(4, 5).Byte(15, 0x00), true},
        {"bit key", TRecBuild(1001, 48).Ref(4, 5).Ref(13, -1).Ref(22, -1).Byte(38, 0), true},
        {"page-number device", TRecBuild(1006, 13).Ref(4, 16384), false},
    };
    for (const TCase& c : cases) {
        // A new fake for each case, since a bit record left from an earlier one would make every
        // later answer true.
        TPlcMapFake f;
        f.AddPage(c.Block);
        EXPECT_EQ(f.Open(3)->UsesBitDevices(), c.Uses) << c.What;
    }
}

TEST(PlcBitRemoval, ProjectRecordsAndBlocksOnOk)
{
    TPlcMapFake f;
    TPgJumpRec* bitJump = f.Prj.PgJmpAdd();
    bitJump->Addr = 5;
    bitJump->NameFlag = 1;
    TPgJumpRec* valJump = f.Prj.PgJmpAdd();
    valJump->Addr = 16384;
    valJump->NameFlag = 1;
    valJump->Kind = 0x10;
    // A key with a bit write device but no used mark is found, and kept.
    f.Prj.SysFunKey[0].BtnType = 1;
    f.Prj.SysFunKey[0].WrAddr = 6;
    f.Prj.SysFunKey[0].WrNameFlag = 1;
    // Key 1 is the same key with the used mark set, so the mark alone decides the different
    // outcomes.
    f.Prj.SysFunKey[1] = f.Prj.SysFunKey[0];
    f.Prj.SysFunKeyUsed[1] = 1;
    f.Prj.SysResp[0].Addr = 7;
    f.Prj.SysResp[0].NameFlag = 1;
    f.Prj.PowerOnMacro.Addr = 8;
    const QByteArray keep = TRecBuild(1002, 20).Ref(4, 16384).Byte(15, 0x10);
    const QByteArray input = TRecBuild(20, 60).Ref(14, 16385).Ref(23, -1).Ref(32, 9);
    // Lamp 30, value alarm 20, bit alarm 20 and input 60 make 130 bytes; the lamp and the bit
    // alarm go, which leaves 80.
    const QByteArray block = TRecBuild(3, 30).Ref(14, 5) + keep + TRecBuild(1002, 20).Ref(4, 5).Byte(15, 0x00) + input;
    f.AddPage(block);

    auto d = f.Open(3);
    ASSERT_TRUE(TPlcMapFake::Choose(*d, f.Dev, 6));
    EXPECT_EQ(f.Boxes.size(), 1);
    // Nothing goes before OK.
    EXPECT_EQ(f.Prj.SysPgJump.size(), 2u);
    EXPECT_EQ(f.Pages[0]->PgData, block);
    ASSERT_TRUE(d->BtnOKClick());

    ASSERT_EQ(f.Prj.SysPgJump.size(), 1u);
    EXPECT_EQ(f.Prj.SysPgJump[0]->Kind, 0x10);
    EXPECT_NE(f.Prj.SysFunKey[0].WrAddr, -1);  // not used: kept (and converted)
    EXPECT_EQ(f.Prj.SysFunKey[1].WrAddr, -1);
    EXPECT_EQ(f.Prj.SysFunKeyUsed[1], 0);
    EXPECT_EQ(f.Prj.SysResp[0].Addr, -1);
    EXPECT_EQ(f.Prj.PowerOnMacro.Addr, -1);
    // The value alarm stays; the numeric input keeps its word device and loses its notify bit.
    const QByteArray& out = f.Pages[0]->PgData;
    // The size must hold before the offsets below mean anything: the input now starts at 20, right
    // after the kept alarm.
    ASSERT_EQ(out.size(), keep.size() + input.size());
    // Only code and length are compared, because the alarm's address is converted for driver 6.
    EXPECT_EQ(Rec(out, 0).mid(0, 4), keep.mid(0, 4));
    const QByteArray in = Rec(out, int(keep.size()));
    EXPECT_EQ(PlcBlockRecs::ReadRef(in.constData() + 14).Addr, 81920 + 1);  // D1 is R1 on driver 6's default map
    EXPECT_EQ(PlcBlockRecs::ReadRef(in.constData() + 32).Addr, -1);
    EXPECT_EQ(f.Modified, 1);
}

TEST(PlcBitRemoval, OtherTargetsAskNothing)
{
    TPlcMapFake f;
    f.AddPage(TRecBuild(3, 30).Ref(14, 5));
    auto d = f.Open(3);
    for (int code : {41, 42, 20}) {
        ASSERT_TRUE(TPlcMapFake::Choose(*d, f.Dev, code)) << code;
        // Choose can succeed on a target the dialog then refuses, so the accepted type is checked
        // separately.
        EXPECT_EQ(d->DstPlcType, code);
    }
    EXPECT_TRUE(f.Boxes.isEmpty());
    EXPECT_FALSE(d->RemoveBits);
}

TEST(PlcBitRemoval, ADamagedTailIsKept)
{
    TPlcMapFake f;
    // Reads as code 2 with length 2, shorter than its own four-byte header, so no walk can step
    // over it.
    const QByteArray tail = QByteArray::fromHex("00020002ffff");
    auto d = f.Open(3);
    // Called without choosing a target: the lamp in front is removed and the unreadable rest comes
    // back byte for byte.
    const QByteArray out = d->RemoveBitRecs(TRecBuild(3, 30).Ref(14, 5) + tail);
    EXPECT_EQ(out, tail);
}

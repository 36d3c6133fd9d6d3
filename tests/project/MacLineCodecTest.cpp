/*
 * Checks the macro line codec by bytes: one table of lines with their expected hex bodies feeds
 * both a round trip and a cut-off test, and a last test covers reading numbers from line texts. A
 * written record is four leading bytes followed by the body, whose first byte counts the whole
 * body, itself and the 0D 0A line end included.
 */
#include "devices/TByteReader.h"
#include "devices/TByteWriter.h"
#include "project/TMacLineCodec.h"
#include "project/TMarcoData.h"
#include "project/TPrjData.h"

#include <gtest/gtest.h>

namespace {
// An operand left at kind 0 and value -1 adds nothing to the body, as in nop. Condition lines also
// use kind 0 with a value of 1, which comes out as a lone result byte.
TMarcoData Line(quint8 op, quint8 k1, qint32 v1, quint8 k2 = 0, qint32 v2 = -1, quint8 k3 = 0, qint32 v3 = -1)
{
    TMarcoData m;
    TPrjData::MarcoDataReset(m);
    m.OpCode = op;
    m.Kind1 = k1;
    m.Value1 = v1;
    m.Kind2 = k2;
    m.Value2 = v2;
    m.Kind3 = k3;
    m.Value3 = v3;
    return m;
}

struct TLineCase {
    const char* Name;
    TMarcoData Line;
    const char* Body;     // hex of the body, length byte to line end
};

std::vector<TLineCase> Cases()
{
    TMarcoData setb = Line(0x8E, 0xC2, 0x100);
    setb.Port1 = QStringLiteral("1"); setb.Station1 = QStringLiteral("2"); setb.BitCode = 3; setb.Raw1 = 1;
    TMarcoData clrbPanel = Line(0x8F, 0xC1, 7);
    TMarcoData movPlc = Line(0x90, 0xF0, 0x10, 0xF7, 0x20);
    movPlc.Port1 = QStringLiteral("1"); movPlc.Station1 = QStringLiteral("2");
    // 300 is 0x12C, so 2C is written and the original text cannot come back from the bytes.
    movPlc.Port2 = QStringLiteral("300"); movPlc.Station2 = QStringLiteral("4");   // cut to 8 bits
    movPlc.Raw2 = 1;
    TMarcoData bmov = Line(0x91, 0xF0, 0x10, 0xF1, 0x20, 0xD0, 16);
    bmov.Port1 = bmov.Station1 = bmov.Port2 = bmov.Station2 = QStringLiteral("0");
    TMarcoData cmp = Line(0xA0, 0xE0, 0x30001, 0xD0, 5);
    cmp.CondOp1 = 0xA8;
    // Value2 is the expected bit state here: with kind 0 it is written as the single byte 01, not
    // as a kind and four bytes.
    TMarcoData bitIf = Line(0xA1, 0xC1, 3, 0, 1);
    bitIf.CondOp1 = 0xA8;
    TMarcoData mask = Line(0xA0, 0xE0, 0x30001, 0xD0, 15, 0, 1);
    mask.CondOp1 = 0xAF;
    mask.CondOp2 = 0xA8;
    return {
        {"nop", Line(0x80, 0, -1), "04 80 0D0A"},
        {"setb plc bit", setb, "0D 8E C2 00000100 01 02 03 01 0D0A"},
        {"clrb panel bit", clrbPanel, "0A 8F C1 00000007 00 0D0A"},
        {"mov plc to plc", movPlc, "14 90 F0 00000010 01 02 F7 00000020 2C 04 00 01 0D0A"},
        {"not", Line(0x9C, 0xE0, 0x30000, 0xE0, 0x30001), "0E 9C E0 00030000 E0 00030001 0D0A"},
        {"bmov", bmov, "19 91 F0 00000010 00 00 F1 00000020 00 00 D0 00000010 00 00 0D0A"},
        {"add", Line(0x92, 0xE0, 0x30000, 0xD0, 2, 0xE0, 0x30002),
         "13 92 E0 00030000 D0 00000002 E0 00030002 0D0A"},
        {"if a == b", cmp, "0F A0 A8 E0 00030001 D0 00000005 0D0A"},
        {"elseif bit on", bitIf, "0B A1 A8 C1 00000003 01 0D0A"},
        {"if mask", mask, "11 A0 AF A8 E0 00030001 D0 0000000F 01 0D0A"},
    };
}
}

TEST(MacLineCodec, BodiesFollowTheOpcodeAndKindsAndReadBackTheSame)
{
    // Taken by value because LenText is filled in for each case.
    for (TLineCase c : Cases()) {
        SCOPED_TRACE(c.Name);
        const QByteArray body = QByteArray::fromHex(c.Body);
        c.Line.LenText = QStringLiteral("0x%1").arg(body.size(), 2, 16, QLatin1Char('0'));
        TByteWriter w;
        const int len = TMacLineCodec::WriteRecord(w, c.Line);
        EXPECT_EQ(len, body.size() + 4);
        EXPECT_EQ(w.Data().mid(4).toHex(' '), body.toHex(' '));

        TMarcoData back;
        TPrjData::MarcoDataReset(back);
        TByteReader r(w.Data());
        EXPECT_EQ(TMacLineCodec::ReadRecord(r, back), len);
        // The length comes back as decimal text, so 0x0d given above returns as 13.
        EXPECT_EQ(back.LenText, QString::number(body.size()));
        TByteWriter again;
        TMacLineCodec::WriteRecord(again, back);
        // Bytes are compared rather than fields, since texts such as the length and an oversized
        // port change form on the way.
        EXPECT_EQ(again.Data(), w.Data());
    }
}

TEST(MacLineCodec, ACutOffLineIsRefusedAndLeavesTheLineAlone)
{
    for (const TLineCase& c : Cases()) {
        TByteWriter w;
        TMacLineCodec::WriteRecord(w, c.Line);
        // Without the line end the walk still ends on the last field; one byte less is too
        // short. A mask test's result byte is optional, as its absence cannot be told.
        const qsizetype fields = w.Data().size() - 2 - (c.Line.CondOp2 != 0 ? 1 : 0);
        // n counts the four leading bytes too: nop is 8 bytes long, so 4 and 5 are tried.
        for (qsizetype n = 4; n < fields; ++n) {
            TMarcoData back;
            TPrjData::MarcoDataReset(back);
            // A non-default mark, so that a failed read which reset or partly filled the line
            // would show.
            back.Bit1 = 9;
            const TMarcoData before = back;
            TByteReader r(w.Data().constData(), n);
            EXPECT_EQ(TMacLineCodec::ReadRecord(r, back), -1) << c.Name << " " << n;
            EXPECT_EQ(back, before) << c.Name;
        }
    }
}

TEST(MacLineCodec, NumbersInLineTexts)
{
    EXPECT_EQ(TMacLineCodec::NumText(QStringLiteral("0x1A")), 26);
    EXPECT_EQ(TMacLineCodec::NumText(QStringLiteral("0X0d")), 13);
    EXPECT_EQ(TMacLineCodec::NumText(QStringLiteral("20")), 20);
    // A leading zero does not mean octal, which would give 8.
    EXPECT_EQ(TMacLineCodec::NumText(QStringLiteral("010")), 10);
    // Empty and non-numeric texts both count as 0, so callers cannot tell them from a real zero.
    EXPECT_EQ(TMacLineCodec::NumText(QStringLiteral("")), 0);
    EXPECT_EQ(TMacLineCodec::NumText(QStringLiteral("x")), 0);
}

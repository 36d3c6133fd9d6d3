/*
 * Checks the bytes TSysBlockWriter produces from a TPrjData, both for a whole project through
 * SysToImage and for single key records through WriteFunKey. Records that are not set up add no
 * bytes, so most tests fill in one record of an otherwise default project and compare the block's
 * size or its hex text.
 */
#include "devices/TByteWriter.h"
#include "project/TPrjData.h"
#include "project/TSysBlockWriter.h"
#include "support/project/PrjFixture.h"

#include <gtest/gtest.h>

TEST(SysBlockWriter, AProjectWithNothingSetWritesAnEmptyBlock)
{
    TPrjData prj;
    EXPECT_TRUE(TSysBlockWriter::SysToImage(prj).isEmpty());
}

TEST(SysBlockWriter, EveryRecordIsLaidOutInTheBlockOrder)
{
    TPrjData prj;
    PrjFixture::Fill(prj);
    const QByteArray block = TSysBlockWriter::SysToImage(prj);
    // Compared as spaced hex so that a failure prints readable bytes.
    EXPECT_EQ(block.toHex(' '), PrjFixture::Block().toHex(' '));
}

struct TKeyCase {
    quint8 Type;
    int Model;
    int Len;
};

// GoogleTest calls this to show the parameter in its output. The cast to int makes the type print
// as a number, since a quint8 would print as a character.
void PrintTo(const TKeyCase& c, std::ostream* os)
{
    *os << "type " << int(c.Type) << " model " << c.Model;
}

class FunKeyRecord : public ::testing::TestWithParam<TKeyCase> {};

TEST_P(FunKeyRecord, LengthFollowsTheButtonType)
{
    const TKeyCase c = GetParam();
    TFunKeyRec k{};
    k.BtnType = c.Type;
    TByteWriter w;
    EXPECT_EQ(TSysBlockWriter::WriteFunKey(w, k, 4, c.Model), c.Len);
    // Stops here on a wrong size, because the lines below index into the record.
    ASSERT_EQ(w.Data().size(), c.Len);
    // The record carries its own length, the same number WriteFunKey returns.
    EXPECT_EQ(quint8(w.Data()[3]), c.Len);
    EXPECT_EQ(w.Data().mid(35, 3), QByteArray(3, '\0'));
    EXPECT_EQ(quint8(w.Data()[33]), 4);
}

INSTANTIATE_TEST_SUITE_P(Types, FunKeyRecord, ::testing::Values(
    TKeyCase{0, 0, 39}, TKeyCase{5, 0, 39},
    TKeyCase{6, 0, 40},
    TKeyCase{7, 0, 51},
    TKeyCase{8, 0, 45},
    TKeyCase{9, 0, 47}, TKeyCase{10, 0, 47},
    TKeyCase{11, 0, 41},
    TKeyCase{12, 0, 39},
    TKeyCase{13, 0, 41},
    TKeyCase{14, 4, 39},      // the recipe direction only on models 7 and above
    TKeyCase{14, 7, 40},
    TKeyCase{14, 16 + 7, 40},
    TKeyCase{15, 7, 39}));    // unknown types store nothing more

TEST(SysBlockWriter, OnlyTheLampResponseGivesOneRecordWithIndexOne)
{
    TPrjData prj;
    prj.SysResp[1].Addr = 0x10;
    const QByteArray block = TSysBlockWriter::SysToImage(prj);
    // The address set above is what makes the response count as used; the other responses keep -1
    // and write nothing.
    ASSERT_EQ(block.size(), 21);
    EXPECT_EQ(quint8(block[14]), 1);
}

TEST(SysBlockWriter, PowerOnBitSettingIsSeventeenBytes)
{
    TPrjData prj;
    prj.PowerOnMacro.Addr = 0x20;
    prj.PowerOnMacro.ValLen = 1;            // a bit stores no length
    prj.PowerOnMacro.OnOff = 1;
    prj.PowerOnMacro.Interval = 3;
    // Bytes 3 and 4 are the length, 0x0011 = 17, followed by the address 0x20 with its high byte
    // first. The block ends with the interval 3 and the on/off value 1.
    EXPECT_EQ(TSysBlockWriter::SysToImage(prj).toHex(' '),
              QByteArray::fromHex("03F1 0011 00000020 01 01 00 00 00 00 00 03 01").toHex(' '));
}

TEST(SysBlockWriter, StoresTheMacroLinesTheEditorCounted)
{
    TPrjData prj;
    prj.SysMacro[0].OpCode = 0x83;
    prj.SysMacro[0].LenText = QStringLiteral("0x04");
    // A line with an operation code is still not stored while the used-line count is 0.
    EXPECT_TRUE(TSysBlockWriter::SysToImage(prj).isEmpty());
    prj.SysMacroUsedLines = 2;
    // Two counted lines give two records of 8 bytes, the second one blank. The text 0x04 is stored
    // as the byte 04.
    EXPECT_EQ(TSysBlockWriter::SysToImage(prj).toHex(' '),
              QByteArray::fromHex("03F2 0008 04 83 0D 0A 03F2 0008 00 00 0D 0A").toHex(' '));
    prj.SysMacroUsedLines = 99;             // never more than the macro holds
    // The count of 99 is cut to 50 lines, so 50 * 8 = 400 bytes.
    EXPECT_EQ(TSysBlockWriter::SysToImage(prj).size(), 50 * 8);
}

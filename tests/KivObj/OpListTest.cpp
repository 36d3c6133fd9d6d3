/*
 * Checks how TOpList writes its operand entries as bytes and reads them back. TOwner supplies the
 * device that a reset puts into the entries. Writing is compared with fixed byte strings, both in
 * memory and in a scratch file. Reading is tried with good, shortened and broken records, where it
 * must stop at the first bad entry and keep those before it.
 */
#include "KivObj/TOpList.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include "support/KivObj/ObjTestData.h"

namespace {
using ObjTestData::Bytes;

// A list owner whose device sits at port 3, station 9.
class TOwner : public TOpList {
public:
    // FCodes is set before the body runs, so the reset can use it. During construction the virtual
    // call reaches TOwner's own version.
    explicit TOwner(bool codesToNone = false) : FCodes(codesToNone) { OPStructInit(); }
    void OPStructInit() override { ResetOpList(3, 9, FCodes); }

private:
    bool FCodes;
};

OPStruct Operand(quint8 kind, quint8 form, quint32 value, quint8 flag = 1, quint8 port = 0, quint32 station = 0)
{
    OPStruct e;
    e.OpFlag = flag;
    e.OpKind = kind;
    e.OpForm = form;
    e.OpPort = port;
    e.OpStation = station;
    e.OpValue = value;
    return e;
}

// An entry is 0x23, the code, 0x25 for flag 1, then kind and form in one byte, the value with its
// high byte first, and 0x0D 0x0A. Kind 2 is a constant and takes 10 bytes; the device entry below
// adds port and station before its value, which makes 12.
const QByteArray AddTen = Bytes({0x23, 0x01, 0x25, 0x20, 0x00, 0x00, 0x00, 0x0A, 0x0D, 0x0A});
const QByteArray MulDevice = Bytes({0x23, 0x05, 0x25, 0x00, 0x01, 0x02, 0x00, 0x00, 0x10, 0x00, 0x0D, 0x0A});

} // namespace

TEST(OpList, ResetsToTheOwnersDevice)
{
    TOwner display, input(true);
    EXPECT_EQ(display.OpCount, 0);
    EXPECT_EQ(display.OpEntry[2].OpPort, 3);
    EXPECT_EQ(display.OpEntry[2].OpStation, 9u);
    EXPECT_EQ(display.OpEntry[2].OpValue, 0xFFFFFFFFu);
    EXPECT_EQ(display.OpCode[0], 0);
    EXPECT_EQ(input.OpCode[3], TOpList::OpNone);
}

TEST(OpList, WritesTheStoredForm)
{
    TOwner list;
    QByteArray buf;
    EXPECT_EQ(list.OPStructDataChx(buf, 0), 0);
    EXPECT_TRUE(buf.isEmpty());

    list.OpCode[0] = TOpList::OpAdd;
    list.OpEntry[0] = Operand(2, 0, 10);
    list.OpCode[1] = TOpList::OpMul;
    list.OpEntry[1] = Operand(0, 0, 0x1000, 1, 1, 0x102);  // only the station's low byte is kept
    list.OpCount = 1;
    EXPECT_EQ(list.OPStructDataChx(buf, 0), 10);
    EXPECT_EQ(buf, AddTen);

    list.OpCount = 2;
    buf = QByteArray(4, 'x');
    // The result counts the bytes written, 10 + 12 = 22, not the end position 26.
    EXPECT_EQ(list.OPStructDataChx(buf, 4), 22);
    EXPECT_EQ(buf, QByteArray(4, 'x') + AddTen + MulDevice);

    // The scratch-file writer gives the same bytes at its offset.
    QByteArray file;
    QBuffer dev(&file);
    ASSERT_TRUE(dev.open(QIODevice::ReadWrite));
    EXPECT_EQ(list.OPStructTempChx(dev, 31), 22);
    EXPECT_EQ(file.mid(31), AddTen + MulDevice);
}

TEST(OpList, CutsKindAndFormToFourBits)
{
    TOwner list;
    list.OpCode[0] = TOpList::OpShl;
    list.OpEntry[0] = Operand(0x12, 0x1F, 1);
    list.OpCount = 1;
    QByteArray buf;
    list.OPStructDataChx(buf, 0);
    EXPECT_EQ(quint8(buf[3]), 0x2F);
}

TEST(OpList, DecodesWhatItWrites)
{
    TOwner list;
    // The entries start at 31 and fill 22 bytes; the last byte, 0x07, lies outside the range
    // passed.
    const QByteArray rec = QByteArray(31, '\0') + AddTen + MulDevice + Bytes({0x07});
    list.DataToOPStruct(rec, 31, 22);
    ASSERT_EQ(list.OpCount, 2);
    EXPECT_EQ(list.OpCode[0], 1);
    EXPECT_EQ(list.OpEntry[0].OpKind, 2);
    EXPECT_EQ(list.OpEntry[0].OpValue, 10u);
    EXPECT_EQ(list.OpEntry[0].OpPort, 3);  // a constant keeps the reset port
    EXPECT_EQ(list.OpCode[1], 5);
    EXPECT_EQ(list.OpEntry[1].OpPort, 1);
    EXPECT_EQ(list.OpEntry[1].OpStation, 2u);
    EXPECT_EQ(list.OpEntry[1].OpValue, 0x1000u);
}

TEST(OpList, DropFormMarkClearsTheForm)
{
    TOwner list;
    // 0x21 in the third byte gives flag 0 and drops the form: 0x22 is read as kind 2, form 0 and
    // written back as 0x20.
    list.DataToOPStruct(Bytes({0x23, 0x0B, 0x21, 0x22, 0x00, 0x00, 0x00, 0xFF, 0x0D, 0x0A}), 0, 10);
    ASSERT_EQ(list.OpCount, 1);
    EXPECT_EQ(list.OpEntry[0].OpFlag, 0);
    EXPECT_EQ(list.OpEntry[0].OpForm, 0);
    EXPECT_EQ(list.OpEntry[0].OpKind, 2);
    QByteArray again;
    list.OPStructDataChx(again, 0);
    EXPECT_EQ(again, Bytes({0x23, 0x0B, 0x21, 0x20, 0x00, 0x00, 0x00, 0xFF, 0x0D, 0x0A}));
}

TEST(OpList, AcceptsAMissingLineEnd)
{
    TOwner list;
    // The first entry lacks its last two bytes, so the next 0x23 follows at once: 8 + 10 = 18.
    list.DataToOPStruct(AddTen.left(8) + AddTen, 0, 18);
    ASSERT_EQ(list.OpCount, 2);
    EXPECT_EQ(list.OpEntry[0].OpValue, 10u);
    EXPECT_EQ(list.OpEntry[1].OpValue, 10u);
}

TEST(OpList, StopsAtFourEntries)
{
    TOwner list;
    QByteArray five;
    for (int i = 0; i < 5; ++i)
        five += AddTen;
    list.DataToOPStruct(five, 0, int(five.size()));
    EXPECT_EQ(list.OpCount, 4);
}

struct TBadCase {
    const char* Why;
    QByteArray Data;
    // The length passed to the decoder, which may be negative or larger than Data.
    int Count;
    int Entries;
};

class OpListBad : public ::testing::TestWithParam<TBadCase> {};

TEST_P(OpListBad, EndsWithoutReadingPastTheRange)
{
    const TBadCase& c = GetParam();
    TOwner list;
    list.DataToOPStruct(c.Data, 0, c.Count);
    EXPECT_EQ(list.OpCount, c.Entries) << c.Why;
}

// A count of 15 leaves the second entry 5 of its 10 bytes, so one entry remains. After an unknown
// byte, even a good entry that follows is not read.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpListBad,
    ::testing::Values(
        TBadCase{"empty count", AddTen, 0, 0},
        TBadCase{"negative count", AddTen, -4, 0},
        TBadCase{"unknown byte first", Bytes({0x41}) + AddTen, 11, 0},
        TBadCase{"unknown byte after an entry", AddTen + Bytes({0x00}) + AddTen, 21, 1},
        TBadCase{"entry cut by the range", AddTen + AddTen, 15, 1},
        TBadCase{"device entry cut by the buffer", MulDevice.left(7), 12, 0},
        TBadCase{"code without its byte", AddTen + Bytes({0x23}), 11, 1},
        TBadCase{"count beyond the buffer", AddTen, 200, 1}));

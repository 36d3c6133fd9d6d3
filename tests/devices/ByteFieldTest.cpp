/*
 * Pins the byte order, bounds handling and failure flag of the big- and little-endian field reader
 * and writer, the byte reversal helper, and the nine-byte device reference built on them. Expected
 * bytes are spelled out as hex, so a swapped order shows as a wrong value even where writing and
 * reading would agree with each other. The reader keeps a position and a sticky flag, and a
 * refused read leaves the position where it was. The reference tests write through the writer and
 * read the same bytes back through the reader, which ties both sides to one layout.
 */
#include "devices/NumTxt.h"
#include "devices/TDevRef.h"
#include "devices/TByteReader.h"
#include "devices/TByteWriter.h"

#include <gtest/gtest.h>

TEST(ByteReader, ReadsBigEndianFieldsInOrder)
{
    // fromHex skips the spaces, which mark the field borders here: the numbers take 1+2+4+2+4+2+4
    // = 19 of the 22 bytes and leave the 3 that Remaining() expects.
    const QByteArray buf = QByteArray::fromHex("7f 1234 deadbeef fffe 80000000 3412 78563412 aabbcc");
    TByteReader r(buf);
    EXPECT_EQ(r.U8(), 0x7F);
    EXPECT_EQ(r.U16BE(), 0x1234);
    EXPECT_EQ(r.U32BE(), 0xDEADBEEFu);
    EXPECT_EQ(r.S16BE(), -2);
    EXPECT_EQ(r.S32BE(), qint32(0x80000000u));
    EXPECT_EQ(r.U16LE(), 0x1234);
    EXPECT_EQ(r.U32LE(), 0x12345678u);
    EXPECT_EQ(r.Remaining(), 3);
    EXPECT_EQ(r.Bytes(2), QByteArray::fromHex("aabb"));
    // The last byte, CC, stays unread on purpose: leftover data is no failure.
    EXPECT_EQ(r.Pos(), buf.size() - 1);
    EXPECT_TRUE(r.Ok());
}

TEST(ByteReader, FailureIsStickyAndNeverReadsPastTheEnd)
{
    const QByteArray buf = QByteArray::fromHex("010203");
    TByteReader r(buf);
    EXPECT_EQ(r.U16BE(), 0x0102);
    EXPECT_EQ(r.U16BE(), 0);        // one byte left: refused, nothing consumed
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.Pos(), 2);
    EXPECT_EQ(r.U8(), 3);           // later reads still work, the flag stays
    EXPECT_FALSE(r.Ok());

    TByteReader huge(buf);
    EXPECT_TRUE(huge.Bytes(qsizetype(1) << 40).isEmpty());   // untrusted length
    EXPECT_TRUE(huge.Failed());
    TByteReader neg(buf);
    EXPECT_FALSE(neg.Skip(-1));
    EXPECT_EQ(neg.Pos(), 0);
    // Filled with ones, so that the zeros checked below prove a refused copy clears its target.
    char out[4] = {1, 1, 1, 1};
    TByteReader shortCopy(buf);
    EXPECT_FALSE(shortCopy.Bytes(out, 4));
    EXPECT_EQ(QByteArray(out, 4), QByteArray(4, '\0'));
}

TEST(ByteReader, SeeksWithinTheBufferOnly)
{
    const QByteArray buf = QByteArray::fromHex("00112233");
    TByteReader r(buf, 2);
    EXPECT_EQ(r.U8(), 0x22);
    EXPECT_TRUE(r.Seek(0));
    EXPECT_EQ(r.U8(), 0x00);
    EXPECT_TRUE(r.Seek(4));         // the end itself is a valid place
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(r.Seek(5));
    EXPECT_EQ(r.Pos(), 4);
    EXPECT_TRUE(r.Failed());
    // A start behind the end fails at construction, before any read; a null buffer counts as empty
    // whatever length comes with it.
    EXPECT_TRUE(TByteReader(buf, 9).Failed());
    EXPECT_TRUE(TByteReader(nullptr, 10).AtEnd());
}

TEST(ByteWriter, AppendsAndPatchesBigEndianFields)
{
    TByteWriter w;
    w.U16BE(0);                      // length, patched below
    w.U8(0x7F);
    w.U32BE(0xDEADBEEF);
    w.S16BE(-2);
    w.S32BE(-1);
    w.U16LE(0x1234);
    w.U32LE(0x12345678);
    w.Fill(0xFF, 2);
    w.Bytes(QByteArray("ab"));
    // Pos() is 2+1+4+2+4+2+4+2+2 = 23 by now, so the patched length is 0x0017 and counts its own
    // two bytes.
    EXPECT_TRUE(w.PatchU16BE(0, quint16(w.Pos())));
    EXPECT_EQ(w.Data(), QByteArray::fromHex("0017 7f deadbeef fffe ffffffff 3412 78563412 ffff 6162"));
    EXPECT_FALSE(w.PatchU32BE(w.Pos() - 3, 1));   // would run past the end
    EXPECT_FALSE(w.PatchU8(-1, 1));
    // A patch may start at any offset and cross fields: this one covers the low length byte, the
    // 7F and the bytes DE AD.
    EXPECT_TRUE(w.PatchU32BE(1, 0x01020304));
    EXPECT_EQ(w.Data().mid(1, 4), QByteArray::fromHex("01020304"));

    QByteArray target("X");
    // The writer appends to the caller's array and keeps what it holds, so the 'X' (0x58) stays in
    // front and the reader below starts at 1.
    TByteWriter onto(target);
    onto.U16BE(0xABCD);
    EXPECT_EQ(target, QByteArray::fromHex("58abcd"));
    TByteReader back(target, 1);
    EXPECT_EQ(back.U16BE(), 0xABCD);
}

TEST(ReverseBytes, ReversesCopiesAndIgnoresNull)
{
    const unsigned char src[4] = {0x12, 0x34, 0x56, 0x78};
    unsigned char dst[4] = {0, 0, 0, 0};
    ReverseBytes(dst, src, 4);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(dst), 4), QByteArray::fromHex("78563412"));
    unsigned char keep[4] = {9, 9, 9, 9};
    ReverseBytes(keep, nullptr, 4);
    EXPECT_EQ(keep[0], 9);
    ReverseBytes(nullptr, src, 4);
    unsigned char inPlace[5] = {1, 2, 3, 4, 5};
    ReverseBytes(inPlace, inPlace, 5);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(inPlace), 5), QByteArray::fromHex("0504030201"));
    // A plain loop of dst[i] = src[3 - i] would overwrite shifted[1] before reading it and give 04
    // 03 04 01.
    unsigned char shifted[5] = {1, 2, 3, 4, 0};
    ReverseBytes(shifted + 1, shifted, 4);          // overlapping ranges
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(shifted + 1), 4), QByteArray::fromHex("04030201"));
}

// The device reference: both flag forms write the same bytes but for the flag byte, and
// read back alike.
namespace {
struct TDevRefCase {
    TDevRef Ref;
    TDevRef::TFlagForm Form;
    const char* Hex;
    quint8 Name, Mem;  // as read back
};
class DevRefForms : public ::testing::TestWithParam<TDevRefCase> {};
}

TEST_P(DevRefForms, WritesItsFormAndReadsEitherBack)
{
    const TDevRefCase& c = GetParam();
    TByteWriter w;
    c.Ref.Write(w, c.Form);
    EXPECT_EQ(w.Data().toHex(), QByteArray(c.Hex));
    TByteReader r(w.Data());
    const TDevRef back = TDevRef::Read(r);
    EXPECT_TRUE(r.Ok());
    // Reading consumes exactly one whole record, so a field stored behind it starts at the right
    // place.
    EXPECT_EQ(r.Pos(), TDevRef::Size);
    EXPECT_EQ(back.Addr, c.Ref.Addr);
    EXPECT_EQ(back.NameFlag, c.Name);
    EXPECT_EQ(back.MemFlag, c.Mem);
    EXPECT_EQ(back.Station, c.Ref.Station);
    EXPECT_EQ(back.Port, c.Ref.Port);
    EXPECT_EQ(back.Link, c.Ref.Link);
    EXPECT_EQ(back.Bit, c.Ref.Bit);
}

// The name flag goes into the low half of the flag byte and the memory flag into the high half: 2
// and 3 give 0x32 as held, but 0x11 as bits.
INSTANTIATE_TEST_SUITE_P(Forms, DevRefForms, ::testing::Values(
    TDevRefCase{{0x120, 1, 0, 2, 1, 0, 3}, TDevRef::FlagBits, "000001200102010003", 1, 0},
    TDevRefCase{{0x120, 1, 0, 2, 1, 0, 3}, TDevRef::FlagsAsHeld, "000001200102010003", 1, 0},
    TDevRefCase{{-1, 1, 1, 0, 0, 7, 0}, TDevRef::FlagBits, "ffffffff1100000700", 1, 1},
    TDevRefCase{{-1, 1, 1, 0, 0, 7, 0}, TDevRef::FlagsAsHeld, "ffffffff1100000700", 1, 1},
    // Values beyond 1 are held by some records: the object form writes a bit, the other
    // form writes what it holds; both read back as set.
    TDevRefCase{{0x30005, 2, 3, 1, 2, 1, 15}, TDevRef::FlagBits, "00030005110102010f", 1, 1},
    TDevRefCase{{0x30005, 2, 3, 1, 2, 1, 15}, TDevRef::FlagsAsHeld, "00030005320102010f", 1, 1},
    TDevRefCase{{0, 0, 0, 0, 0, 0, 0}, TDevRef::FlagBits, "000000000000000000", 0, 0}));

TEST(DevRef, ACutReferenceFails)
{
    // Eight of the nine bytes: the bit number is missing, and the reader's flag is what reports
    // it.
    const QByteArray cut = QByteArray::fromHex("0000012001020100");
    TByteReader r(cut);
    TDevRef::Read(r);
    EXPECT_FALSE(r.Ok());
}

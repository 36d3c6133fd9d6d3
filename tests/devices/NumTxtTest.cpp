/*
 * Pins the conversions between numbers and their texts, and the tests that decide whether a typed
 * text fits its type, length and digit count. The type number picks the format: 0 unsigned, 1
 * signed, 2 hexadecimal, 3 BCD and, for output, 6 octal; a separate flag picks 16 or 32 bits.
 * Cases that differ in their values alone sit in tables behind one parameterised test. The limit
 * texts also go through the range test and both conversions, so these functions have to agree with
 * one another. Text that is no number is answered with false or 0, not with an exception.
 */
#include "devices/Limitcheck.h"
#include "devices/NumTxt.h"

#include <gtest/gtest.h>

#include "QtPrint.h"

struct TValTxtCase {
    quint32 Value;
    int Type;
    int Is32;
    const char* Text;
};
class ValToTxtCases : public ::testing::TestWithParam<TValTxtCase> {};
TEST_P(ValToTxtCases, FormatsByType)
{
    const auto& c = GetParam();
    EXPECT_EQ(ValToTxt(c.Value, c.Type, c.Is32), QString::fromLatin1(c.Text))
        << c.Value << " type " << c.Type << " 32:" << c.Is32;
}
// The 16-bit length matters to some types and not to others: hex 0x12345 is cut to 2345 and signed
// 0x18000 to 0x8000 = -32768, while unsigned and octal show the whole value. Types 4 and 7 have no
// format and give an empty text.
INSTANTIATE_TEST_SUITE_P(Table, ValToTxtCases, ::testing::Values(
    TValTxtCase{0, 0, 0, "0"}, TValTxtCase{0, 1, 0, "0"}, TValTxtCase{0, 2, 0, "0"},
    TValTxtCase{0, 3, 0, "0"}, TValTxtCase{0, 6, 0, "0"},
    TValTxtCase{0x12345, 2, 0, "2345"},      // 16-bit hex keeps the last four digits
    TValTxtCase{0x12345, 2, 1, "12345"},
    TValTxtCase{0xABCD, 2, 0, "ABCD"},       // upper case
    TValTxtCase{0x1234, 3, 0, "1234"},       // BCD shows its nibbles
    TValTxtCase{0xFFFF8000, 1, 0, "-32768"}, // low 16 bits as signed
    TValTxtCase{0xFFFF8000, 1, 1, "-32768"},
    TValTxtCase{0x00018000, 1, 0, "-32768"},
    TValTxtCase{0x80000000, 1, 1, "-2147483648"},
    TValTxtCase{8, 6, 0, "10"},               // octal
    TValTxtCase{0xFFFFFFFF, 6, 0, "37777777777"},  // no 16-bit cut for octal
    TValTxtCase{70000, 0, 0, "70000"},        // no masking
    TValTxtCase{4294967295u, 0, 1, "4294967295"},
    TValTxtCase{5, 4, 0, ""}, TValTxtCase{5, 7, 1, ""}));

TEST(NumTxt, TxtToValReadsEveryType)
{
    // Blank text counts as 0 in these four types, although the range test further down refuses an
    // empty decimal text.
    for (int type = 0; type <= 3; ++type) {
        EXPECT_EQ(TxtToVal("", type), 0u) << type;
        EXPECT_EQ(TxtToVal("   ", type), 0u) << type;
    }
    // BCD digits become nibbles, so the result is 0x1234 (4660) and not 1234.
    EXPECT_EQ(TxtToVal("1234", 3), 0x1234u);
    EXPECT_EQ(TxtToVal("ff", 2), 255u);
    EXPECT_EQ(TxtToVal(" 12G", 2), 0x12u);             // leading hex digits only
    EXPECT_EQ(TxtToVal("123456789", 2), 0x23456789u);  // low 32 bits
    EXPECT_EQ(TxtToVal("65536", 0), 65536u);
    EXPECT_EQ(TxtToVal("4294967296", 0), 0u);          // low 32 bits of a 64-bit value
    EXPECT_EQ(TxtToVal("-1", 1), 0xFFFFFFFFu);
    EXPECT_EQ(TxtToVal("+7", 1), 7u);
    // Starts as true, so the false after the first call has to come from TxtToVal.
    bool ok = true;
    EXPECT_EQ(TxtToVal("12X", 0, &ok), 0u);            // not a number: refused, no throw
    EXPECT_FALSE(ok);
    // One above the largest signed 32-bit value is refused, whereas the unsigned 4294967296 above
    // is accepted and cut to its low 32 bits.
    EXPECT_EQ(TxtToVal("2147483648", 1, &ok), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(TxtToVal("99999999999999999999999", 0, &ok), 0u);
    EXPECT_FALSE(ok);
}

TEST(NumTxt, LimitTextsAndStringLists)
{
    // One row for each type; the columns are 16-bit minimum and maximum, then 32-bit minimum and
    // maximum, which is what len * 2 + which selects.
    const char* expect[4][4] = {{"0", "65535", "0", "4294967295"},
                                {"-32768", "32767", "-2147483648", "2147483647"},
                                {"0", "FFFF", "0", "FFFFFFFF"},
                                {"0", "9999", "0", "99999999"}};
    for (int type = 0; type < 4; ++type)
        for (int len = 0; len < 2; ++len)
            for (int which = 0; which < 2; ++which)
                EXPECT_EQ(ValLimitTxt(type, len, which), expect[type][len * 2 + which]);
    EXPECT_EQ(ValLimitTxt(1, 2, 1), "32767");   // only 1 means 32-bit here
    EXPECT_EQ(ValLimitTxt(0, 0, 5), "0");       // anything but 1 is the minimum
    EXPECT_EQ(ValLimitTxt(4, 0, 1), "");
    // Every limit text passes the range test of its own type and length, and converts back.
    for (int type = 0; type < 4; ++type)
        for (int len = 0; len < 2; ++len)
            for (int which = 0; which < 2; ++which) {
                // For the signed 16-bit minimum the way is "-32768", then 0xFFFF8000, then the low
                // 16 bits read as signed, which gives "-32768" again.
                const QString t = ValLimitTxt(type, len, which);
                EXPECT_TRUE(ValRangeTest(t, type, len)) << t.toStdString();
                EXPECT_EQ(ValToTxt(TxtToVal(t, type), type, len), t) << t.toStdString();
            }

    // The old entry shows that the list is replaced and not appended to. A null array empties it
    // even though the count says 3.
    QStringList list{"old"};
    const quint32 vals[] = {1, 0xFFFF, 0x10};
    ValsToStrings(list, vals, 3, 2, 0);
    EXPECT_EQ(list, QStringList({"1", "FFFF", "10"}));
    ValsToStrings(list, nullptr, 3, 2, 0);
    EXPECT_TRUE(list.isEmpty());
}

TEST(NumTxt, DigitScanners)
{
    EXPECT_EQ(HexToInt("1aF"), 0x1AFu);
    EXPECT_EQ(HexToInt("12G4"), 0x12u);
    EXPECT_EQ(HexToInt("123456789"), 0x23456789u);  // wraps past eight digits
    EXPECT_EQ(HexToInt(""), 0u);
    // The same nine digits that wrap in HexToInt keep their full value here: 0x123456789 is
    // 4886718345.
    EXPECT_DOUBLE_EQ(HexToFloat("123456789"), 4886718345.0);  // no wrap
    EXPECT_EQ(OctToInt("17"), 15u);
    // 1 * 8 + 9 = 17.
    EXPECT_EQ(OctToInt("19"), 17u);  // 9 at face value: callers test first
    EXPECT_EQ(OctToInt("7x"), 7u);
    EXPECT_EQ(BcdToInt("1234"), 0x1234u);
    EXPECT_EQ(BcdToInt("99999999"), 0x99999999u);
    EXPECT_EQ(HexTxtToByte("A5"), 0xA5);
    EXPECT_EQ(HexTxtToByte("G1"), 1);   // a foreign character is skipped, no shift
    EXPECT_EQ(HexTxtToByte("a5"), 5);   // lower case is foreign too
    EXPECT_EQ(HexTxtToByte(""), 0);     // stops at the terminator
    // The third byte is already zero, so the string comparison ends after the two digits that are
    // written.
    char two[3] = {0, 0, 0};
    ByteToHexTxt(0x0F, two);
    EXPECT_STREQ(two, "0F");
    ByteToHexTxt(0xA0, two);
    EXPECT_STREQ(two, "A0");

    // Each character becomes two bytes, high byte first, and the result counts characters: 2 for 4
    // bytes. The 0xEE filling makes a fifth written byte visible.
    const char16_t wide[] = u"A\u4E2D";
    uchar buf[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(WideStrToData(wide, buf), 2);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buf), 5), QByteArray::fromHex("00414e2dee"));  // no terminator
    // The QString form ends at the embedded null character, so the "B" behind it is dropped.
    EXPECT_EQ(WideStrToData(QStringLiteral(u"A\u4E2D") + QChar(0) + "B"), QByteArray::fromHex("00414e2d"));
    char spaced[] = "1 2 3";
    // The count limits the change to the first three characters; the space at index 3 stays.
    SpaceToZero(spaced, 3);
    EXPECT_STREQ(spaced, "102 3");
}

TEST(NumTxt, CharacterClassTests)
{
    // Empty text fails the decimal test but passes the hex, octal and alphanumeric ones below, so
    // a caller that needs at least one character has to check for it separately in those cases.
    EXPECT_FALSE(IsDecTxt(""));
    EXPECT_TRUE(IsDecTxt("0123"));
    EXPECT_FALSE(IsDecTxt("12a"));
    EXPECT_TRUE(IsHexTxt(""));
    EXPECT_TRUE(IsHexTxt("09afAF"));
    EXPECT_FALSE(IsHexTxt("G"));
    EXPECT_TRUE(IsOctTxt(""));
    EXPECT_TRUE(IsOctTxt("0717"));
    EXPECT_FALSE(IsOctTxt("18"));
    EXPECT_FALSE(IsOctTxt("9"));
    EXPECT_TRUE(IsAlnumTxt(""));
    EXPECT_TRUE(IsAlnumTxt("AB12"));
    EXPECT_FALSE(IsAlnumTxt("ab"));
    EXPECT_TRUE(IsSignedDecTxt("-12"));
    EXPECT_TRUE(IsSignedDecTxt("+0"));
    EXPECT_TRUE(IsSignedDecTxt("7"));
    // A sign needs at least one digit behind it, and the next line but one shows that it may stand
    // in front only.
    EXPECT_FALSE(IsSignedDecTxt("-"));
    EXPECT_FALSE(IsSignedDecTxt("+"));
    EXPECT_FALSE(IsSignedDecTxt("1-2"));
}

// One text goes through both the unsigned and the signed test, with a verdict for each, so the
// values where the two part are easy to see.
struct TRangeCase {
    const char* Text;
    int Is32;
    bool UInt, Int;
};
class RangeCases : public ::testing::TestWithParam<TRangeCase> {};
TEST_P(RangeCases, UnsignedAndSigned)
{
    const auto& c = GetParam();
    EXPECT_EQ(UIntRangeTest(c.Text, c.Is32), c.UInt) << c.Text << " 32:" << c.Is32;
    EXPECT_EQ(IntRangeTest(c.Text, c.Is32), c.Int) << c.Text << " 32:" << c.Is32;
}
// For 16 bits, 32768 to 65535 fit unsigned alone and a negative value down to -32768 fits signed
// alone. 65536 with 32 bits fits both.
INSTANTIATE_TEST_SUITE_P(Table, RangeCases, ::testing::Values(
    TRangeCase{"65535", 0, true, false}, TRangeCase{"65536", 0, false, false},
    TRangeCase{"65536", 1, true, true}, TRangeCase{"4294967295", 1, true, false},
    TRangeCase{"4294967296", 0, false, false}, TRangeCase{"4294967296", 1, false, false},
    TRangeCase{"-1", 0, false, true},            // a minus sign is no digit
    TRangeCase{"-32768", 0, false, true}, TRangeCase{"32768", 0, true, false},
    TRangeCase{"-32769", 0, false, false}, TRangeCase{"-2147483648", 1, false, true},
    TRangeCase{"2147483648", 1, true, false}, TRangeCase{"", 0, false, false},
    TRangeCase{"+", 1, false, false},
    TRangeCase{"99999999999999999999", 1, false, false}));  // beyond 64 bits: refused

TEST(NumTxt, Int16AndInt32RangeTests)
{
    EXPECT_TRUE(Int16RangeTest("-32768"));
    EXPECT_FALSE(Int16RangeTest("32768"));
    EXPECT_FALSE(Int16RangeTest("99999999999"));
    EXPECT_FALSE(Int16RangeTest(""));
    EXPECT_TRUE(Int32RangeTest("2147483647"));
    EXPECT_FALSE(Int32RangeTest("2147483648"));
    EXPECT_TRUE(Int32RangeTest("-2147483648"));
    // The length decides, not the value of -1: the longest text allowed is as long as
    // "-2147483648", 11 characters, which the next line just reaches.
    EXPECT_FALSE(Int32RangeTest("-00000000001"));  // signed and twelve characters long
    EXPECT_TRUE(Int32RangeTest("-0000000001"));
    EXPECT_FALSE(Int32RangeTest(""));
}

// With Check set, the digits are counted against Digits; without it the value range of type and
// length decides and Digits plays no part, which is why rows with 0 there can still pass.
struct TValTestCase {
    const char* Text;
    int Type, Is32, Digits;
    bool Check, Ok;
};
class ValTxtTestCases : public ::testing::TestWithParam<TValTestCase> {};
TEST_P(ValTxtTestCases, DigitsThenRange)
{
    const auto& c = GetParam();
    EXPECT_EQ(ValTxtTest(c.Text, c.Type, c.Is32, c.Digits, c.Check), c.Ok) << c.Text;
    // ValRangeTest takes no digit count, so it can be compared just for the rows that do not ask
    // for one.
    if (!c.Check) {  // the range test gives the same verdict
        EXPECT_EQ(ValRangeTest(c.Text, c.Type, c.Is32), c.Ok) << c.Text;
    }
}
// Without the digit check, hex and BCD are limited by their digits: four for 16 bits, eight for
// 32. Blanks around a number are ignored, as " 65535 " shows.
INSTANTIATE_TEST_SUITE_P(Table, ValTxtTestCases, ::testing::Values(
    TValTestCase{"-123", 1, 0, 3, true, true},    // the sign is not a digit
    TValTestCase{"+123", 1, 0, 3, true, true},
    TValTestCase{"-123", 0, 0, 4, true, false},   // unsigned: a minus is refused
    TValTestCase{"1.5", 1, 0, 5, true, false},    // a point never passes
    TValTestCase{"1.5", 1, 0, 5, false, false},
    TValTestCase{"12345", 0, 0, 4, true, false},
    TValTestCase{"1234", 0, 0, 4, true, true},
    TValTestCase{"1FFFF", 2, 0, 0, false, false}, // five hex digits: 32-bit only
    TValTestCase{"1ffff", 2, 1, 0, false, true},
    TValTestCase{"12A4", 3, 0, 0, false, false},  // BCD digits only
    TValTestCase{"9999", 3, 0, 0, false, true},
    TValTestCase{"99999", 3, 0, 0, false, false},
    TValTestCase{"99999999", 3, 1, 0, false, true},
    TValTestCase{" 65535 ", 0, 0, 0, false, true},
    TValTestCase{"65536", 0, 0, 0, false, false},
    TValTestCase{"-32769", 1, 0, 0, false, false},
    TValTestCase{"", 2, 0, 0, false, true},       // an empty hex text reads as 0
    TValTestCase{"", 0, 0, 0, false, false},
    TValTestCase{"1", 4, 0, 0, false, false},     // no range for other types
    TValTestCase{"1", 7, 1, 0, false, false}));

// Ok is true when Max is not below Min, both read in the given type; equal values pass.
struct TMaxMinCase {
    const char* Max;
    const char* Min;
    int Type, Decimals;
    bool Ok;
};
class MaxMinCases : public ::testing::TestWithParam<TMaxMinCase> {};
TEST_P(MaxMinCases, Compares)
{
    const auto& c = GetParam();
    EXPECT_EQ(MaxMinTest(c.Max, c.Min, c.Type, c.Decimals), c.Ok) << c.Max << " vs " << c.Min;
}
// With one decimal place the type decides how "1.2" and "1.5" compare: unsigned sees 1 and 1 and
// accepts, signed sees the fractions and refuses. Hex is compared by value and not as text, so
// "FF" (255) is below "100" (256). Type 4 has no comparison and gives false.
INSTANTIATE_TEST_SUITE_P(Table, MaxMinCases, ::testing::Values(
    TMaxMinCase{"1.2", "1.5", 0, 1, true},    // whole parts compared
    TMaxMinCase{"1.2", "1.5", 1, 1, false},
    TMaxMinCase{"FF", "100", 2, 0, false},
    TMaxMinCase{"100", "FF", 2, 0, true},
    TMaxMinCase{"10", "10", 0, 0, true},
    TMaxMinCase{"-5", "10", 1, 0, false},
    TMaxMinCase{"10", "-5", 1, 0, true},
    TMaxMinCase{"65535", "-1", 0, 0, false},   // -1 is 4294967295 as unsigned
    TMaxMinCase{"9999", "1000", 3, 0, true},
    TMaxMinCase{"0999", "1000", 3, 0, false},
    TMaxMinCase{" 20 ", "3", 0, 0, true},
    TMaxMinCase{"x", "3", 0, 0, false},        // not a number: false, no throw
    TMaxMinCase{"5", "3", 4, 0, false}));

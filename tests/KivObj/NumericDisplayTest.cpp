/*
 * Checks how the two numeric display objects, TKivVal and TKivOPVal, lay out sample digits and
 * turn raw values into text. A sample case sets an object's fields, repaints it and compares its
 * bitmap with a picture put together from the expected characters and the object's frame. Both
 * forms run through the same layout table, so a layout change in one alone fails here. Text cases
 * call ValToStr directly, without painting.
 */
#include "KivObj/TKivOPVal.h"
#include "KivObj/TKivVal.h"
#include "KivObj/TPanelFont.h"

#include "support/KivObj/TPicCheck.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

using TTextAt = TPicCheck::TTextAt;

TEST(NumericDisplay, BothFormsStartWithTheSameSample)
{
    TKivVal old;
    TKivOPVal cur;
    EXPECT_EQ(old.ObjType, 2);
    EXPECT_EQ(cur.ObjType, 22);
    // The casts give the braced list a single element type; the loop can't deduce one from two
    // different pointer types.
    for (TKivValBase* d : {static_cast<TKivValBase*>(&old), static_cast<TKivValBase*>(&cur)}) {
        EXPECT_EQ(d->RdAddr, 4096);
        EXPECT_EQ(d->RdAddrTxt, QStringLiteral("D0"));
        EXPECT_EQ(d->RdNameFlag, 1);
        EXPECT_EQ(d->RdStation, 1);
        EXPECT_EQ(d->IntNum, 5);
        EXPECT_EQ(d->DecNum, 0);
        EXPECT_EQ(d->VPos, 2);
        EXPECT_EQ(d->HPos, 0);
        EXPECT_EQ(d->ShowMode, 0);
        EXPECT_EQ(d->QKProd, 0);
        EXPECT_EQ(d->ObjBmp.Width(), 48);
        EXPECT_EQ(d->ObjBmp.Height(), 16);
        EXPECT_EQ(d->Width, 48);
        EXPECT_EQ(d->Height, 16);
        EXPECT_TRUE(d->BmpFollowSize);
        EXPECT_EQ(d->fontsize, 0);
        EXPECT_EQ(d->CellWidth, 5);
        EXPECT_EQ(d->CellHeight, 8);
        EXPECT_EQ(d->OpCount, 0);
    }
    // The older form's list is all zero; the newer one's is reset to its device.
    EXPECT_EQ(old.OpEntry[1].OpFlag, 0);
    EXPECT_EQ(old.OpEntry[1].OpValue, 0u);
    EXPECT_EQ(old.OpEntry[1].OpStation, 0u);
    EXPECT_EQ(cur.OpEntry[1].OpFlag, 1);
    EXPECT_EQ(cur.OpEntry[1].OpValue, 0xFFFFFFFFu);
    EXPECT_EQ(cur.OpEntry[1].OpStation, 1u);
    EXPECT_EQ(cur.OpCode[3], 0);  // a display leaves its codes alone

    cur.RdPort = 2;
    cur.RdStation = 7;
    // The list takes the new port and station when it is reset. Index 3 is its last entry, so the
    // checks below show the reset reaches the end.
    cur.OPStructInit();
    EXPECT_EQ(cur.OpEntry[3].OpPort, 2);
    EXPECT_EQ(cur.OpEntry[3].OpStation, 7u);
}

// A sample of font 0 (cells 5 x 8) on a 48 x 16 object unless the case says otherwise.
struct TSampleCase {
    const char* Name;
    // The cases fill these by position, so a swapped order shifts numbers without a compile error.
    // ShowMode 2 asks for leading zeros. HPos is 0 for left, 1 for right, 2 for centred, and 3
    // draws no digits. Frame is 1 for single, 2 for double, 3 for thick and 5 for dotted.
    quint8 ValType, IntNum, DecNum, ShowMode, HPos, Frame;
    int W, H, Font;
    std::vector<TTextAt> Texts;  // where the characters go in the object bitmap
};

// GoogleTest finds this through the argument's namespace, so it must stay beside the type; without
// it a failure would show the struct's raw bytes.
void PrintTo(const TSampleCase& c, std::ostream* os)
{
    *os << c.Name;
}

class NumericDisplaySample : public ::testing::TestWithParam<TSampleCase> {};

TEST_P(NumericDisplaySample, DrawsZerosInTheDigitLayout)
{
    const TSampleCase& c = GetParam();
    for (bool older : {false, true}) {
        std::unique_ptr<TKivValBase> d;
        if (older)
            d = std::make_unique<TKivVal>();
        else
            d = std::make_unique<TKivOPVal>();
        d->ObjBmp.SetSize(c.W, c.H);
        d->ValType = c.ValType;
        d->IntNum = c.IntNum;
        d->DecNum = c.DecNum;
        d->ShowMode = c.ShowMode;
        d->HPos = c.HPos;
        d->ObjFrame = c.Frame;
        d->FontSet(c.Font);
        d->BmpRePaint();
        // The frame alone, from the same object with nothing to align, plus the texts.
        std::unique_ptr<TKivValBase> bare = std::make_unique<TKivOPVal>();
        bare->ObjBmp.SetSize(c.W, c.H);
        bare->ObjFrame = c.Frame;
        // An alignment of 3 draws no text, which leaves the frame alone. This object is a
        // TKivOPVal even while a TKivVal is tested, so the comparison relies on both forms drawing
        // the same frame.
        bare->HPos = 3;
        bare->BmpRePaint();
        QImage want = TPicCheck::Texts(c.W, c.H, d->ObjFont, c.Texts);
        TPicCheck::AddInk(want, bare->ObjBmp.Image());
        EXPECT_TRUE(TPicCheck::Same(d->ObjBmp.Image(), want))
            << c.Name << (older ? " (type 2)" : " (type 22)") << qPrintable(TPicCheck::Ascii(d->ObjBmp.Image()))
            << "expected" << qPrintable(TPicCheck::Ascii(want));
    }
}

// Positions follow from the cells. For 0.00 at the right, the decimals start at 48 - 10 = 38, the
// point sits 2 pixels into its cell at 33, and the zero fills the cell at 28. Centred 000.0 is
// five cells and starts at (48 - 25) / 2 = 11. Ten digits need 50 pixels: right alignment gives 48
// - 50 = -2, and the centred case expects -2 as well, not the -1 that halving would give.
INSTANTIATE_TEST_SUITE_P(
    Layouts, NumericDisplaySample,
    ::testing::Values(
        TSampleCase{"default: one zero at the left, centred", 0, 5, 0, 0, 0, 0, 48, 16, 0, {{0, 4, "0"}}},
        TSampleCase{"leading zeros", 0, 5, 0, 2, 0, 0, 48, 16, 0, {{0, 4, "00000"}}},
        TSampleCase{"two decimals at the right: 0.00 ends at the edge", 0, 5, 2, 0, 1, 0, 48, 16, 0,
                    {{28, 4, "0"}, {35, 4, "."}, {38, 4, "00"}}},
        TSampleCase{"left decimals", 0, 5, 2, 0, 0, 0, 48, 16, 0, {{0, 4, "0"}, {7, 4, "."}, {10, 4, "00"}}},
        TSampleCase{"signed: $ in the leftmost cell", 1, 5, 0, 0, 0, 0, 48, 16, 0, {{0, 4, "$"}, {5, 4, "0"}}},
        TSampleCase{"signed at the right with a decimal", 1, 5, 1, 0, 1, 0, 48, 16, 0,
                    {{28, 4, "$"}, {33, 4, "0"}, {40, 4, "."}, {43, 4, "0"}}},
        TSampleCase{"float keeps one cell more", 7, 5, 0, 0, 1, 0, 48, 16, 0, {{38, 4, "0"}}},
        TSampleCase{"unsigned beside it", 0, 5, 0, 0, 1, 0, 48, 16, 0, {{43, 4, "0"}}},
        TSampleCase{"hexadecimal draws as unsigned", 2, 4, 0, 2, 1, 0, 48, 16, 0, {{28, 4, "0000"}}},
        TSampleCase{"centred leading zeros", 0, 3, 0, 2, 2, 0, 48, 16, 0, {{16, 4, "000"}}},
        TSampleCase{"centred decimals", 0, 3, 1, 2, 2, 0, 48, 16, 0, {{11, 4, "000"}, {28, 4, "."}, {31, 4, "0"}}},
        TSampleCase{"unknown alignment draws nothing", 0, 5, 0, 0, 3, 0, 48, 16, 0, {}},
        TSampleCase{"too wide at the right starts left of the area", 0, 10, 0, 2, 1, 0, 48, 16, 0,
                    {{-2, 4, "0000000000"}}},
        TSampleCase{"too wide when centred as well", 0, 10, 0, 2, 2, 0, 48, 16, 0, {{-2, 4, "0000000000"}}},
        TSampleCase{"too wide at the left starts at the left", 0, 10, 0, 2, 0, 0, 48, 16, 0, {{0, 4, "0000000000"}}},
        TSampleCase{"binary with leading zeros: all its bits", 5, 16, 0, 2, 0, 0, 48, 16, 0,
                    {{0, 4, "0000000000000000"}}},
        TSampleCase{"double frame: 3-pixel inset", 0, 5, 0, 0, 0, 2, 48, 16, 0, {{3, 4, "0"}}},
        TSampleCase{"double frame too low for its inset", 0, 5, 0, 0, 0, 2, 48, 8, 0, {{0, 0, "0"}}},
        TSampleCase{"thick frame", 0, 5, 0, 0, 1, 3, 48, 16, 0, {{40, 4, "0"}}},
        TSampleCase{"dotted frame", 0, 5, 0, 0, 1, 5, 48, 16, 0, {{41, 4, "0"}}},
        TSampleCase{"single frame at 4 pixels has no inset", 0, 1, 0, 0, 0, 1, 48, 4, 0, {{0, 0, "0"}}},
        TSampleCase{"font 1 centred", 0, 5, 0, 0, 2, 0, 48, 16, 1, {{20, 4, "0"}}},
        TSampleCase{"font 3 fills the height", 0, 5, 0, 0, 0, 0, 48, 16, 3, {{0, 0, "0"}}}),
    [](const auto& info) { return CaseName(info.param.Name); });

struct TTextCase {
    // ValLen decides how signed and binary values are read: 0xFFFF is -1 with 0 and +65535 with 1.
    // Unsigned values are not cut to 16 bits by a 0 here, as 1234567 keeps its upper digits.
    quint8 ValType, ValLen, IntNum, DecNum;
    bool Zeros;
    quint32 Value;
    const char* Text;
};

void PrintTo(const TTextCase& c, std::ostream* os)
{
    *os << "type " << int(c.ValType) << " value " << c.Value << " as " << c.Text;
}

class NumericDisplayText : public ::testing::TestWithParam<TTextCase> {};

TEST_P(NumericDisplayText, FormatsTheValue)
{
    const TTextCase& c = GetParam();
    TKivOPVal d;
    d.ValType = c.ValType;
    d.ValLen = c.ValLen;
    d.IntNum = c.IntNum;
    d.DecNum = c.DecNum;
    d.ShowMode = c.Zeros ? 2 : 0;
    EXPECT_EQ(d.ValToStr(c.Value), QString::fromLatin1(c.Text));
}

// With three integer digits and two decimals, 1234567 has the integer part 12345, cut to 345;
// without leading zeros the decimals go too. A signed zero gets a minus. Hexadecimal pads to
// IntNum even without leading zeros, so 255 gives 00FFH. Type 7 cuts after three decimals instead
// of rounding: 123456 shows 1.234, not 1.235. Type 6 gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Values, NumericDisplayText,
    ::testing::Values(
        TTextCase{0, 0, 5, 2, false, 12345, "123.45"},
        TTextCase{0, 0, 5, 2, true, 12345, "00123.45"},
        TTextCase{0, 0, 3, 2, false, 1234567, "345"},  // too many digits: the last integer ones alone
        TTextCase{0, 0, 3, 2, true, 1234567, "345.67"},
        TTextCase{0, 0, 5, 2, false, 5, "0.05"},
        TTextCase{0, 0, 3, 2, true, 5, "000.05"},
        TTextCase{0, 1, 10, 0, false, 4294967295u, "4294967295"},
        TTextCase{1, 0, 5, 0, false, 0, "-0"},
        TTextCase{1, 0, 5, 0, false, 123, "+123"},
        TTextCase{1, 0, 5, 0, false, 0xFFFF, "-1"},
        TTextCase{1, 1, 5, 0, false, 0xFFFF, "+65535"},
        TTextCase{1, 0, 5, 1, true, 1234, "+00123.4"},
        TTextCase{2, 0, 4, 0, false, 255, "00FFH"},
        TTextCase{2, 1, 4, 0, false, 0xDEADBEEF, "BEEFH"},
        TTextCase{3, 0, 4, 0, false, 0x255, "0255"},
        TTextCase{4, 0, 2, 0, false, 0x4142, "42"},
        TTextCase{5, 0, 16, 0, true, 5, "0000000000000101B"},
        TTextCase{5, 0, 16, 0, true, 0xFFFFFFFF, "1111111111111111B"},
        TTextCase{5, 1, 32, 0, true, 1, "00000000000000000000000000000001B"},
        TTextCase{5, 0, 16, 0, false, 5, "101B"},
        TTextCase{7, 1, 5, 0, false, 123456, "+1.234e+ 5"},
        TTextCase{7, 1, 5, 0, false, 7, "+7.e+ 0"},
        TTextCase{7, 1, 5, 0, false, 1234567890, "+1.234e+ 9"},
        TTextCase{7, 1, 5, 0, false, quint32(-12), "-1.2e+ 1"},
        TTextCase{6, 0, 5, 0, false, 1, ""}));

TEST(NumericDisplay, LongLayoutsStayWithinTheValueBuffer)
{
    TKivOPVal d;
    d.IntNum = 200;
    d.ShowMode = 2;
    EXPECT_EQ(d.ValToStr(7).size(), 39);
    d.DecNum = 200;
    d.BmpRePaint();  // wide samples clip
    EXPECT_EQ(d.ObjBmp.Width(), 48);
}

TEST(NumericDisplay, EmptyBitmapStaysAsItIs)
{
    TKivOPVal d;
    // One zero side already makes the bitmap empty; the repaint must not bring back the default 48
    // x 16.
    d.ObjBmp.SetSize(0, 16);
    d.BmpRePaint();
    EXPECT_EQ(d.ObjBmp.Width(), 0);
    EXPECT_EQ(d.ObjBmp.Height(), 16);
}

TEST(NumericDisplay, FramedSampleKeepsItsFrame)
{
    TKivOPVal d;
    d.ObjFrame = 2;
    d.BmpRePaint();
    // Outer and inner outline of the double frame.
    EXPECT_TRUE(d.ObjBmp.Black(0, 0));
    EXPECT_TRUE(d.ObjBmp.Black(47, 15));
    EXPECT_TRUE(d.ObjBmp.Black(2, 2));
    EXPECT_TRUE(d.ObjBmp.Black(45, 13));
    EXPECT_FALSE(d.ObjBmp.Black(1, 1));
}

TEST(NumericDisplay, FontSetOutsideThePanelFontsKeepsTheCell)
{
    TKivOPVal d;
    d.FontSet(1);
    d.FontSet(7);
    // The number 7 is stored although the cell and ObjFont stay those of font 1, so fontsize alone
    // doesn't tell which font is drawn.
    EXPECT_EQ(d.fontsize, 7);
    EXPECT_EQ(d.CellWidth, 8);
    EXPECT_EQ(TPanelFont::Of(d.ObjFont), TPanelFont::Get(1));
    d.BmpRePaint();  // draws with the font it has
    EXPECT_TRUE(TPicCheck::Same(d.ObjBmp.Image(), TPicCheck::Texts(48, 16, d.ObjFont, {{0, 4, "0"}})));
}

} // namespace

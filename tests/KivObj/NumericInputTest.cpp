/*
 * Checks the two numeric input objects, TKivGetVal and TKivGetOPVal, which show hashes where the
 * operator's number will stand. They share their defaults and fields, but their layouts differ by
 * a few pixels, so the common Check template runs each form against a table of its own. The other
 * tests cover width corrections, the sample text's length limit, surface changes, value texts and
 * the printed listing. They also cover the operand list, which the display objects own as well.
 */
#include "KivObj/TKivGetOPVal.h"
#include "KivObj/TKivGetVal.h"
#include "KivObj/TKivOPVal.h"
#include "KivObj/TKivVal.h"
#include "KivObj/TListBmp.h"

#include "support/KivObj/TPicCheck.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

using TTextAt = TPicCheck::TTextAt;

TEST(NumericInput, BothFormsStartWithTheirDefaults)
{
    TKivGetVal old;
    TKivGetOPVal cur;
    EXPECT_EQ(old.ObjType, 20);
    EXPECT_EQ(cur.ObjType, 23);
    for (TKivGetValBase* in : {static_cast<TKivGetValBase*>(&old), static_cast<TKivGetValBase*>(&cur)}) {
        EXPECT_EQ(in->WrAddr, 4096);
        EXPECT_EQ(in->WrAddrTxt, QStringLiteral("D0"));
        EXPECT_EQ(in->WrNameFlag, 1);
        EXPECT_EQ(in->WrStation, 1);
        EXPECT_EQ(in->RdAddr, -1);
        EXPECT_TRUE(in->RdAddrTxt.isEmpty());
        EXPECT_EQ(in->RdStation, 1);
        EXPECT_EQ(in->CallAddr, -1);
        EXPECT_EQ(in->CallNameFlag, 1);
        EXPECT_EQ(in->FunKey, 255);
        EXPECT_EQ(in->FillBytes[3], 0xFF);
        EXPECT_EQ(in->VPos, 2);
        EXPECT_EQ(in->HPos, 2);
        EXPECT_EQ(in->MaxVal, 0xFFFFu);
        EXPECT_EQ(in->MinVal, 0u);
        EXPECT_EQ(in->IntNum, 5);
        EXPECT_EQ(in->Surface, 1);
        EXPECT_EQ(in->ObjBmp.Width(), 48);
        EXPECT_EQ(in->Height, 16);
        EXPECT_EQ(in->CellWidth, 5);
        EXPECT_TRUE(in->BmpFollowSize);
    }
    EXPECT_EQ(cur.DispMode, 0);
    EXPECT_EQ(cur.OpCount, 0);
    // An input resets its codes to 255, while a display leaves them at 0.
    EXPECT_EQ(cur.OpCode[2], 255);
    EXPECT_EQ(cur.OpEntry[2].OpStation, 1u);
    EXPECT_EQ(cur.FloatLimits[0], 0.0f);

    // The list takes the write device's port and station.
    cur.WrPort = 3;
    cur.WrStation = 12;
    cur.OPStructInit();
    EXPECT_EQ(cur.OpEntry[0].OpPort, 3);
    EXPECT_EQ(cur.OpEntry[0].OpStation, 12u);
}

TEST(NumericInput, EveryListOwnerDecodesFourEntries)
{
    // Five entries adding 10; a list holds four.
    const QByteArray list = QByteArray::fromHex(QByteArray("230125200000000a0d0a").repeated(5));
    // TKivVal, TKivOPVal and TKivGetOPVal all derive from TOpList, so one loop can feed them the
    // same bytes. The fifth entry must be ignored without disturbing the fourth.
    TKivVal v;
    TKivOPVal ov;
    TKivGetOPVal in;
    for (TOpList* l : {static_cast<TOpList*>(&v), static_cast<TOpList*>(&ov), static_cast<TOpList*>(&in)}) {
        l->DataToOPStruct(list, 0, qint32(list.size()));
        EXPECT_EQ(l->OpCount, 4);
        EXPECT_EQ(l->OpEntry[3].OpValue, 10u);
        EXPECT_EQ(l->OpCode[3], 1);
    }
}

// Samples of font 0 (cells 5 x 8) on a 48 x 16 object unless the case says otherwise.
struct TInputCase {
    const char* Name;
    quint8 ValType, IntNum, DecNum, HPos, VPos, Frame;
    int Font;
    std::vector<TTextAt> Texts;
};

void PrintTo(const TInputCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Paints a form of type T with the case's settings and compares it with the expected texts plus
// the frame. The frame comes from a second object of the same type, so each form is held to its
// own frame drawing. The size stays at the default 48 x 16, which the expected picture has fixed
// in it.
template <typename T> void Check(const TInputCase& c, const char* form)
{
    T in;
    in.ValType = c.ValType;
    in.IntNum = c.IntNum;
    in.DecNum = c.DecNum;
    in.HPos = c.HPos;
    in.VPos = c.VPos;
    in.ObjFrame = c.Frame;
    in.FontSet(c.Font);
    in.BmpRePaint();
    T bare;
    bare.ObjFrame = c.Frame;
    bare.HPos = 3;  // draws no text
    bare.BmpRePaint();
    QImage want = TPicCheck::Texts(48, 16, in.ObjFont, c.Texts);
    TPicCheck::AddInk(want, bare.ObjBmp.Image());
    EXPECT_TRUE(TPicCheck::Same(in.ObjBmp.Image(), want))
        << c.Name << " (" << form << ")" << qPrintable(TPicCheck::Ascii(in.ObjBmp.Image())) << "expected"
        << qPrintable(TPicCheck::Ascii(want));
}

class NumericInputSample : public ::testing::TestWithParam<TInputCase> {};

TEST_P(NumericInputSample, DrawsHashesInTheField)
{
    Check<TKivGetVal>(GetParam(), "type 20");
}

// Five hashes are 25 pixels, so centred they start at (48 - 25) / 2 = 11. Type 4 reserves a sixth
// cell without drawing in it: at the right the text starts at 48 - 30 = 18 and ends at 43. Ten
// digits, a point and a decimal take 60 pixels, more than 48, so right alignment is dropped and
// the text starts at 0; the display objects would start left of the edge instead.
INSTANTIATE_TEST_SUITE_P(
    Layouts, NumericInputSample,
    ::testing::Values(
        TInputCase{"default: centred", 0, 5, 0, 2, 2, 0, 0, {{11, 4, "#####"}}},
        TInputCase{"signed with decimals at the left", 1, 5, 2, 0, 2, 0, 0,
                   {{0, 4, "$"}, {5, 4, "#####"}, {32, 4, "."}, {35, 4, "##"}}},
        TInputCase{"fifth entry: a cell more, no sign", 4, 5, 0, 1, 2, 0, 0, {{18, 4, "#####"}}},
        TInputCase{"right with a decimal", 0, 3, 1, 1, 2, 0, 0, {{23, 4, "###"}, {40, 4, "."}, {43, 4, "#"}}},
        TInputCase{"top in a single frame: r below the area's top", 0, 5, 0, 0, 0, 1, 0, {{1, 3, "#####"}}},
        TInputCase{"bottom", 0, 5, 0, 0, 1, 0, 0, {{0, 8, "#####"}}},
        TInputCase{"too wide: from the left whatever the alignment", 0, 10, 1, 1, 2, 0, 0,
                   {{0, 4, "##########"}, {52, 4, "."}, {55, 4, "#"}}},
        TInputCase{"unknown alignment draws nothing", 0, 5, 0, 5, 2, 0, 0, {}},
        TInputCase{"double frame", 0, 5, 0, 0, 2, 2, 0, {{3, 4, "#####"}}},
        TInputCase{"font 1", 0, 3, 0, 2, 2, 0, 1, {{12, 4, "###"}}}),
    [](const auto& info) { return CaseName(info.param.Name); });

class NumericOpInputSample : public ::testing::TestWithParam<TInputCase> {};

TEST_P(NumericOpInputSample, DrawsHashesWithFontCorrections)
{
    Check<TKivGetOPVal>(GetParam(), "type 23");
}

// Centring here uses a width of 47: the signed sample has six cells, and (47 - 30) / 2 = 8, where
// 48 would give 9. Type 4 draws its sign but is centred by the five digits alone, so it starts at
// 11 like the unsigned one. The point takes a full cell within one string, unlike in the older
// form. Five digits in font 1 count as 40 + 12 = 52 pixels, so they start at 0.
INSTANTIATE_TEST_SUITE_P(
    Layouts, NumericOpInputSample,
    ::testing::Values(
        TInputCase{"default: centred in W - 1", 0, 5, 0, 2, 2, 0, 0, {{11, 4, "#####"}}},
        TInputCase{"signed adds a sign cell", 1, 5, 0, 2, 2, 0, 0, {{8, 4, "$#####"}}},
        TInputCase{"float adds a sign cell", 7, 5, 2, 2, 2, 0, 0, {{1, 4, "$#####.##"}}},
        TInputCase{"fifth entry draws the sign in no extra cell", 4, 5, 0, 2, 2, 0, 0, {{11, 4, "$#####"}}},
        TInputCase{"left in a double frame", 0, 5, 0, 0, 2, 2, 0, {{2, 4, "#####"}}},
        TInputCase{"top in a thick frame", 0, 5, 0, 0, 0, 3, 0, {{2, 2, "#####"}}},
        TInputCase{"top without a frame", 0, 5, 0, 0, 0, 0, 0, {{0, 0, "#####"}}},
        TInputCase{"bottom", 0, 5, 0, 0, 1, 1, 0, {{1, 8, "#####"}}},
        TInputCase{"right, font 0, no frame", 0, 5, 0, 1, 2, 0, 0, {{20, 4, "#####"}}},
        TInputCase{"right, font 0, double frame", 0, 5, 0, 1, 2, 2, 0, {{19, 4, "#####"}}},
        TInputCase{"font 1 is 12 wider: too wide, from 0", 0, 5, 0, 2, 2, 0, 1, {{0, 4, "#####"}}},
        TInputCase{"font 1 with three digits", 0, 3, 0, 1, 2, 0, 1, {{14, 4, "###"}}}),
    [](const auto& info) { return CaseName(info.param.Name); });

TEST(NumericInput, WidthCorrectionsFollowDigitsAndFont)
{
    TKivGetOPVal in;
    in.IntNum = 5;
    EXPECT_EQ(in.GetActWidth(), 25);
    in.FontSet(1);
    EXPECT_EQ(in.GetActWidth(), 5 * 8 + 12);
    // Width is digits times cell width plus a correction that depends on both font and digit
    // count. In font 2, nine digits get 16 more, but 1 and 11 digits get nothing; font 0 gets
    // nothing for the counts tried.
    const struct {
        int IntNum, Font, Width;
    } cases[] = {{2, 1, 16 + 3}, {10, 1, 80 + 26}, {9, 2, 72 + 16}, {4, 3, 32 + 2}, {10, 3, 80 + 9},
                 {1, 2, 8}, {11, 2, 88}, {6, 0, 30}};
    for (const auto& c : cases) {
        in.IntNum = quint8(c.IntNum);
        in.FontSet(c.Font);
        EXPECT_EQ(in.GetActWidth(), c.Width) << c.IntNum << " digits, font " << c.Font;
    }
}

TEST(NumericInput, SampleTextFitsItsBuffer)
{
    TKivGetOPVal in;
    in.ValType = 7;
    in.DecNum = 2;
    EXPECT_EQ(in.SetValText(0, true), QStringLiteral("$#####.##"));
    EXPECT_TRUE(in.SetValText(0, false).isEmpty());
    in.IntNum = 250;
    // The full text would have 1 + 250 + 3 = 254 characters; it is cut to 35.
    EXPECT_EQ(in.SetValText(0, true).size(), 35);
    in.BmpRePaint();  // a field far too wide clips
    const auto r = in.SurfaceRect(0, true);
    EXPECT_EQ(r.Left, 0);
    EXPECT_EQ(r.Right, 47);
    EXPECT_EQ(r.Bottom, 15);
    EXPECT_EQ(in.GetSurfaceWidth(), 0);
}

TEST(NumericInput, SurfaceRepaintsTheOldFormAndIsIgnoredByTheNew)
{
    TKivGetVal old;
    old.BmpRePaint();
    const QImage before = old.ObjBmp.Image();
    // Set by hand so that its return to false shows that SetSurface did its work; the picture
    // can't show it, since it stays the same.
    old.PaintMode = true;
    old.SetSurface(0);
    EXPECT_EQ(old.Surface, 0);
    EXPECT_FALSE(old.PaintMode);
    EXPECT_TRUE(TPicCheck::Same(old.ObjBmp.Image(), before));

    TKivGetOPVal cur;
    cur.SetSurface(0);
    EXPECT_EQ(cur.Surface, 1);
}

TEST(NumericInput, OldFormTextsHaveNoLeadingZeros)
{
    TKivGetVal in;
    // The flag value 2 must not bring leading zeros: 1234 gives 123.4, not 00123.4. Hexadecimal
    // still pads to IntNum.
    in.ShowFlags = 2;
    in.DecNum = 1;
    EXPECT_EQ(in.ValToStr(1234), QStringLiteral("123.4"));
    in.ValType = 2;
    in.IntNum = 4;
    EXPECT_EQ(in.ValToStr(0xAB), QStringLiteral("00ABH"));
}

TEST(NumericInput, ListingsNameTheWriteDevice)
{
    TKivGetVal old;
    old.WrAddrTxt = QStringLiteral("D100");
    TKivGetOPVal cur;
    TListBmp a, b, base;
    const int yBase = cur.PrePrnObjBasicInf(base, 0, 0);
    const int yOld = old.PrePrnObjInf(a, 0, 0);
    // Each call returns the y position below what it printed, so the older form must end exactly
    // one text line lower than the basic part.
    EXPECT_EQ(yOld, yBase + a.TextHeight(QStringLiteral("Reference Device:D100")));
    EXPECT_EQ(cur.PrePrnObjInf(b, 0, 0), yBase);  // the newer form prints no device line
}

} // namespace

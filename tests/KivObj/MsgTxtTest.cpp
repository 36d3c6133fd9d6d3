/*
 * Exercises a message object that keeps a text and a threshold for each state and paints one of
 * the texts into its bitmap. CurRangeSelect takes a value, works out the current state CurPt and
 * repaints, while SetMsgPt names the state directly. Fields such as Effect, ScrollPos and Reverse
 * are assigned first and take effect in the following call. Expected pictures are drawn by
 * TPicCheck::Texts in the same font.
 */
#include "KivObj/TMonoBmp.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TPanelFont.h"
#include "KivObj/TPanelImage.h"

#include "support/KivObj/TPicCheck.h"

#include <gtest/gtest.h>
#include "support/KivObj/ObjTestData.h"

namespace {
using ObjTestData::Rows;

// A message in the 5 x 8 pixel font with the given texts.
void Fill(TMsgTxt& m, const QStringList& texts)
{
    // Order matters: the font decides how wide a text is, and the states must exist before
    // SetStateTxt accepts their index. The count is a quint8, so at most 255 texts can be given.
    m.ObjFont = TPanelFont::Font(0);
    m.SetStateNum(quint8(texts.size()));
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_TRUE(m.SetStateTxt(i, texts[i]));
}

} // namespace

TEST(MsgTxt, StartsWithTwoEmptyMessages)
{
    TMsgTxt m;
    EXPECT_EQ(m.ObjType, 12);
    EXPECT_EQ(m.BmpWidth(), 20);
    EXPECT_EQ(m.BmpHeight(), 10);
    EXPECT_TRUE(m.BmpFollowSize);
    EXPECT_FALSE(m.PaintMode);
    EXPECT_EQ(m.RdAddr, 2048);
    EXPECT_EQ(m.RdNameFlag, 1);
    EXPECT_EQ(m.RdStation, 1);
    EXPECT_EQ(m.BlinkOn, 1);
    EXPECT_EQ(m.ScrollPos, 0);
    EXPECT_EQ(m.Reverse, 0);
    EXPECT_EQ(m.Effect, 0);
    EXPECT_EQ(m.TotalState, 2);
    // The count and both lists must agree in length, also before anything has been set.
    EXPECT_EQ(m.StateTxts.size(), 2);
    EXPECT_EQ(m.StateVals, (QList<quint32>{0, 0}));
    EXPECT_EQ(m.CurPt, 0);
}

// One choice of state. ValKind is 0 for a bit, 16 or 17 for a 16 or 32 bit number; ValType 1 makes
// it signed; Want is the expected CurPt.
struct TMsgSelCase {
    const char* Name;
    quint8 ValKind, ValType, Reverse;
    QList<quint32> Vals;
    quint32 Value;
    int Want;
};

TEST(MsgTxt, ChoosesTheStateByBitOrThreshold)
{
    // Unsigned values take the last state whose threshold is not above the value: 15 against 0,
    // 10, 20 gives state 1. Reverse and signed values take the first such state, so the same list
    // gives 0. Without a match state 0 is used. In Signed16UsesLowBits 0x1FFFF counts as -1 and
    // state 0 fits 4; as a full number it would be too large and state 1 would win.
    const TMsgSelCase cases[] = {
        {"BitOff", 0, 0, 0, {0, 10, 20}, 0, 0},
        {"BitOnWhateverTheCount", 0, 0, 0, {0, 10, 20}, 7, 1},
        {"UnsignedBetween", 16, 0, 0, {0, 10, 20}, 15, 1},
        {"UnsignedAbove", 16, 0, 0, {0, 10, 20}, 25, 2},
        {"UnsignedBelowSecond", 16, 0, 0, {0, 10, 20}, 5, 0},
        {"UnsignedNoMatch", 16, 0, 0, {10, 20}, 5, 0},
        {"ReverseTakesTheLowest", 16, 0, 1, {0, 10, 20}, 15, 0},
        {"ReverseDescending", 16, 0, 1, {20, 10, 0}, 15, 1},
        // Signed: the first threshold not above the value.
        {"SignedFirstNotAbove", 16, 1, 0, {0, 10, 20}, 15, 0},
        {"SignedDescending", 16, 1, 0, {20, 10, 0}, 15, 1},
        {"Signed16Negative", 16, 1, 0, {0xFFFF, 0xFFF6}, 0xFFF8, 1},  // -1, -10; -8
        {"Signed16UsesLowBits", 16, 1, 0, {0x1FFFF, 3}, 4, 0},     // -1 as 16 bits
        {"Signed32Negative", 17, 1, 0, {0, 0xFFFFFFF0}, 0xFFFFFFFF, 1},
        {"Unsigned32Large", 17, 0, 0, {0, 0x80000000}, 0xFFFFFFFF, 1},
    };
    for (const TMsgSelCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMsgTxt m;
        // Sets the number of states before the thresholds are replaced, so the list matches the
        // count.
        m.SetStateNum(quint8(c.Vals.size()));
        m.StateVals = c.Vals;
        m.ValKind = c.ValKind;
        m.ValType = c.ValType;
        m.Reverse = c.Reverse;
        m.CurRangeSelect(c.Value);
        EXPECT_EQ(m.CurVal, c.Value);
        EXPECT_EQ(m.CurPt, c.Want);
    }
}

TEST(MsgTxt, ShowsTheCurrentTextOrItsMirrorWhenReversed)
{
    TMsgTxt m;
    Fill(m, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    m.StateVals = {0, 10, 20};
    m.ValKind = 16;
    m.SetMsgPt(1);
    EXPECT_EQ(Rows(m.ObjBmp.Image()), Rows(TPicCheck::Texts(20, 10, TPanelFont::Font(0), {{0, 0, "B"}})));
    m.Reverse = 1;
    // 15 selects state 0, the first threshold not above it, but the text comes from the mirrored
    // place, 3 - 1 - 0 = 2, hence C. CurPt keeps the unmirrored number.
    m.CurRangeSelect(15);
    EXPECT_EQ(m.CurPt, 0);
    EXPECT_EQ(Rows(m.ObjBmp.Image()), Rows(TPicCheck::Texts(20, 10, TPanelFont::Font(0), {{0, 0, "C"}})));
}

TEST(MsgTxt, BlinksAndScrolls)
{
    TMsgTxt m;
    Fill(m, {QStringLiteral("A"), QStringLiteral("B")});
    m.Effect = 0x10;
    // With effect 0x10 BlinkOn decides whether the text is drawn: 0 leaves the bitmap white, 1
    // shows the selected text.
    m.BlinkOn = 0;
    m.CurRangeSelect(0);
    EXPECT_EQ(Rows(m.ObjBmp.Image()), Rows(TMonoBmp::Make(20, 10)));
    m.BlinkOn = 1;
    m.CurRangeSelect(0);
    EXPECT_EQ(Rows(m.ObjBmp.Image()), Rows(TPicCheck::Texts(20, 10, TPanelFont::Font(0), {{0, 0, "A"}})));

    // Leftward: -1 wraps to the last column; the part past the edge comes in at the left.
    m.Effect = 0x22;
    m.ScrollPos = -1;
    m.CurRangeSelect(1);
    EXPECT_EQ(m.ScrollPos, 19);
    EXPECT_EQ(Rows(m.ObjBmp.Image()),
              Rows(TPicCheck::Texts(20, 10, TPanelFont::Font(0), {{19, 0, "B"}, {-1, 0, "B"}})));
    // Upward: moved down by ScrollPos rows.
    m.Effect = 0x20;
    // The second copy sits one bitmap height higher, 3 - 10 = -7. The last of the font's eight
    // rows falls on row 10, just outside, and comes back on row 0.
    m.ScrollPos = 3;
    m.CurRangeSelect(1);
    EXPECT_EQ(Rows(m.ObjBmp.Image()),
              Rows(TPicCheck::Texts(20, 10, TPanelFont::Font(0), {{0, 3, "B"}, {0, -7, "B"}})));
    // Downward and rightward wrap at the full size.
    m.Effect = 0x21;
    // Vertical scrolling wraps at the height, 10, and horizontal scrolling at the width, 20; both
    // positions return to 0.
    m.ScrollPos = 10;
    m.CurRangeSelect(1);
    EXPECT_EQ(m.ScrollPos, 0);
    m.Effect = 0x23;
    m.ScrollPos = 20;
    m.CurRangeSelect(1);
    EXPECT_EQ(m.ScrollPos, 0);
}

TEST(MsgTxt, StateCountKeepsThresholdsAndTexts)
{
    TMsgTxt m;
    Fill(m, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    m.StateVals = {5, 10, 20};
    m.SetMsgPt(2);
    // Shrinking drops the states at the end, and CurPt, which pointed at one of them, falls back
    // to 0.
    m.SetStateNum(1);
    EXPECT_EQ(m.TotalState, 1);
    EXPECT_EQ(m.StateVals, QList<quint32>{5});
    EXPECT_EQ(m.StateTxts.size(), 1);
    EXPECT_EQ(m.StateTxts[0].WideText, QStringLiteral("A"));
    EXPECT_EQ(m.CurPt, 0);
    m.SetStateNum(3);
    // Growing again brings empty states, not the old ones: 10 and 20 are gone and the new
    // thresholds are 0.
    EXPECT_EQ(m.StateVals, (QList<quint32>{5, 0, 0}));
    EXPECT_EQ(m.StateTxts.size(), 3);
    EXPECT_EQ(m.StateTxts[2].Length, 0);
    EXPECT_EQ(m.CurPt, 0);
    m.SetStateNum(0);
    // -1 marks that no state exists, so CurPt must not be used as an index without a check.
    EXPECT_EQ(m.CurPt, -1);
    m.CurRangeSelect(1);  // no states: nothing to show, nothing read
    EXPECT_EQ(Rows(m.ObjBmp.Image()), Rows(TMonoBmp::Make(20, 10)));
    EXPECT_FALSE(m.SetStateTxt(0, QStringLiteral("X")));
}

TEST(MsgTxt, TooLongTextIsReportedWhereItIsSetAndCutWhenPainted)
{
    TMsgTxt m;
    m.ObjFont = TPanelFont::Font(0);  // 5 pixels a character
    // The limit itself is allowed: 50 * 5 = 250 passes, 51 * 5 = 255 is reported. False does not
    // mean refused here, as the long text is stored all the same.
    EXPECT_TRUE(m.SetStateTxt(0, QString(50, QLatin1Char('W'))));  // 250 pixels
    EXPECT_FALSE(m.TxtTooLong(0));
    EXPECT_FALSE(m.SetStateTxt(1, QString(51, QLatin1Char('W'))));
    EXPECT_TRUE(m.TxtTooLong(1));
    EXPECT_EQ(m.StateTxts[1].Length, 51);  // kept
    EXPECT_STREQ(TMsgTxt::TooLongTxt, "Message Length > 250!!");
    m.SetMsgPt(1);
    EXPECT_EQ(m.BmpWidth(), 20);
    // The bitmap stays 20 pixels wide, which leaves room for four characters of 5 pixels.
    EXPECT_EQ(Rows(m.ObjBmp.Image()), Rows(TPicCheck::Texts(20, 10, TPanelFont::Font(0), {{0, 0, "WWWW"}})));
}

TEST(MsgTxt, MessagePicturesAndDots)
{
    TMsgTxt m;
    Fill(m, {QStringLiteral("AB"), QString()});
    EXPECT_EQ(m.TxtWidth(0), 10);
    EXPECT_EQ(m.TxtHeight(0), 8);
    QByteArray buf;
    // The data covers the text's own 10 x 8 area, not the 20 x 10 bitmap of the object.
    m.MsgBmpDataGet(buf, 0);
    EXPECT_EQ(buf, TPanelImage::Pack(TPicCheck::Texts(10, 8, TPanelFont::Font(0), {{0, 0, "AB"}})));
    buf.clear();
    m.MsgBmpDataGet(buf, 1);
    // Neither an empty text nor an index beyond the two states adds bytes to the buffer.
    m.MsgBmpDataGet(buf, 9);
    EXPECT_TRUE(buf.isEmpty());

    // With 2 x 2 dots every panel pixel is a block and the bitmap keeps its size.
    m.DotWidth = m.DotHeight = 2;
    // 40 x 20 pixels in 2 x 2 dots make a panel of 20 x 10. Halving the coordinates finds the
    // panel pixel, so columns 6 and 7 must both match panel column 3.
    m.ObjBmp.SetSize(40, 20);
    m.SetMsgPt(0);
    EXPECT_EQ(m.BmpWidth(), 40);
    const QImage panel = TPicCheck::Texts(20, 10, TPanelFont::Font(0), {{0, 0, "AB"}});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(m.ObjBmp.Black(x, y), TMonoBmp::Black(panel, x / 2, y / 2)) << x << "," << y;
}

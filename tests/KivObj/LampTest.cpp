/*
 * Checks how lamp objects turn a picture number into pixels. The expected picture comes from the
 * resource lookup, whose names and pictures the first two tests check on their own. A lamp's
 * bitmap is sampled back to one pixel per dot before it is compared, so the same helper works at
 * different dot sizes. Several cases write fields directly and then call a setter or a repaint,
 * because the bitmap is compared after that call and not after the assignment.
 */
#include "KivObj/TKivAdvDevBmp.h"
#include "KivObj/TKivDevBmp.h"
#include "KivObj/TLampRes.h"
#include "KivObj/TMonoBmp.h"
#include "KivObj/TVrgBmp.h"

#include "support/KivObj/TPicCheck.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// What a lamp shows for picture number n, in panel pixels.
QImage Shown(int n)
{
    return TMonoBmp::FromImage(TLampRes::Picture(n));
}

bool Shows(const TKivObj& o, int n)
{
    return TPicCheck::Same(TMonoBmp::SampleCells(o.ObjBmp.Image(), o.DotWidth, o.DotHeight), Shown(n));
}

// The placeholder as it stands: only its dark bar is black.
bool ShowsPlaceholder(const TKivObj& o)
{
    const QImage& img = o.ObjBmp.Image();
    // A smaller bitmap cannot hold the 16 by 16 picture, so it is refused before a pixel is read.
    if (img.width() < 16 || img.height() < 16)
        return false;
    // Rows 14 and 15 must be black and the 14 rows above them white, which makes 2 * 16 = 32 black
    // pixels.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (TMonoBmp::Black(img, x * o.DotWidth, y * o.DotHeight) != (y >= 14))
                return false;
    return true;
}

TEST(LampPictures, NamesAndNumbers)
{
    // Numbers run one behind the names, so 5 gives BIT-6. From 18 on the name stays at BIT-18, the
    // last picture, except for 255, which stands for the placeholder BIT-0.
    const struct {
        int N;
        const char* Name;
    } cases[] = {{0, "BIT-1"}, {5, "BIT-6"}, {17, "BIT-18"}, {18, "BIT-18"}, {254, "BIT-18"}, {255, "BIT-0"}};
    for (const auto& c : cases)
        EXPECT_EQ(TLampRes::NameOf(c.N), QLatin1String(c.Name)) << c.N;
    // A name that matches no picture gives a null image: 19 is past the last one, and neither a
    // leading zero nor a V before the number 1 is accepted.
    for (const char* bad : {"BIT-19", "BIT-", "BIT-01", "VBIT-1", "BIT-x"})
        EXPECT_TRUE(TLampRes::Bitmap(QLatin1String(bad)).isNull()) << bad;
    EXPECT_FALSE(TLampRes::Bitmap(QStringLiteral("vbit-0")).isNull());
}

TEST(LampPictures, EighteenDistinctPicturesAndAGreyPlaceholder)
{
    std::set<QByteArray> seen;
    for (int n = 0; n < 18; ++n) {
        const QImage colour = TLampRes::Bitmap(TLampRes::NameOf(n));
        ASSERT_EQ(colour.size(), QSize(16, 16)) << n;
        const QImage bw = Shown(n);
        const int black = TPicCheck::BlackCount(bw);
        // These bounds rule out a nearly blank picture and a solid one, since 16 * 16 = 256.
        EXPECT_GT(black, 20) << n;
        EXPECT_LT(black, 256) << n;
        // This constructor copies the bytes, so the key stays valid in the set after bw is gone.
        const QByteArray key(reinterpret_cast<const char*>(bw.constBits()), bw.sizeInBytes());
        EXPECT_TRUE(seen.insert(key).second) << "picture " << n << " repeats another";
    }
    // The placeholder is grey: the threshold would turn it black, as it stands it is not.
    const QImage grey = TLampRes::Bitmap(QStringLiteral("BIT-0"));
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(grey.pixel(8, 8) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(TLampRes::Bitmap(QStringLiteral("VBIT-0")), grey);
    // BmpModify changes the image it is given, so it gets a copy and grey stays as loaded for the
    // last check.
    QImage thresholded = grey;
    TKivObj::BmpModify(thresholded);
    EXPECT_GT(TPicCheck::BlackCount(TMonoBmp::FromImage(thresholded)), 200);
    EXPECT_EQ(TPicCheck::BlackCount(TMonoBmp::FromImage(grey)), 32);  // the dark bar
}

TEST(DeviceLamp, NewLampShowsThePlaceholderUntilRepainted)
{
    TKivDevBmp l;
    EXPECT_EQ(l.ObjType, 3);
    EXPECT_EQ(l.RdAddr, 2048);
    EXPECT_TRUE(l.RdAddrTxt.isEmpty());
    EXPECT_EQ(l.RdStation, 1);
    EXPECT_EQ(l.RdNameFlag, 1);
    EXPECT_EQ(l.OnBmp, 0);
    EXPECT_EQ(l.OffBmp, 0);
    EXPECT_EQ(l.CurPt, 0);
    EXPECT_FALSE(l.BmpFollowSize);
    EXPECT_EQ(l.Width, 16);
    EXPECT_TRUE(ShowsPlaceholder(l));
    // OnBmp and OffBmp are both 0, so the repaint must bring up picture 0 whichever of them it
    // takes.
    l.BmpRePaint();
    EXPECT_TRUE(Shows(l, 0));

    TKivAdvDevBmp a;
    EXPECT_EQ(a.AdvParamLo, 0);
    EXPECT_EQ(a.AdvMemFlag, 0);
    EXPECT_TRUE(Shows(a, 0));  // at once
}

TEST(DeviceLamp, PictureSettersKeepTheNumberGiven)
{
    TKivDevBmp l;
    l.SetOnBmp(0);
    EXPECT_TRUE(Shows(l, 0));
    EXPECT_TRUE(l.ObjBmp.Black(5, 0));  // the circle's top
    EXPECT_FALSE(l.ObjBmp.Black(7, 7));
    l.SetOnBmp(255);
    EXPECT_EQ(l.OnBmp, 255);
    EXPECT_TRUE(ShowsPlaceholder(l));
    // The field keeps 40, while the drawing falls back to 17, the highest picture number.
    l.SetOffBmp(40);
    EXPECT_EQ(l.OffBmp, 40);
    EXPECT_TRUE(Shows(l, 17));
    EXPECT_TRUE(l.ObjBmp.Black(4, 4));  // its mark in the upper left
}

TEST(DeviceLamp, StateChoosesOnOrOff)
{
    TKivDevBmp l;
    l.OnBmp = 1;
    l.OffBmp = 13;
    l.SetCurPt(1);
    EXPECT_TRUE(Shows(l, 1));
    l.SetCurPt(0);
    EXPECT_TRUE(Shows(l, 13));
    // SetCurPt and BmpRePaint treat states above 1 differently, and both results are pinned here.
    // Merging the two paths would break one of the expectations.
    l.SetCurPt(2);
    EXPECT_EQ(l.CurPt, 2);
    EXPECT_TRUE(Shows(l, 13));  // only 1 is on here
    l.BmpRePaint();
    EXPECT_TRUE(Shows(l, 1));  // any state but 0 is on here
}

TEST(DeviceLamp, DotsMakeBlocks)
{
    TKivDevBmp l;
    l.DotWidth = 2;
    l.DotHeight = 3;
    l.SetOnBmp(2);
    EXPECT_EQ(l.ObjBmp.Width(), 32);
    EXPECT_EQ(l.ObjBmp.Height(), 48);
    EXPECT_TRUE(Shows(l, 2));
    // Integer division finds the top left pixel of the block: (5, 7) belongs to the block at (4,
    // 6) and must have its colour.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(l.ObjBmp.Black(x, y), l.ObjBmp.Black(x / 2 * 2, y / 3 * 3)) << x << "," << y;
}

TEST(ValueRangeLamp, NewLampShowsItsPlaceholder)
{
    TVrgBmp v;
    EXPECT_EQ(v.ObjType, 4);
    EXPECT_EQ(v.RdAddr, 4096);
    EXPECT_EQ(v.TotalState, 5);
    EXPECT_EQ(v.CurPt, -1);
    EXPECT_EQ(v.RdStation, 1);
    EXPECT_EQ(v.Width, 16);
    EXPECT_TRUE(ShowsPlaceholder(v));
    // CurPt is still -1, which selects no range, so a repaint keeps the placeholder. An index past
    // the five ranges, such as 9, does the same.
    v.BmpRePaint();  // no range yet
    EXPECT_TRUE(ShowsPlaceholder(v));
    v.SetCurPt(9);
    EXPECT_TRUE(ShowsPlaceholder(v));
}

struct TRangeCase {
    quint8 Order, ValType, ValLen;
    std::array<quint32, 5> Thresholds;
    quint32 Value;
    int Range;
};

TEST(ValueRangeLamp, ChoosesTheLastMatchingRange)
{
    const std::array<quint32, 5> steps{0, 20, 40, 60, 80};
    // With the steps above, 50 reaches 40 but not 60 and so gives range 2. A value below every
    // threshold gives 4, the last range, in both orders.
    const TRangeCase cases[] = {
        {0, 0, 0, steps, 50, 2},
        {0, 0, 0, steps, 80, 4},
        {0, 0, 0, steps, 10, 0},
        {0, 0, 0, {10, 20, 30, 40, 50}, 5, 4},  // below every threshold
        {1, 0, 0, steps, 50, 2},
        {1, 0, 0, steps, 85, 4},
        {1, 0, 0, steps, 0, 0},
        {1, 0, 0, {10, 20, 30, 40, 50}, 5, 4},
        {0, 1, 0, {0xFFF6, 100, 200, 300, 400}, 0, 0},      // signed 16-bit: -10
        {0, 0, 0, {0xFFF6, 100, 200, 300, 400}, 0, 4},      // unsigned: 65526
        {0, 1, 1, {0xFFFFFFF6, 100, 200, 300, 400}, 0, 4},  // 32-bit thresholds stay unsigned
    };
    for (const TRangeCase& c : cases) {
        TVrgBmp v;
        v.RangeOrder = c.Order;
        v.ValType = c.ValType;
        v.ValLen = c.ValLen;
        v.RangeVal = c.Thresholds;
        v.SetCurrentRange(c.Value);
        EXPECT_EQ(v.CurPt, c.Range) << "order " << int(c.Order) << " value " << c.Value;
        EXPECT_EQ(v.CurVal, c.Value);
    }
}

TEST(ValueRangeLamp, RangesShowTheirPictures)
{
    TVrgBmp v;
    // The entries are picture numbers and follow the usual rules: 255 shows the placeholder and 30
    // shows 17. In reverse order range 0 takes entry 4 and range 4 takes entry 0, while range 2
    // stays in the middle.
    v.RangeBmp = {1, 4, 6, 255, 30};
    v.SetCurPt(2);
    EXPECT_TRUE(Shows(v, 6));
    v.SetCurPt(3);
    EXPECT_TRUE(ShowsPlaceholder(v));
    v.SetCurPt(4);
    EXPECT_TRUE(Shows(v, 17));
    v.RangeOrder = 1;  // reverse order
    v.SetCurPt(0);
    EXPECT_TRUE(Shows(v, 17));
    v.SetCurPt(2);
    EXPECT_TRUE(Shows(v, 6));
    v.SetCurPt(4);
    EXPECT_TRUE(Shows(v, 1));
}

TEST(ValueRangeLamp, StateCountAloneChangesNoPicture)
{
    TVrgBmp v;
    v.RangeBmp = {1, 4, 6, 9, 13};
    v.SetCurPt(1);
    const QImage before = v.ObjBmp.Image();
    v.SetStateNum(2);
    EXPECT_EQ(v.TotalState, 2);
    EXPECT_TRUE(TPicCheck::Same(v.ObjBmp.Image(), before));
    // Nine states are more than the five entries of RangeBmp, yet the chosen range stops at index
    // 4, whose picture is 13.
    v.SetStateNum(9);
    v.SetCurrentRange(1000);
    EXPECT_EQ(v.CurPt, 4);
    EXPECT_TRUE(Shows(v, 13));
}

} // namespace

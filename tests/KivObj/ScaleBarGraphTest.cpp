/*
 * Checks the scale and bar graph by their pixels, and the scale's labels also by their text. The
 * helpers cut through a bitmap at one row or column and return the black positions, so a test can
 * choose a row that only certain ticks reach and compare exact places. Setting a property leaves
 * the picture as it was, so BmpRePaint must come before the pixels are read; the labels follow the
 * fields without it.
 */
#include "KivObj/TProgBar.h"
#include "KivObj/TScale.h"

#include "support/KivObj/TPicCheck.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Rows or columns of a picture that are black at a given column or row.
std::set<int> BlackRowsAt(const TKivBitmap& b, int x)
{
    std::set<int> rows;
    for (int y = 0; y < b.Height(); ++y)
        if (b.Black(x, y))
            rows.insert(y);
    return rows;
}

// A row crossed only by ticks gives the tick positions; a row on the baseline gives its length.
std::set<int> BlackColumnsAt(const TKivBitmap& b, int y)
{
    std::set<int> cols;
    for (int x = 0; x < b.Width(); ++x)
        if (b.Black(x, y))
            cols.insert(x);
    return cols;
}

QStringList Labels(const TScale& s)
{
    QStringList l;
    for (int i = 0; i < s.MainTicks; ++i)
        l << s.TickLabel(i);
    return l;
}

TEST(Scale, NewScaleShowsItsLabelsAlongTheTop)
{
    TScale s;
    EXPECT_EQ(s.ObjType, 7);
    EXPECT_EQ(s.ScaleDir, 0);
    EXPECT_EQ(s.MainTicks, 5);
    EXPECT_EQ(s.SubTicks, 2);
    EXPECT_EQ(s.ScaleAux, 1);
    EXPECT_EQ(s.ScaleMax, 100);
    EXPECT_EQ(s.ScaleMin, 0);
    EXPECT_TRUE(s.BmpFollowSize);
    EXPECT_FALSE(s.PaintMode);
    EXPECT_EQ(s.CellWidth, 5);
    EXPECT_EQ(s.ObjBmp.Width(), 30);
    EXPECT_EQ(s.ObjBmp.Height(), 10);
    EXPECT_EQ(Labels(s), QStringList({"0", "25", "50", "75", "100"}));
    // Drawn at construction: "0" at the left edge, "100" flush with the right edge; the
    // middle labels centred on their ticks (pitch 7).
    const QImage& img = s.ObjBmp.Image();
    EXPECT_TRUE(TPicCheck::HasInk(img, s.ObjFont, 0, 0, QStringLiteral("0")));
    // "100" takes three cells of 5, so it starts at 30 - 15 = 15. "25" takes two and is centred on
    // the second tick at 1 + 7 = 8, so it starts at 3.
    EXPECT_TRUE(TPicCheck::HasInk(img, s.ObjFont, 15, 0, QStringLiteral("100")));
    EXPECT_TRUE(TPicCheck::HasInk(img, s.ObjFont, 3, 0, QStringLiteral("25")));
    // The baseline leaves out its end point, which the last tick fills.
    EXPECT_EQ(BlackColumnsAt(s.ObjBmp, 9).size(), 29u);
    // The first tick and the baseline both start at x 1, so column 0 stays white.
    EXPECT_FALSE(s.ObjBmp.Black(0, 9));
}

// Labels must hold one entry per main tick, since the whole list is compared.
struct TLabelCase {
    qint32 Min, Max;
    quint8 Ticks, Dir;
    QStringList Labels;
};

TEST(Scale, LabelsStepByTheTruncatedPitchAndEndAtTheLimit)
{
    // The pitch is cut to a whole number and the last label is the limit itself: 10 / 3 gives 3,
    // so 0, 3, 6 and then 10 instead of 9. Over the full 32-bit range the span is 4294967295, more
    // than a qint32 holds, and half of it, cut to 2147483647, leads from the minimum to -1.
    const TLabelCase cases[] = {
        {0, 10, 4, 0, {"0", "3", "6", "10"}},
        {0, 10, 4, 0x10, {"10", "7", "4", "0"}},
        {0, 10, 4, 0x13, {"10", "7", "4", "0"}},  // any value above 15 counts down
        {-50, 50, 5, 0, {"-50", "-25", "0", "25", "50"}},
        {INT32_MIN, INT32_MAX, 3, 0, {"-2147483648", "-1", "2147483647"}},
        {INT32_MIN, INT32_MAX, 3, 0x10, {"2147483647", "0", "-2147483648"}},
    };
    for (const TLabelCase& c : cases) {
        TScale s;
        s.ScaleMin = c.Min;
        s.ScaleMax = c.Max;
        s.MainTicks = c.Ticks;
        s.ScaleDir = c.Dir;
        EXPECT_EQ(Labels(s), c.Labels) << c.Min << ".." << c.Max << " dir " << int(c.Dir);
        s.BmpRePaint();
    }
}

TEST(Scale, TopSpacesMainTicksByARealPitchTheOthersByAnIntegerOne)
{
    TScale s;
    // The expected ticks follow a pitch of (31 - 2) / 3 = 9.67 from x 1, cut to whole pixels: 1,
    // 10, 20, 30.
    s.ObjBmp.SetSize(31, 30);
    s.MainTicks = 4;
    s.BmpRePaint();
    // Below the labels only the main ticks reach row 12; sub ticks start at row 22.
    EXPECT_EQ(BlackColumnsAt(s.ObjBmp, 16), (std::set<int>{1, 10, 20, 30}));
    // Four main ticks, and two sub ticks in each of the three gaps between them.
    EXPECT_EQ(BlackColumnsAt(s.ObjBmp, 25).size(), 4u + 6u);
    EXPECT_EQ(BlackColumnsAt(s.ObjBmp, 29).size(), 30u);  // the baseline from x 1 and the last tick

    s.ScaleDir = 1;
    s.BmpRePaint();
    // With the whole pitch of 9 the last tick stands at x 28, inside the line, so it can't fill
    // the end point as it does along the top.
    EXPECT_EQ(BlackColumnsAt(s.ObjBmp, 1).size(), 29u);  // a line leaves out its end
    EXPECT_EQ(BlackColumnsAt(s.ObjBmp, 10), (std::set<int>{1, 10, 19, 28}));  // pitch 9
    EXPECT_EQ(BlackColumnsAt(s.ObjBmp, 5).size(), 4u + 6u);
    EXPECT_TRUE(TPicCheck::HasInk(s.ObjBmp.Image(), s.ObjFont, 0, 30 - 12, QStringLiteral("0")));
}

TEST(Scale, SideScalesTickDownTheirHeight)
{
    for (quint8 dir : {quint8(2), quint8(3)}) {
        TScale s;
        s.ObjBmp.SetSize(30, 60);
        s.ScaleDir = dir;
        s.BmpRePaint();
        // Pitch (60 - 12) / 4 = 12 from half the control font's height.
        const int mainOnly = dir == 2 ? 18 : 10;
        // Side 2 has its baseline at column 29 and side 3 at column 1, so the columns probed for
        // main ticks, sub ticks and baseline are chosen per side.
        EXPECT_EQ(BlackRowsAt(s.ObjBmp, mainOnly), (std::set<int>{6, 18, 30, 42, 54})) << int(dir);
        const int both = dir == 2 ? 26 : 4;
        // Five main ticks, and two sub ticks in each of the four gaps.
        EXPECT_EQ(BlackRowsAt(s.ObjBmp, both).size(), 5u + 8u) << int(dir);
        const int base = dir == 2 ? 29 : 1;
        EXPECT_EQ(BlackRowsAt(s.ObjBmp, base).size(), 49u) << int(dir);  // rows 6-53 and the last tick
        if (dir == 2) {
            // "25" is ten pixels wide: on side 2 it ends at the middle of the bitmap, on side 3 it
            // starts there.
            EXPECT_TRUE(TPicCheck::HasInk(s.ObjBmp.Image(), s.ObjFont, 15 - 10, 18 - 4, QStringLiteral("25")));
        } else {
            EXPECT_TRUE(TPicCheck::HasInk(s.ObjBmp.Image(), s.ObjFont, 15, 12, QStringLiteral("25")));
        }
    }
}

TEST(Scale, OddSettingsDrawWithoutFailing)
{
    // With fewer than two main ticks there is no gap to take a pitch from, and the picture must
    // stay blank.
    for (quint8 ticks : {quint8(0), quint8(1)}) {
        TScale s;
        s.MainTicks = ticks;
        s.BmpRePaint();
        EXPECT_EQ(TPicCheck::BlackCount(s.ObjBmp.Image()), 0);
    }
    TScale s;
    s.ScaleDir = 4;  // no such side: a cleared bitmap
    s.BmpRePaint();
    EXPECT_EQ(TPicCheck::BlackCount(s.ObjBmp.Image()), 0);
    s.ScaleDir = 0;
    s.SubTicks = 0;
    s.BmpRePaint();
    // Row 8 lies just above the baseline, so without sub ticks only the five main ones cross it.
    EXPECT_EQ(BlackColumnsAt(s.ObjBmp, 8).size(), 5u);
    // With no width there are no pixels to check; the repaint only has to return and leave the
    // height alone.
    s.ObjBmp.SetSize(0, 10);
    s.BmpRePaint();
    EXPECT_EQ(s.ObjBmp.Height(), 10);
}

TEST(BarGraph, NewBarIsHalfFullFromTheBottom)
{
    TProgBar b;
    EXPECT_EQ(b.ObjType, 8);
    EXPECT_EQ(b.RdAddr, 4096);
    EXPECT_TRUE(b.RdAddrTxt.isEmpty());
    EXPECT_EQ(b.MaxVal, 65535);
    EXPECT_EQ(b.MinVal, 0);
    EXPECT_EQ(b.RdStation, 1);
    EXPECT_EQ(b.ProgBarDirect, 0);
    EXPECT_TRUE(b.BmpFollowSize);
    EXPECT_EQ(b.Width, 10);
    EXPECT_EQ(b.Height, 20);
    EXPECT_EQ(b.ObjBmp.Height(), 20);
    EXPECT_EQ(BlackColumnsAt(b.ObjBmp, 5).size(), 2u);   // frame only
    EXPECT_EQ(BlackColumnsAt(b.ObjBmp, 10).size(), 10u);  // lower half filled
}

// The expected fill for one bar, given apart from the frame.
struct TBarCase {
    int W, H;
    quint8 Dir;
    int L, T, R, B;  // the filled rectangle, right and bottom outside it; empty when L == R
};

TEST(BarGraph, FillsHalfInItsDirection)
{
    // The half is cut to whole pixels and the odd one goes to the right or lower part: a width of
    // 9 fills columns 4 to 8 in direction 2 but only 0 to 3 in direction 3. Direction 4 has no
    // fill.
    const TBarCase cases[] = {
        {10, 20, 0, 0, 10, 10, 20}, {10, 20, 1, 0, 0, 10, 10}, {9, 20, 2, 4, 0, 9, 20},
        {9, 20, 3, 0, 0, 4, 20},    {9, 21, 0, 0, 10, 9, 21},  {10, 20, 4, 0, 0, 0, 0},
    };
    for (const TBarCase& c : cases) {
        TProgBar b;
        b.ObjBmp.SetSize(c.W, c.H);
        b.SetBarDir(c.Dir);
        b.BmpRePaint();
        for (int y = 0; y < c.H; ++y)
            for (int x = 0; x < c.W; ++x) {
                const bool frame = x == 0 || y == 0 || x == c.W - 1 || y == c.H - 1;
                const bool fill = x >= c.L && x < c.R && y >= c.T && y < c.B;
                // The assertion ends the test at the first wrong pixel, so the picture is printed
                // once and not for each pixel.
                ASSERT_EQ(b.ObjBmp.Black(x, y), frame || fill)
                    << "dir " << int(c.Dir) << " at " << x << "," << y << qPrintable(TPicCheck::Ascii(b.ObjBmp.Image()));
            }
    }
}

TEST(BarGraph, DirectionAloneDoesNotRepaint)
{
    TProgBar b;
    // A QImage copy keeps its own pixels once either side is written to, so this stays the old
    // picture even if the bar redraws.
    const QImage before = b.ObjBmp.Image();
    b.SetBarDir(1);
    EXPECT_EQ(b.ProgBarDirect, 1);
    EXPECT_TRUE(TPicCheck::Same(b.ObjBmp.Image(), before));
}

} // namespace

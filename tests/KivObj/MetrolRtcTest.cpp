/*
 * Checks the named one-bit pictures in the resources, then the two objects that show them. The
 * parameterised suite fixes the size of the pictures and proves they have ink, which lets the
 * later tests take TKivRes::Bitmap as their expected image. TMetrol and TRtc build a picture name
 * from their settings, and BmpRePaint brings that picture into ObjBmp. The tests therefore change
 * settings first, repaint, and only then compare pixels.
 */
#include "KivObj/TKivRes.h"
#include "KivObj/TListBmp.h"
#include "KivObj/TMetrol.h"
#include "KivObj/TMonoBmp.h"
#include "KivObj/TRtc.h"

#include <gtest/gtest.h>

namespace {

struct TResCase {
    const char* Name;
    int Width, Height;
};

class Pictures : public ::testing::TestWithParam<TResCase> {};

TEST_P(Pictures, HaveTheirSizeAndInk)
{
    const TResCase& c = GetParam();
    const QImage img = TKivRes::Bitmap(QLatin1String(c.Name));
    // A null image ends this case here, because the size checks and the pixel count below would
    // only add noise.
    ASSERT_FALSE(img.isNull()) << c.Name;
    EXPECT_EQ(img.width(), c.Width) << c.Name;
    EXPECT_EQ(img.height(), c.Height) << c.Name;
    int black = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            black += TMonoBmp::Black(img, x, y);
    // A picture of the right size could still be blank; asking for more than four black pixels
    // catches that.
    EXPECT_GT(black, 4) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    UnitsAndClock, Pictures,
    ::testing::Values(
        TResCase{"SLENGTH_1", 14, 10}, TResCase{"SLENGTH_2", 7, 10}, TResCase{"SLENGTH_3", 14, 10},
        TResCase{"SLENGTH_4", 15, 10}, TResCase{"SLENGTH_5", 24, 10}, TResCase{"SLENGTH_6", 12, 10},
        TResCase{"SLENGTH_7", 11, 10}, TResCase{"SSQUARE_1", 17, 12}, TResCase{"SSQUARE_2", 11, 10},
        TResCase{"SSQUARE_3", 17, 10}, TResCase{"SSQUARE_4", 23, 10}, TResCase{"SSQUARE_5", 14, 10},
        TResCase{"SSQUARE_6", 15, 10}, TResCase{"SCUBIC_1", 11, 10}, TResCase{"SCUBIC_2", 17, 10},
        TResCase{"SCUBIC_3", 14, 10}, TResCase{"SCUBIC_4", 13, 10}, TResCase{"SWEIGHT_1", 12, 13},
        TResCase{"SWEIGHT_2", 5, 12}, TResCase{"SWEIGHT_3", 16, 11}, TResCase{"SWEIGHT_4", 5, 9},
        TResCase{"SSPD_1", 23, 12}, TResCase{"SSPD_2", 20, 12}, TResCase{"SSPD_3", 24, 12},
        TResCase{"SSPD_4", 28, 14}, TResCase{"STIME_1", 18, 10}, TResCase{"STIME_2", 8, 10},
        TResCase{"STIME_3", 22, 10}, TResCase{"STIME_4", 8, 10}, TResCase{"STEMP_1", 9, 10},
        TResCase{"STEMP_2", 9, 10}, TResCase{"HHMMSS_805", 40, 8}, TResCase{"HHMMSS_808", 64, 8},
        TResCase{"HHMMSS_1208", 64, 12}, TResCase{"HHMMSS_1608", 64, 16}, TResCase{"SUN_805", 15, 8},
        TResCase{"SUN_808", 24, 8}, TResCase{"SUN_1208", 24, 12}, TResCase{"SUN_1608", 24, 16},
        TResCase{"YYYYMMSS_805", 50, 8}, TResCase{"YYYYMMSS_808", 80, 8}, TResCase{"YYYYMMSS_1208", 80, 12},
        TResCase{"YYYYMMSS_1608", 80, 16}));

} // namespace

TEST(KivRes, UnknownNamesHaveNoPicture)
{
    // SLENGTH_8 is one past the last length picture in the table above. It and the empty name must
    // give a null image, which callers can test for.
    EXPECT_TRUE(TKivRes::Bitmap(QStringLiteral("SLENGTH_8")).isNull());
    EXPECT_TRUE(TKivRes::Bitmap(QString()).isNull());
    EXPECT_FALSE(TKivRes::Exists(QStringLiteral("STEMP_3")));
}

TEST(Metrol, TakesThePictureSize)
{
    TMetrol m;
    EXPECT_EQ(m.ObjType, 19);
    EXPECT_EQ(m.ResName, QStringLiteral("SLENGTH_1"));
    EXPECT_EQ(m.BmpWidth(), 14);
    EXPECT_EQ(m.BmpHeight(), 10);
    // Size 2 doubles the 14 x 10 picture, so the object measures 28 x 20 after the repaint.
    m.SetObjSize(2);
    m.BmpRePaint();
    EXPECT_EQ(m.Width, 28);
    EXPECT_EQ(m.Height, 20);
    // A size set by hand is undone by the next repaint.
    m.SetWidth(60);
    m.BmpRePaint();
    EXPECT_EQ(m.Width, 28);

    TMetrol dots;
    // With 2 x 3 dots a picture pixel becomes a block: 14 * 2 = 28 wide and 10 * 3 = 30 high.
    // Sampling one pixel per block must give the resource back, which proves the content as well
    // as the size.
    dots.DotWidth = 2;
    dots.DotHeight = 3;
    dots.BmpRePaint();
    EXPECT_EQ(dots.BmpWidth(), 28);
    EXPECT_EQ(dots.BmpHeight(), 30);
    EXPECT_EQ(TMonoBmp::SampleCells(dots.ObjBmp.Image(), 2, 3), TKivRes::Bitmap(QStringLiteral("SLENGTH_1")));
}

TEST(Metrol, NamesFollowKindAndUnit)
{
    TMetrol m;
    m.MetrolTypeSet(6);
    // The index counts from 0 and the names from 1, so index 1 of kind 6 is STEMP_2. The name
    // changes at once, the bitmap only with the repaint.
    m.MetrolIndexSet(1);
    EXPECT_EQ(m.ResName, QStringLiteral("STEMP_2"));
    EXPECT_EQ(m.BmpWidth(), 14);  // not shown until repainted
    m.BmpRePaint();
    EXPECT_EQ(m.ObjBmp.Image(), TKivRes::Bitmap(QStringLiteral("STEMP_2")));

    m.MetrolTypeSet(3);
    m.MetrolTypeSet(9);  // an unknown kind keeps the family
    EXPECT_EQ(m.MetrolType, 9);
    EXPECT_EQ(m.FamilyName, QStringLiteral("SWEIGHT"));
    // The suffix is still 2: index 1, set for the earlier kind, survives both changes of kind.
    EXPECT_EQ(m.ResName, QStringLiteral("SWEIGHT_2"));
}

TEST(Metrol, UnitWithoutAPictureKeepsTheLastOne)
{
    TMetrol m;
    m.MetrolTypeSet(0);
    // Index 7 gives the name SLENGTH_8, which has no picture. The name moves on while the repaint
    // leaves the bitmap as it was, so ResName alone does not tell what is on show.
    m.MetrolIndexSet(7);  // length has seven units
    m.BmpRePaint();
    EXPECT_EQ(m.ResName, QStringLiteral("SLENGTH_8"));
    EXPECT_EQ(m.ObjBmp.Image(), TKivRes::Bitmap(QStringLiteral("SLENGTH_1")));
    EXPECT_EQ(m.BmpWidth(), 14);
}

TEST(Rtc, StartsWithTheTimePictureOfFontZero)
{
    TRtc c;
    EXPECT_EQ(c.ObjType, 16);
    EXPECT_EQ(c.Width, 20);
    EXPECT_EQ(c.Height, 10);
    EXPECT_EQ(c.fontsize, 0);
    EXPECT_EQ(c.CellWidth, 5);
    // The bitmap starts as the whole 40 x 8 picture (eight cells of 5 pixels) although the object
    // itself is 20 x 10.
    EXPECT_EQ(c.ObjBmp.Image(), TKivRes::Bitmap(QStringLiteral("HHMMSS_805")));
    EXPECT_EQ(c.RdAddr, 4096);
    EXPECT_EQ(c.RdStation, 1);
    EXPECT_EQ(c.VPos, 2);
    // The next size change gives the bitmap the object's width; a repaint clips the picture.
    c.SetWidth(30);
    EXPECT_EQ(c.BmpWidth(), 30);
    // Only the width followed the object; the height is still the picture's 8, not the object's
    // 10.
    EXPECT_EQ(c.BmpHeight(), 8);
    c.BmpRePaint();
    QImage expected = TMonoBmp::Make(30, 8);
    TMonoBmp::Draw(expected, 0, 0, TKivRes::Bitmap(QStringLiteral("HHMMSS_805")));
    EXPECT_EQ(c.ObjBmp.Image(), expected);
}

TEST(Rtc, PicksThePictureByFormatAndFont)
{
    TRtc c;
    // Makes room for the largest picture used here, 80 x 16, before the formats and fonts are
    // switched.
    c.ObjBmp.SetSize(90, 20);
    c.FontSet(3);
    c.TimeMode = 1;
    c.BmpRePaint();
    EXPECT_EQ(c.ResName, QStringLiteral("SUN_1608"));
    c.TimeMode = 0x12;  // controller clock, date
    c.BmpRePaint();
    EXPECT_EQ(c.ResName, QStringLiteral("YYYYMMSS_1608"));
    c.FontSet(1);
    c.TimeMode = 0;
    c.BmpRePaint();
    EXPECT_EQ(c.ResName, QStringLiteral("HHMMSS_808"));
    // An unknown font keeps the last font but shows the largest cells.
    c.FontSet(5);
    c.BmpRePaint();
    // 7 is the point size left by font 1, while the suffix 1608 is the one font 3 gave above.
    EXPECT_EQ(c.ObjFont.pointSize(), 7);
    EXPECT_EQ(c.ResName, QStringLiteral("HHMMSS_1608"));
}

TEST(Rtc, PlacesThePictureInItsFrame)
{
    TRtc c;
    c.ObjBmp.SetSize(70, 20);
    c.FontSet(3);
    c.HPos = 1;
    c.ObjFrame = 1;
    c.BmpRePaint();
    // Right: x = 70 - 1 - 1 - 64 = 4; centred: y = 1 + (20 - 2) / 2 - 16 / 2 = 2.
    QImage expected = TMonoBmp::Make(70, 20);
    TMonoBmp::Draw(expected, 4, 2, TKivRes::Bitmap(QStringLiteral("HHMMSS_1608")));
    // The expected frame comes from a second clock whose bitmap is whitened before its frame is
    // set. DrawAnd is the transparent draw, so the white inside that frame leaves the digits
    // already in the expected image.
    TRtc frameOnly;
    frameOnly.ObjBmp.SetSize(70, 20);
    frameOnly.ObjBmp.Fill(false);
    frameOnly.SetObjFrame(1);
    TMonoBmp::DrawAnd(expected, 0, 0, frameOnly.ObjBmp.Image(), 70, 20);
    EXPECT_EQ(c.ObjBmp.Image(), expected);

    // Lower than its picture: drawn from the top of the area, clipped at the bottom.
    TRtc low;
    low.ObjBmp.SetSize(70, 10);
    low.FontSet(3);
    low.HPos = 2;
    low.BmpRePaint();
    QImage lowExpected = TMonoBmp::Make(70, 10);
    // Centred across, 70 / 2 - 64 / 2 = 3. The same sum downwards would be 10 / 2 - 16 / 2 = -3,
    // but the picture must start at 0, losing its last six rows instead of three at either end.
    TMonoBmp::Draw(lowExpected, 35 - 32, 0, TKivRes::Bitmap(QStringLiteral("HHMMSS_1608")));
    EXPECT_EQ(low.ObjBmp.Image(), lowExpected);
}

TEST(Rtc, ListingEndsWithTheDevice)
{
    TRtc c;
    c.RdAddrTxt = QStringLiteral("D100");
    TListBmp bmp(300);
    const int line = bmp.TextHeight(QStringLiteral("x"));
    const int before = bmp.Image.height();
    // Two measures are checked apart: the returned position lies three text lines below the start,
    // while the image grows by two text lines and one bare font height.
    EXPECT_EQ(c.PrePrnObjInf(bmp, 0, 0), 3 * line);
    EXPECT_EQ(bmp.Image.height(), before + 2 * line + bmp.FontHeight());
}

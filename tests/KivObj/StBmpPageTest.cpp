/*
 * Checks that a picture object takes a BMP file or an image in as black and white pixels, and
 * paints itself into a page's data, and that a page object draws its number. The load tests mostly
 * save an image to a temporary folder, load it and compare the object's bitmap with the rule or
 * colours that made it. The paint test goes through raw page data, converted from a bitmap before
 * painting and back to one after.
 */
#include "KivObj/TKivPage.h"
#include "KivObj/TMonoBmp.h"
#include "KivObj/TPixelText.h"
#include "KivObj/TStBmp.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A picture whose pixel (x, y) is black when (x + 2y) % 7 is 0.
QImage Pattern(int w, int h)
{
    // Twice y moves the black pixels two columns from row to row, so swapped axes show up: (1, 3)
    // is black as 1 + 6 = 7, but (3, 1) is white as 3 + 2 = 5.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, (x + 2 * y) % 7 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return img;
}

// The path comes back even when saving fails. The folder is removed when dir is destroyed, so dir
// must outlive the use of the path.
QString Save(const QTemporaryDir& dir, const QString& name, const QImage& img)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(img.save(path, "BMP"));
    return path;
}

} // namespace

TEST(StBmp, LoadKeepsTheTopLeftWithinTheLimits)
{
    QTemporaryDir dir;
    const QString path = Save(dir, QStringLiteral("big.bmp"), Pattern(200, 100));
    TStBmp pic;
    EXPECT_EQ(pic.ObjType, 5);
    EXPECT_FALSE(pic.BmpFollowSize);
    ASSERT_TRUE(pic.BmpLoad(path, 128, 64));
    EXPECT_EQ(pic.BmpWidth(), 128);
    EXPECT_EQ(pic.BmpHeight(), 64);
    EXPECT_EQ(pic.Width, 128);
    EXPECT_EQ(pic.Height, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(pic.ObjBmp.Black(x, y), (x + 2 * y) % 7 == 0);
}

TEST(StBmp, LoadSizesTheControlByZoomAndDots)
{
    QTemporaryDir dir;
    const QString path = Save(dir, QStringLiteral("small.bmp"), Pattern(10, 10));
    TStBmp pic;
    pic.SetObjSize(4);
    ASSERT_TRUE(pic.BmpLoad(path, 128, 64));
    EXPECT_EQ(pic.Width, 40);
    EXPECT_EQ(pic.Height, 40);

    TStBmp dots;
    dots.DotWidth = 2;
    dots.DotHeight = 2;
    dots.SetObjSize(2);
    ASSERT_TRUE(dots.BmpLoad(path, 128, 64));
    // Two dots a pixel make the bitmap 10 x 2 = 20 wide, and zoom 2 makes the control 40.
    EXPECT_EQ(dots.BmpWidth(), 20);
    EXPECT_EQ(dots.Width, 40);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(dots.ObjBmp.Black(x, y), (x / 2 + 2 * (y / 2)) % 7 == 0);
}

TEST(StBmp, LoadTurnsColoursBlackOrWhite)
{
    QTemporaryDir dir;
    QImage img(4, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(173, 216, 230));  // light blue
    img.setPixel(1, 0, qRgb(192, 192, 192));  // light grey
    img.setPixel(2, 0, qRgb(255, 255, 0));    // yellow
    img.setPixel(3, 0, qRgb(128, 128, 128));  // mid grey
    TStBmp pic;
    ASSERT_TRUE(pic.BmpLoad(Save(dir, QStringLiteral("colour.bmp"), img), 100, 100));
    EXPECT_FALSE(pic.ObjBmp.Black(0, 0));
    EXPECT_FALSE(pic.ObjBmp.Black(1, 0));
    // Yellow has a grey value of 215 by qGray, lighter than the light grey's 192, yet it turns
    // black while the grey stays white: no single limit on that value gives both.
    EXPECT_TRUE(pic.ObjBmp.Black(2, 0));
    EXPECT_TRUE(pic.ObjBmp.Black(3, 0));
}

TEST(StBmp, UnreadableFileLeavesThePicture)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("bad.bmp")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BM not a picture");
    f.close();
    TStBmp pic;
    pic.ObjBmp.SetPixel(3, 3, true);
    EXPECT_FALSE(pic.BmpLoad(f.fileName(), 128, 64));
    EXPECT_FALSE(pic.BmpLoad(dir.filePath(QStringLiteral("missing.bmp")), 128, 64));
    EXPECT_EQ(pic.BmpWidth(), 16);
    EXPECT_TRUE(pic.ObjBmp.Black(3, 3));
}

TEST(StBmp, CopyInTakesThePictureNotTheControlSize)
{
    TStBmp pic;
    pic.SetWidth(16);
    pic.BmpCopyIn(Pattern(24, 16), 3);
    EXPECT_EQ(pic.BmpWidth(), 24);
    EXPECT_EQ(pic.BmpHeight(), 16);
    EXPECT_EQ(pic.Width, 16);
    EXPECT_TRUE(pic.ObjBmp.Black(7, 0));
    EXPECT_FALSE(pic.ObjBmp.Black(1, 0));
    // Resizing never crops or stretches the picture.
    pic.SetWidth(8);
    EXPECT_EQ(pic.BmpWidth(), 24);
}

TEST(StBmp, PaintDataPutsThePictureIntoThePageImage)
{
    for (int dot : {1, 2}) {
        TStBmp pic;
        pic.DotWidth = dot;
        pic.DotHeight = dot;
        pic.ObjBmp.SetSize(4 * dot, 3 * dot);
        pic.ObjBmp.SetPixel(0, 0, true);  // panel (0, 0) black at its cell's top-left pixel
        pic.Left = 5 * dot;
        pic.Top = 2 * dot;
        pic.Width = 4 * dot;
        pic.Height = 3 * dot;
        TKivBitmap page(16, 8);
        // A black page shows that the picture's white pixels are written as well: panel (6, 2)
        // must turn white.
        page.Fill(true);
        QByteArray data;
        TKivObj::BmpToData(page, data);
        pic.PaintData(16, 8, data);
        TKivBitmap back(16, 8);
        TKivObj::DataToBmp(back, data);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                // With dot 2, Left 10 and width 8 give panel columns 5 to 8, the same as with dot
                // 1.
                const bool inside = x >= 5 && x < 9 && y >= 2 && y < 5;
                EXPECT_EQ(back.Black(x, y), !inside || (x == 5 && y == 2)) << dot << ": " << x << "," << y;
            }
    }
}

TEST(KivPage, ShowsItsNumber)
{
    TKivPage page;
    EXPECT_EQ(page.ObjType, 11);
    int repaints = 0;
    page.OnInvalidate = [&](TKivObj*) { ++repaints; };
    // The bitmap gets its size first, since SetPgNum draws the number into it.
    page.ObjBmp.SetSize(40, 12);
    page.SetPgNum(12);
    EXPECT_EQ(page.PageNumber, 12);
    EXPECT_EQ(repaints, 1);
    QImage expected = TMonoBmp::Make(40, 12);
    TPixelText::Draw(expected, page.ObjFont, 0, 0, QStringLiteral("P.12"));
    EXPECT_EQ(page.ObjBmp.Image(), expected);
}

/*
 * Exercises the panel button through its public fields and the pixels it draws, with one test that
 * also covers the defaults of the parameter-write object. The drawing tests set a face, texts and
 * state pictures, call BmpRePaint and then read ObjBmp, since the repaint is what carries those
 * settings into the bitmap. Expected pixels come from literal rows, from small sums over frame
 * inset and alignment, or from the same text drawn separately with TPixelText. The remaining tests
 * check the per-state lists, the packed byte form of pictures and texts, value formatting, the
 * listing output and picture loading. Each test builds its own objects, so they can run in any
 * order.
 */
#include "KivObj/TKivBtn.h"
#include "KivObj/TKivParamSet.h"
#include "KivObj/TListBmp.h"
#include "KivObj/TMonoBmp.h"
#include "KivObj/TPanelFont.h"
#include "KivObj/TPanelImage.h"
#include "KivObj/TPixelText.h"

#include "support/KivObj/TPicCheck.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "support/KivObj/ObjTestData.h"

namespace {
using ObjTestData::Solid;
using ObjTestData::Rows;

// A picture whose pixel (x, y) is black when (x + 2y) % 5 is 0.
TKivBitmap Pattern(int w, int h)
{
    // Row 0 is black at x = 0, 5, 10 and row 1 at x = 3, 8, because 3 + 2 = 5. A copy that is off
    // by one pixel across or down therefore never matches, which a solid picture could not show.
    TKivBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, (x + 2 * y) % 5 == 0);
    return b;
}

// A button in the pixel fonts: FontSet n draws its texts in panel font 2 (n 0) or 3 (n 1, 2).
void PixelFont(TKivBtnBase& b, int n)
{
    b.ObjFontName = QStringLiteral("MS Sans Serif");
    b.FontSet(n);
}

void SetText(TKivBtnBase& b, int i, const QString& t)
{
    // Length is kept beside the text and is set here to the whole of it. State i must already
    // exist, as the list is indexed and not grown.
    b.StateTxts[i] = TnvLine{qint32(t.size()), t, {}};
}

// Bounding box of the black pixels inside the given rectangle.
QRect Ink(const QImage& img, const QRect& within)
{
    // Starts as a null rectangle, and uniting with a null one gives the other operand. The result
    // stays null when no pixel is black, which callers test with isNull.
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (TMonoBmp::Black(img, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(KivBtn, ButtonAndParameterWriteStartWithTheirDefaults)
{
    TKivBtn btn;
    TKivParamSet par;
    const struct {
        TKivBtnBase* Obj;
        int Type, W, H;
    } cases[] = {{&btn, 13, 20, 12}, {&par, 24, 20, 10}};
    // Both objects are read through the base type, so one list of expectations holds for the two;
    // type number and bitmap size are the values that differ by case.
    for (const auto& c : cases) {
        const TKivBtnBase& o = *c.Obj;
        SCOPED_TRACE(c.Type);
        EXPECT_EQ(o.ObjType, c.Type);
        EXPECT_EQ(o.BmpWidth(), c.W);
        EXPECT_EQ(o.BmpHeight(), c.H);
        EXPECT_TRUE(o.BmpFollowSize);
        EXPECT_FALSE(o.PaintMode);
        EXPECT_EQ(o.WrAddr, 2048);
        EXPECT_EQ(o.WrNameFlag, 1);
        EXPECT_EQ(o.WrStation, 1);
        EXPECT_EQ(o.RdAddr, -1);
        EXPECT_EQ(o.CallAddr, -1);
        EXPECT_EQ(o.RdStation, 1);
        EXPECT_EQ(o.CallStation, 1);
        EXPECT_EQ(o.CallNameFlag, 1);
        EXPECT_EQ(o.FillBytes, (std::array<quint8, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
        EXPECT_EQ(o.FunKey, 255);
        EXPECT_EQ(o.BtnKind, 255);
        EXPECT_EQ(o.TotalState, 2);
        EXPECT_EQ(o.StateBmps.size(), 2);
        EXPECT_EQ(o.StateFiles.size(), 2);
        EXPECT_EQ(o.StateTxts.size(), 2);
        EXPECT_TRUE(o.StateBmps[0].Empty());
        EXPECT_EQ(o.CurPt, 0);
        EXPECT_EQ(o.Surface, 1);
        EXPECT_EQ(o.TxtHPos, 2);
        EXPECT_EQ(o.BmpVPos, 2);
        EXPECT_EQ(o.fontsize, 0);
        EXPECT_EQ(o.ObjFont.pointSize(), 8);
    }
    // These two fields are read from the button itself, not through the base reference used in the
    // loop.
    EXPECT_EQ(btn.QKIndex, 0);
    EXPECT_EQ(btn.QKProd, 0);
}

TEST(KivBtn, DoubleFrameHasBevelledCornersAndNeedsNineByNine)
{
    TKivBtn b;
    b.SetSurface(2);
    b.BmpRePaint();
    EXPECT_EQ(Rows(b.ObjBmp.Image()), QStringList({
        "####################",
        "##................##",
        "#.#..............#.#",
        "#..##############..#",
        "#..#............#..#",
        "#..#............#..#",
        "#..#............#..#",
        "#..#............#..#",
        "#..##############..#",
        "#.#..............#.#",
        "##................##",
        "####################"}));

    // Too narrow: no frame, and neither picture nor text.
    PixelFont(b, 0);
    // One dot below the nine the double frame needs. The face then stays blank although state 0
    // has both a picture and a text.
    b.ObjBmp.SetSize(8, 12);
    b.StateBmps[0] = Solid(4, 4);
    SetText(b, 0, QStringLiteral("A"));
    b.BmpRePaint();
    EXPECT_TRUE(Ink(b.ObjBmp.Image(), QRect(0, 0, 8, 12)).isNull());
    EXPECT_EQ(b.TxtWidth(0), 8);  // inset 0
}

TEST(KivBtn, SingleFrameAndRoundFace)
{
    TKivBtn b;
    b.BmpRePaint();
    const QStringList rows = Rows(b.ObjBmp.Image());
    EXPECT_EQ(rows.first(), QString(20, QLatin1Char('#')));
    EXPECT_EQ(rows[5], QStringLiteral("#..................#"));

    // The round face switches PaintMode on, and the repaint makes the bitmap square: 20 x 12
    // becomes 12 x 12. The four pixels below are a corner outside the circle, two points on its
    // rim and the white middle.
    b.SetSurface(3);
    EXPECT_TRUE(b.PaintMode);
    b.BmpRePaint();
    EXPECT_EQ(b.BmpWidth(), 12);
    EXPECT_EQ(b.BmpHeight(), 12);
    EXPECT_FALSE(b.ObjBmp.Black(0, 0));
    EXPECT_TRUE(b.ObjBmp.Black(0, 6));
    EXPECT_TRUE(b.ObjBmp.Black(6, 0));
    EXPECT_FALSE(b.ObjBmp.Black(6, 6));
    // Inset trunc(12 x 0.414 x 0.5) = 2 for the measures.
    PixelFont(b, 0);
    SetText(b, 0, QStringLiteral("WIDE TEXT"));
    // The nine cells are 9 x 8 = 72 dots wide, cut to 12 - 2 x 2 = 8. The height is cut the same
    // way, from 12 to 8.
    EXPECT_EQ(b.TxtWidth(0), 8);
    EXPECT_EQ(b.TxtHeight(0), 8);
    b.SetSurface(1);
    EXPECT_FALSE(b.PaintMode);
}

TEST(KivBtn, PicturesAreAlignedInsideTheFaceAndCutAtTheInset)
{
    struct TCase {
        quint8 H, V;
        QRect Box;
    };
    // Single frame, inset 1, a 6 x 4 picture.
    const TCase cases[] = {{0, 0, QRect(1, 1, 6, 4)}, {1, 1, QRect(13, 7, 6, 4)}, {2, 2, QRect(7, 4, 6, 4)},
                           {0, 1, QRect(1, 7, 6, 4)}};
    // The inner area is 18 x 10 and starts at (1, 1). Alignment 0 puts the picture at the near
    // edge, 1 at the far edge (x = 1 + 18 - 6 = 13, y = 1 + 10 - 4 = 7) and 2 in the middle (x = 1
    // + 12 / 2 = 7, y = 1 + 6 / 2 = 4).
    for (const TCase& c : cases) {
        TKivBtn b;
        b.StateBmps[0] = Solid(6, 4);
        b.SetBmpHPos(c.H);
        b.SetBmpVPos(c.V);
        b.BmpRePaint();
        // Ink looks at the inner area only; with the frame included the box would be the whole
        // face.
        EXPECT_EQ(Ink(b.ObjBmp.Image(), QRect(1, 1, 18, 10)), c.Box) << int(c.H) << "," << int(c.V);
    }

    // Larger than the inner area and centred: entered where the inset cuts it, the frame kept.
    TKivBtn b;
    const TKivBitmap pic = Pattern(30, 20);
    b.StateBmps[0] = pic;
    b.BmpRePaint();
    EXPECT_EQ(Rows(b.ObjBmp.Image()).first(), QString(20, QLatin1Char('#')));
    // The cut is the same on both sides: (30 - 18) / 2 = 6 columns and (20 - 10) / 2 = 5 rows are
    // skipped, so inner pixel (0, 0) shows picture pixel (6, 5).
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 18; ++i)
            ASSERT_EQ(b.ObjBmp.Black(1 + i, 1 + j), pic.Black(6 + i, 5 + j)) << i << "," << j;
}

TEST(KivBtn, TextIsDrawnOverThePictureOnWhite)
{
    TKivBtn b;
    PixelFont(b, 0);
    b.ObjBmp.SetSize(40, 16);
    // Fills the whole inner area of the 40 x 16 face, so a white pixel in the text cell can only
    // come from the text's own background.
    b.StateBmps[0] = Solid(38, 14);
    SetText(b, 0, QStringLiteral("A"));
    b.BmpRePaint();
    // "A" in the 8 x 12 cell, centred: x = 1 + (40 - 8 - 2) / 2 = 16, y = 1 + (16 - 12 - 2) / 2 = 2.
    QImage glyph = TMonoBmp::Make(8, 12);
    TPixelText::Draw(glyph, TPanelFont::Font(2), 0, 0, QStringLiteral("A"));
    for (int j = 0; j < 12; ++j)
        for (int i = 0; i < 8; ++i)
            ASSERT_EQ(b.ObjBmp.Black(16 + i, 2 + j), TMonoBmp::Black(glyph, i, j)) << i << "," << j;
    // The cell covers x 16 to 23 and y 2 to 13. These two pixels lie just left and just right of
    // it and must still show the picture.
    EXPECT_TRUE(b.ObjBmp.Black(15, 2));
    EXPECT_TRUE(b.ObjBmp.Black(24, 13));
}

TEST(KivBtn, InputValueButtonWithReadDeviceShowsTheDigitMask)
{
    TKivBtn b;
    PixelFont(b, 2);  // cells 8 wide, digits in the 8 x 16 font
    b.ObjBmp.SetSize(80, 20);
    b.SetSurface(0);
    b.BtnKind = 7;
    b.RdOn = 1;
    // Three whole digits, the point and two decimals, with the leading sign mark, make the 7 cells
    // of the mask: 7 x 8 = 56 dots. The state text set below must not appear in its place.
    b.IntNum = 3;
    b.DecNum = 2;
    b.ValType = 1;
    b.TxtHPos = 0;
    b.TxtVPos = 0;
    SetText(b, 0, QStringLiteral("never"));
    b.BmpRePaint();
    QImage want = TMonoBmp::Make(80, 20);
    TPixelText::Draw(want, TPanelFont::Font(3), 0, 0, QStringLiteral("$000.00"));  // 7 cells
    EXPECT_EQ(Rows(b.ObjBmp.Image()), Rows(want));

    // Centred across: (80 - 56) / 2 = 12.
    b.TxtHPos = 2;
    b.BmpRePaint();
    // The reference was drawn at x = 0, so its first black column already includes the blank
    // margin inside the first cell; only the centring offset is added.
    EXPECT_EQ(Ink(b.ObjBmp.Image(), QRect(0, 0, 80, 20)).left(), Ink(want, QRect(0, 0, 80, 20)).left() + 12);
}

TEST(KivBtn, StateCountKeepsTheListsTogether)
{
    TKivBtn b;
    b.SetStateNum(3);
    EXPECT_EQ(b.CurPt, 0);
    b.StateBmps[2] = Solid(3, 3);
    SetText(b, 2, QStringLiteral("C"));
    b.StateFiles[2] = QStringLiteral("c.bmp");
    b.SetBtnPt(2);

    // The current state was 2, which no longer exists, so it falls back to 0, and all three lists
    // shrink with the count.
    b.SetStateNum(1);
    EXPECT_EQ(b.TotalState, 1);
    EXPECT_EQ(b.CurPt, 0);
    EXPECT_EQ(b.StateBmps.size(), 1);
    EXPECT_EQ(b.StateTxts.size(), 1);
    EXPECT_EQ(b.StateFiles.size(), 1);

    // Growing again makes blank entries: the picture, text and file name that state 2 held before
    // the cut do not return.
    b.SetStateNum(3);
    EXPECT_EQ(b.CurPt, 0);
    EXPECT_EQ(b.StateBmps.size(), 3);
    EXPECT_TRUE(b.StateBmps[2].Empty());
    EXPECT_EQ(b.StateTxts[2].Length, 0);
    EXPECT_EQ(b.StateFiles[2], QString());

    // No states: state -1, nothing drawn, nothing read.
    b.SetStateNum(0);
    EXPECT_EQ(b.CurPt, -1);
    EXPECT_EQ(b.StateTxts.size(), 0);
    EXPECT_EQ(b.TxtWidth(0), 0);
    b.SetBtnPt(5);
    EXPECT_FALSE(b.BmpLoad(QStringLiteral("/nonexistent.bmp")));
}

TEST(KivBtn, StatePicturesPackInBands)
{
    TKivBitmap pic(3, 10);
    pic.SetPixel(0, 0, true);
    pic.SetPixel(1, 8, true);
    pic.SetPixel(2, 9, true);
    // Eight rows go into a band, one byte per column with the top row in the lowest bit. Ten rows
    // need 2 bands, so 2 x 3 = 6 bytes. Pixel (1, 8) is byte 3 + 1 = 4, bit 0, and pixel (2, 9) is
    // byte 5, bit 1, value 2.
    EXPECT_EQ(TKivBtn::BtnBmpSizeGet(pic), 6);
    QByteArray buf("x");
    TKivBtn::BtnBmpDataGet(buf, pic);
    // The leading x shows that the data is appended to what the buffer holds. The length is given
    // because the zero bytes would otherwise end the literal early.
    EXPECT_EQ(buf, QByteArray("x\x01\x00\x00\x00\x01\x02", 7));
    EXPECT_EQ(TKivBtn::BtnBmpSizeGet(TKivBitmap()), 0);

    TKivBitmap back(3, 10);
    back.Fill(true);
    TKivBtn::BtnBmpDataSet(QByteArrayView(), 6, back);
    TKivBtn::BtnBmpDataSet(buf.mid(1), 0, back);
    EXPECT_TRUE(back.Black(1, 1));  // null data and a count below 1 change nothing
    TKivBtn::BtnBmpDataSet(buf.mid(1), 6, back);
    EXPECT_EQ(Rows(back.Image()), Rows(pic.Image()));
    // Fewer bytes than the picture needs: the rest turns white, nothing is read beyond them.
    back.Fill(true);
    // Only bytes 0 and 1 are supplied while the count claims 99. Pixel (0, 0) is in byte 0 and
    // survives; pixel (2, 9) belongs to byte 5 and turns white.
    TKivBtn::BtnBmpDataSet(buf.mid(1, 2), 99, back);
    EXPECT_TRUE(back.Black(0, 0));
    EXPECT_FALSE(back.Black(2, 9));
}

TEST(KivBtn, RenderedTextIsCutToTheInnerArea)
{
    TKivBtn b;
    PixelFont(b, 0);  // 8 x 12 cells
    SetText(b, 0, QStringLiteral("ABCDE"));
    EXPECT_EQ(b.TxtWidth(0), 18);   // 40 wide, inner 20 - 2
    EXPECT_EQ(b.TxtHeight(0), 10);  // 12 high, inner 12 - 2
    // 18 columns, and 10 rows take 2 bands: 18 x 2 = 36 bytes. For the text of state 1 below it is
    // 16 x 2 = 32.
    EXPECT_EQ(b.TxtBmpSizeGet(0), 36);
    QByteArray buf;
    b.TxtBmpDataGet(buf, 0);
    QImage full = TMonoBmp::Make(40, 12);
    TPixelText::Draw(full, TPanelFont::Font(2), 0, 0, QStringLiteral("ABCDE"));
    // The text is cut at the right and bottom, not scaled: the bytes equal the top left 18 x 10 of
    // the full drawing.
    EXPECT_EQ(buf, TPanelImage::Pack(full.copy(0, 0, 18, 10)));

    SetText(b, 1, QStringLiteral("AB"));
    EXPECT_EQ(b.TxtWidth(1), 16);
    EXPECT_EQ(b.TxtBmpSizeGet(1), 32);
    // Length limits the text; a Length beyond the text takes the whole text.
    b.StateTxts[1].Length = 1;
    EXPECT_EQ(b.TxtWidth(1), 8);
    b.StateTxts[1].Length = 50;
    EXPECT_EQ(b.TxtWidth(1), 16);
}

TEST(KivBtn, PaintsCrispBlocksAtEveryZoomAndDotSize)
{
    for (int dot : {1, 2})
        for (float zoom : {1.0f, 2.0f, 4.0f}) {
            SCOPED_TRACE(testing::Message() << "dot " << dot << " zoom " << zoom);
            TKivBtn b;
            b.DotWidth = b.DotHeight = dot;
            b.ObjBmp.SetSize(20 * dot, 12 * dot);
            b.SetObjSize(zoom);
            b.SetSurface(2);
            b.BmpRePaint();
            ASSERT_EQ(b.BmpWidth(), 20 * dot);
            b.Selected = false;
            const int s = int(dot * zoom);
            QImage page(20 * s, 12 * s, QImage::Format_RGB32);
            // Grey is neither of the colours accepted below, so a pixel that Paint leaves
            // untouched fails the check; white has to be painted too.
            page.fill(Qt::gray);
            QPainter p(&page);
            b.Paint(p);
            p.end();
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x) {
                    const bool black = (page.pixel(x, y) & 0xFFFFFF) == 0;
                    // ObjBmp already holds each panel dot as dot x dot pixels, so only the zoom is
                    // divided out. With dot 2 and zoom 4, page pixel 9 reads bitmap pixel 2.
                    ASSERT_EQ(black, b.ObjBmp.Black(x / int(zoom), y / int(zoom))) << x << "," << y;
                    ASSERT_TRUE(black || page.pixel(x, y) == qRgb(255, 255, 255)) << x << "," << y;
                }
            // Panel pixel (1, 1) of the bevel is one dot x zoom block.
            EXPECT_TRUE(page.pixel(s, s) == qRgb(0, 0, 0));
            EXPECT_TRUE(page.pixel(2 * s, s) == qRgb(255, 255, 255));
        }
}

TEST(KivBtn, HiddenFaceDrawsNothingAndKeepsItsSize)
{
    TKivBtn b;
    b.DotWidth = b.DotHeight = 2;
    b.ObjBmp.SetSize(40, 24);
    b.StateBmps[0] = Solid(4, 4);
    b.SetSurface(4);
    b.BmpRePaint();
    // The second repaint starts from the bitmap the first one left, so a size change that repeats
    // at each paint would show in the checks below.
    b.BmpRePaint();
    EXPECT_EQ(b.BmpWidth(), 40);
    EXPECT_EQ(b.BmpHeight(), 24);
    EXPECT_TRUE(Ink(b.ObjBmp.Image(), QRect(0, 0, 40, 24)).isNull());
}

TEST(KivBtn, PageImageTakesTheBitmapAsItStands)
{
    TKivBtn b;
    b.SetObjSize(2);
    b.Left = 8;
    b.Top = 4;
    b.SetWidth(40);
    b.SetHeight(24);
    b.BmpRePaint();  // a single frame
    b.StateBmps[0] = Solid(18, 10);  // not shown: PaintData does not repaint
    // One byte per column in 3 bands of 8 rows, all black at first. Pixels outside the button must
    // stay black, while its white interior must overwrite the black.
    QByteArray page(32 * 3, char(0xFF));
    b.PaintData(32, 24, page);
    TKivBitmap img(32, 24);
    TKivObj::DataToBmp(img, page);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            // Page positions are the screen ones divided by the zoom of 2: left 8 / 2 = 4, top 4 /
            // 2 = 2, width 40 / 2 = 20 and height 24 / 2 = 12.
            const bool inside = x >= 4 && x < 24 && y >= 2 && y < 14;
            const bool want = inside ? b.ObjBmp.Black(x - 4, y - 2) : true;
            ASSERT_EQ(img.Black(x, y), want) << x << "," << y;
        }
}

TEST(KivBtn, ValueTexts)
{
    struct TCase {
        quint8 Type, Len, Int, Dec;
        quint32 Value;
        const char* Text;
    };
    const TCase cases[] = {
        {0, 0, 5, 0, 1234, "1234"},
        {0, 0, 5, 2, 1234, "12.34"},
        {0, 0, 5, 2, 5, "0.05"},
        {1, 0, 5, 1, 0xFFF6, "-1.0"},       // -10 as a 16-bit value
        {1, 1, 5, 0, 42, "+42"},
        {2, 0, 4, 0, 0x2A, "002AH"},
        {2, 0, 2, 0, 0x12345, "45H"},
        {3, 0, 4, 0, 0x1234, "1234"},
        {5, 0, 0, 0, 0x25, "100101B"},
        {7, 1, 0, 0, 12345, "+1.234e+ 4"},
        {6, 0, 4, 0, 1, ""},
    };
    TKivBtn b;
    // One button serves all cases, so each sets all four format fields. With two decimals 5 is
    // padded to 0.05, and two hexadecimal places keep only the last digits of 12345, giving 45H.
    for (const TCase& c : cases) {
        b.ValType = c.Type;
        b.ValLen = c.Len;
        b.IntNum = c.Int;
        b.DecNum = c.Dec;
        EXPECT_EQ(b.ValToStr(c.Value), QLatin1String(c.Text)) << int(c.Type) << " " << c.Value;
    }
}

TEST(KivBtn, ListingLineAndLargestExtent)
{
    TKivBtn b;
    b.WrAddrTxt = QStringLiteral("D100");
    TListBmp bmp(300);
    const int y = b.PrePrnObjInf(bmp, 0, 0);
    EXPECT_EQ(y, 3 * bmp.TextHeight(QString()));  // position, type name, device

    PixelFont(b, 0);  // cells 5 x 8, texts 8 x 12
    SetText(b, 0, QStringLiteral("ABC"));
    // The picture belongs to state 1 while state 0 is current: the largest extent is taken over
    // the states, not just the one shown.
    b.StateBmps[1] = Solid(30, 20);
    EXPECT_EQ(b.GetMaxWidth(), 30);   // text 24 > 0: 3 x 5 = 15; then the picture's 30
    EXPECT_EQ(b.GetMaxHeight(), 20);  // text 12 > 0: cell 8; then the picture's 20
}

TEST(KivBtn, LoadsAPictureIntoTheCurrentState)
{
    QTemporaryDir dir;
    QImage img(5, 3, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(0, 0, qRgb(0, 0, 0));
    img.setPixel(4, 2, qRgb(40, 40, 40));  // not exactly black: white on the panel
    const QString path = dir.filePath(QStringLiteral("p.bmp"));
    ASSERT_TRUE(img.save(path, "BMP"));
    TKivBtn b;
    // BmpLoad takes no state number and fills the current one, so state 0 must still be empty
    // afterwards.
    b.SetBtnPt(1);
    ASSERT_TRUE(b.BmpLoad(path));
    EXPECT_EQ(b.StateBmps[1].Width(), 5);
    EXPECT_TRUE(b.StateBmps[1].Black(0, 0));
    EXPECT_FALSE(b.StateBmps[1].Black(4, 2));
    EXPECT_TRUE(b.StateBmps[0].Empty());
    EXPECT_FALSE(b.BmpLoad(dir.filePath(QStringLiteral("missing.bmp"))));

    // Here the state is named by the caller: state 0 is filled although state 1 is current.
    b.BmpCopyIn(img, 0);
    EXPECT_EQ(b.StateBmps[0].Height(), 3);
    b.BmpCopyIn(img, 7);  // no such state: nothing
    EXPECT_EQ(b.StateBmps.size(), 2);
}

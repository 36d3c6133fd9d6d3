/*
 * Makes a random picture, copies it, and runs the same drawing call on one copy through the
 * production classes and on the other through TMonoRef, then compares the results. MonoDiffPic
 * supplies the pictures and MonoDiffSame the verdict. The tests that use random numbers own a
 * generator seeded with 19, so a failing case comes back on the next run of the same build; adding
 * or removing a draw shifts the ones after it. The last test needs no reference and checks how new
 * pictures are laid out and shared.
 */
#include "support/KivObj/TMonoRef.h"

#include "KivObj/TMonoBmp.h"
#include "KivObj/TMonoCanvas.h"
#include "KivObj/TPanelFont.h"
#include "KivObj/TPanelImage.h"
#include "KivObj/TPixelText.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

// The row-and-byte drawing against the pixel-by-pixel reference: every bit of every row,
// the unused bits at the end of a row included, must come out the same.
namespace {

using MonoDiffRng = std::mt19937;

// Both ends are included, and lo must not exceed hi. The standard fixes the output of mt19937 but
// not how the distribution maps it, so another standard library may yield other cases from the
// same seed.
int MonoDiffRand(MonoDiffRng& rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// A one-bit picture of random pixels, with random bits beyond its width too.
QImage MonoDiffPic(MonoDiffRng& rng, int w, int h)
{
    QImage img = TMonoBmp::Make(w, h);
    for (int j = 0; j < h; ++j) {
        uchar* row = img.scanLine(j);
        // Runs over the whole stored row, not just the width: Qt pads rows to 32 bits, so a
        // picture 1 pixel wide gets four random bytes. Drawing that disturbs bits beyond the
        // width, or lets them leak into the result, then shows up as a difference.
        for (qsizetype i = 0; i < img.bytesPerLine(); ++i)
            row[i] = uchar(rng());
    }
    return img;
}

::testing::AssertionResult MonoDiffSame(const QImage& a, const QImage& b)
{
    // Must come first: the row comparison takes its height and byte count from a alone and would
    // read outside a smaller b.
    if (a.size() != b.size() || a.format() != b.format())
        return ::testing::AssertionFailure() << "sizes " << a.width() << "x" << a.height() << " and " << b.width()
                                             << "x" << b.height();
    // Compares (width + 7) / 8 bytes a row. At width 9 that is two bytes, so the seven unused bits
    // of the second byte count, but the padding bytes after it do not. Pictures without rows
    // compare equal once size and format agree.
    for (int j = 0; j < a.height(); ++j)
        if (std::memcmp(a.constScanLine(j), b.constScanLine(j), size_t((a.width() + 7) / 8)) != 0)
            return ::testing::AssertionFailure() << "row " << j << " differs";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(MonoDiff, FillsOverEveryClipEdgeWidthAndBytePosition)
{
    MonoDiffRng rng(19);
    // The widths sit on and beside byte edges, and 33 also spills into a second 32-bit unit. From
    // x = -10 a width of 10 ends just outside the picture and 11 reaches column 0. The y and h
    // pairs cut the six rows at the top and at the bottom, miss them altogether, or have no
    // height.
    for (int pw : {1, 7, 8, 9, 20, 33})
        for (bool black : {true, false})  // black on random, and white: the inverse
            for (int x = -10; x <= pw + 1; ++x)
                for (int w = 0; w <= 17; ++w)
                    for (auto [y, h] : {std::pair{-2, 3}, {0, 5}, {3, 9}, {-1, 1}, {4, 0}}) {
                        const QImage start = MonoDiffPic(rng, pw, 6);
                        // The copies share their pixels with start until they are written to. If a
                        // drawing call wrote without detaching, both copies would change together
                        // and a difference could stay hidden.
                        QImage fast = start, ref = start;
                        TMonoBmp::FillRect(fast, x, y, w, h, black);
                        TMonoRef::FillRect(ref, x, y, w, h, black);
                        ASSERT_TRUE(MonoDiffSame(fast, ref)) << pw << " " << x << "," << y << " " << w << "x" << h;
                    }
}

TEST(MonoDiff, CopiesOpaqueAndTransparentAtEveryShift)
{
    MonoDiffRng rng(19);
    for (int sw = 1; sw <= 17; ++sw)
        for (int sx = -2; sx <= 9; ++sx)
            for (int x = -10; x <= 22; ++x) {
                // The source is three columns wider than the region while sx runs from -2 to 9, so
                // regions start left of it, cross its right edge or miss it: with sw = 1 it is 4
                // wide and sx = 9 lies wholly outside.
                const QImage src = MonoDiffPic(rng, sw + 3, 4);
                const QImage start = MonoDiffPic(rng, 21, 5);
                // The three declarations are evaluated from left to right, so y, sy and sh take
                // their numbers in a fixed order.
                const int y = MonoDiffRand(rng, -3, 4), sy = MonoDiffRand(rng, -1, 2), sh = MonoDiffRand(rng, 0, 5);
                QImage fast = start, ref = start;
                TMonoBmp::CopyRect(fast, x, y, src, sx, sy, sw, sh);
                TMonoRef::CopyRect(ref, x, y, src, sx, sy, sw, sh);
                ASSERT_TRUE(MonoDiffSame(fast, ref)) << "copy " << sw << " " << sx << " " << x;
                // Both go back to the same start, so the transparent draw is judged apart from the
                // copy before it. DrawAnd takes no source offset and reads from the top left
                // corner.
                fast = start;
                ref = start;
                TMonoBmp::DrawAnd(fast, x, y, src, sw, sh);
                TMonoRef::DrawAnd(ref, x, y, src, sw, sh);
                ASSERT_TRUE(MonoDiffSame(fast, ref)) << "and " << sw << " " << x;
            }
}

TEST(MonoDiff, ColourPicturesBecomeOneBitAlike)
{
    MonoDiffRng rng(19);
    // Colours close to where a conversion has to decide: one step away from black in red or blue,
    // alpha on either side of 128, and fully transparent. The test demands agreement with the
    // reference, not a certain result for a colour.
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(1, 0, 0), qRgba(0, 0, 0, 127),
                            qRgba(0, 0, 0, 128), qRgba(0, 0, 0, 0), qRgb(0, 0, 1)};
    for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
                             QImage::Format_RGB888, QImage::Format_Indexed8}) {
        QImage pic(13, 7, QImage::Format_ARGB32);
        for (int j = 0; j < pic.height(); ++j)
            for (int i = 0; i < pic.width(); ++i)
                pic.setPixel(i, j, colours[MonoDiffRand(rng, 0, int(std::size(colours)) - 1)]);
        // The conversion changes what the drawing code gets to see: RGB32 and RGB888 carry no
        // alpha, and Indexed8 reaches the pixels through a colour table.
        pic = pic.convertToFormat(f);
        // Twelve columns go onto a picture 17 wide: x = 5 still fits exactly, from x = 6 the right
        // side is clipped, and below 0 the left side is.
        for (int x = -3; x <= 12; ++x) {
            const QImage start = MonoDiffPic(rng, 17, 9);
            QImage fast = start, ref = start;
            TMonoBmp::CopyRect(fast, x, 1, pic, 1, 0, 12, 7);
            TMonoRef::CopyRect(ref, x, 1, pic, 1, 0, 12, 7);
            ASSERT_TRUE(MonoDiffSame(fast, ref)) << f << " " << x;
        }
        // Relies on the default dot size of Pack matching an explicit 1 x 1. A mismatch is
        // recorded without ending the test, so the remaining formats are still tried.
        EXPECT_EQ(TPanelImage::Pack(pic), TMonoRef::Pack(pic, 1, 1)) << f;
    }
}

TEST(MonoDiff, StretchesAndSamplesByEveryFactor)
{
    MonoDiffRng rng(19);
    for (int sw = 1; sw <= 17; ++sw)
        for (int fx = 1; fx <= 4; ++fx)
            for (int fy = 1; fy <= 4; ++fy) {
                const QImage src = MonoDiffPic(rng, sw, 5);
                const int sh = MonoDiffRand(rng, 1, 5);
                // Whole factors, then sizes between them, then a region wider than the picture.
                for (auto [w, h] : {std::pair{sw * fx, sh * fy}, {sw * fx + 1, sh * fy - 1}, {sw + fx + 2, sh + 3}}) {
                    ASSERT_TRUE(MonoDiffSame(TMonoBmp::Stretch(src, sw, sh, w, h), TMonoRef::Stretch(src, sw, sh, w, h)))
                        << sw << " " << fx << "x" << fy << " to " << w << "x" << h;
                    // Asks for two columns more than the source has, and for a row too many when
                    // sh is 5; what fills the missing part must match too.
                    ASSERT_TRUE(MonoDiffSame(TMonoBmp::Stretch(src, sw + 2, sh + 1, w, h),
                                         TMonoRef::Stretch(src, sw + 2, sh + 1, w, h)))
                        << "beyond " << sw << " " << fx;
                }
                // Up to three spare columns and rows leave a rest that need not fill a cell: sw =
                // 2 and fx = 4 with 3 spare gives 11 columns, two whole cells and three left over.
                const QImage dots = MonoDiffPic(rng, sw * fx + MonoDiffRand(rng, 0, 3), sh * fy + MonoDiffRand(rng, 0, 3));
                ASSERT_TRUE(MonoDiffSame(TMonoBmp::SampleCells(dots, fx, fy), TMonoRef::SampleCells(dots, fx, fy)))
                    << "cells " << sw << " " << fx << "x" << fy;
            }
}

TEST(MonoDiff, PacksAndUnpacksBandsAlike)
{
    MonoDiffRng rng(19);
    for (int w = 1; w <= 17; ++w)
        for (int h = 1; h <= 20; ++h)
            for (int dot = 1; dot <= 3; ++dot) {
                // The pixels inside a block are random and usually differ, so this also pins down
                // which of them decides the packed bit.
                const QImage pic = MonoDiffPic(rng, w * dot, h * dot);
                ASSERT_EQ(TPanelImage::Pack(pic, dot, dot), TMonoRef::Pack(pic, dot, dot)) << w << "x" << h;
                // Whole data, and data that ends early.
                QByteArray data(TPanelImage::PackedSize(w, h), Qt::Uninitialized);
                for (char& c : data)
                    c = char(rng());
                // Full length, half rounded down, and nothing: 7 bytes are tried as 7, 3 and 0.
                // The random start picture shows what happens to pixels the data does not reach.
                for (qsizetype n : {data.size(), data.size() / 2, qsizetype(0)}) {
                    const QImage start = MonoDiffPic(rng, w, h);
                    QImage fast = start, ref = start;
                    // The view only points into data, so data must stay alive and unchanged while
                    // both sides read it.
                    const QByteArrayView given(data.constData(), n);
                    ASSERT_EQ(TPanelImage::Unpack(fast, given), TMonoRef::Unpack(ref, given));
                    ASSERT_TRUE(MonoDiffSame(fast, ref)) << "unpack " << w << "x" << h << " of " << n;
                }
            }
}

TEST(MonoDiff, PixelFontsInEveryStyleAndPosition)
{
    QString all;
    // Printable ASCII and the upper half of Latin-1, leaving out the control codes 0x7F to 0x9F:
    // 95 + 96 = 191 characters.
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        all += QChar(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c)
        all += QChar(c);
    for (int n = 0; n < TPanelFont::Count; ++n)
        for (int style = 0; style < 8; ++style) {
            // The three low bits of style are independent switches: 1 bold, 2 underline, 4
            // strike-out, so style 5 is bold and struck out.
            QFont font = TPanelFont::Font(n);
            font.setBold(style & 1);
            font.setUnderline(style & 2);
            font.setStrikeOut(style & 4);
            for (int x : {-9, -3, 0, 1, 5, 7, 8, 9, 13}) {
                for (int y : {-5, 0, 3}) {
                    QImage fast = TMonoBmp::Make(61, 19), ref = fast;
                    // Seven characters at a time make 27 full parts and a last one of two, since
                    // mid() stops at the end of the string. The pictures are reused, so they must
                    // be cleared for each part or old strokes would hide missing ones.
                    for (int from = 0; from < all.size(); from += 7) {
                        const QString part = all.mid(from, 7);
                        fast.fill(0);
                        ref.fill(0);
                        TPixelText::Draw(fast, font, x, y, part);
                        TMonoRef::DrawPixelText(ref, font, x, y, part);
                        ASSERT_TRUE(MonoDiffSame(fast, ref)) << n << " style " << style << " at " << x << "," << y
                                                         << " " << part.toStdString();
                    }
                }
            }
        }
}

TEST(MonoDiff, ByteMasksAlongARow)
{
    MonoDiffRng rng(19);
    // On a row of 29 pixels x = -25 with n = 24 ends just left of the picture and x = 30 begins
    // beyond it; the values between cover the byte positions and both clipped ends.
    for (int x = -25; x <= 30; ++x)
        for (int n = 0; n <= 24; ++n) {
            const QImage start = MonoDiffPic(rng, 29, 2);
            // All 32 bits are random although n is at most 24, so bits outside the count must be
            // ignored just as the reference ignores them.
            const quint32 bits = quint32(rng());
            QImage fast = start, ref = start;
            TMonoBmp::OrBits(fast, x, 1, bits, n);
            TMonoRef::OrBits(ref, x, 1, bits, n);
            ASSERT_TRUE(MonoDiffSame(fast, ref)) << x << " " << n;
        }
}

TEST(MonoDiff, ThousandsOfRandomRectanglesAndPictures)
{
    MonoDiffRng rng(19);
    for (int round = 0; round < 4000; ++round) {
        const int pw = MonoDiffRand(rng, 1, 70), ph = MonoDiffRand(rng, 1, 40);
        const QImage start = MonoDiffPic(rng, pw, ph);
        QImage fast = start, ref = start;
        // Rectangles may begin up to 20 pixels before the picture or 5 past its far edge, and w
        // and h go down to -2, so empty and negative sizes are covered.
        const int x = MonoDiffRand(rng, -20, pw + 5), y = MonoDiffRand(rng, -20, ph + 5);
        const int w = MonoDiffRand(rng, -2, 80), h = MonoDiffRand(rng, -2, 50);
        // The round number picks the operation, giving 1000 rounds to each of the four; the
        // comparison after the switch serves them all.
        switch (round % 4) {
        case 0: {
            const bool black = rng() & 1;
            TMonoBmp::FillRect(fast, x, y, w, h, black);
            TMonoRef::FillRect(ref, x, y, w, h, black);
            break;
        }
        case 1: {
            // The two sizes are drawn as function arguments, whose order of evaluation C++ leaves
            // open. Another compiler may swap them, which changes the case but not its validity.
            const QImage src = MonoDiffPic(rng, MonoDiffRand(rng, 1, 60), MonoDiffRand(rng, 1, 30));
            const int sx = MonoDiffRand(rng, -5, src.width()), sy = MonoDiffRand(rng, -5, src.height());
            TMonoBmp::CopyRect(fast, x, y, src, sx, sy, w, h);
            TMonoRef::CopyRect(ref, x, y, src, sx, sy, w, h);
            break;
        }
        case 2: {
            const QImage src = MonoDiffPic(rng, MonoDiffRand(rng, 1, 60), MonoDiffRand(rng, 1, 30));
            TMonoBmp::DrawAnd(fast, x, y, src, w, h);
            TMonoRef::DrawAnd(ref, x, y, src, w, h);
            break;
        }
        default: {
            const int dw = MonoDiffRand(rng, 0, 90), dh = MonoDiffRand(rng, 0, 50);
            // Stretch returns a new picture, so the copies made above are replaced. The source
            // region is kept at 1 x 1 or more, while the target may be 0 wide or high.
            fast = TMonoBmp::Stretch(start, std::max(w, 1), std::max(h, 1), dw, dh);
            ref = TMonoRef::Stretch(start, std::max(w, 1), std::max(h, 1), dw, dh);
            break;
        }
        }
        ASSERT_TRUE(MonoDiffSame(fast, ref)) << "round " << round;
    }
}

TEST(MonoDiff, CanvasShapesOnAndOffThePicture)
{
    MonoDiffRng rng(19);
    for (int round = 0; round < 7000; ++round) {
        const QImage start = MonoDiffPic(rng, MonoDiffRand(rng, 1, 40), MonoDiffRand(rng, 1, 30));
        QImage fast = start, ref = start;
        TMonoCanvas c(fast);
        TMonoRef::TCanvas r(ref);
        // One draw is assigned to both canvases. Two separate calls would give them different
        // pens, and the comparison would fail for no reason.
        c.PenWidth = r.PenWidth = MonoDiffRand(rng, 1, 4);
        c.PenStyle = r.PenStyle = TPenStyle(MonoDiffRand(rng, 0, 6));
        c.PenBlack = r.PenBlack = rng() & 1;
        c.BrushBlack = r.BrushBlack = rng() & 1;
        c.BrushClear = r.BrushClear = MonoDiffRand(rng, 0, 3) == 0;
        // Eight numbers are drawn whichever shape follows, so the choice of shape does not change
        // how many are used. From -15 to 50 they fall on and off the picture, and the second
        // corner may lie left of or above the first.
        int v[8];
        for (int& n : v)
            n = MonoDiffRand(rng, -15, 50);
        switch (round % 7) {
        case 0:
            c.Ellipse(v[0], v[1], v[2], v[3]);
            r.Ellipse(v[0], v[1], v[2], v[3]);
            break;
        case 1:
            c.Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            r.Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            break;
        case 2:
            c.Chord(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            r.Chord(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            break;
        case 3:
            c.Pie(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            r.Pie(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            break;
        case 4:
            c.Rectangle(v[0], v[1], v[2], v[3]);
            r.Rectangle(v[0], v[1], v[2], v[3]);
            break;
        case 5:
            c.FillRect(v[0], v[1], v[2], v[3]);
            r.FillRect(v[0], v[1], v[2], v[3]);
            break;
        default:
            // Three joined lines: LineTo starts where the previous call ended, so this also
            // compares the pen position the canvases carry from call to call.
            c.MoveTo(v[0], v[1]);
            r.MoveTo(v[0], v[1]);
            for (int k = 2; k < 8; k += 2) {
                c.LineTo(v[k], v[k + 1]);
                r.LineTo(v[k], v[k + 1]);
            }
        }
        ASSERT_TRUE(MonoDiffSame(fast, ref)) << "round " << round;
    }
}

// A new picture is laid out as Qt lays out its own, with the colours of a one-bit picture
// and every bit of every row white, the bytes past its width included; a copy drawn on
// becomes a picture of its own and outlives the first.
TEST(MonoDiff, NewPicturesAreWhiteAndCopiedOnWrite)
{
    // Widths 31, 32 and 33 surround the 32-bit row unit: 32 pixels fit in four bytes and 33 need
    // eight.
    for (const QSize s : {QSize(1, 1), QSize(31, 3), QSize(32, 2), QSize(33, 5), QSize(200, 40)}) {
        QImage made = TMonoBmp::Make(s.width(), s.height());
        ASSERT_TRUE(TMonoBmp::IsMono(made)) << s.width();
        ASSERT_EQ(made.bytesPerLine(), QImage(s, QImage::Format_Mono).bytesPerLine()) << s.width();
        for (int j = 0; j < s.height(); ++j) {
            const uchar* row = made.constScanLine(j);
            EXPECT_TRUE(std::all_of(row, row + made.bytesPerLine(), [](uchar b) { return b == 0; }))
                << s.width() << " row " << j;
        }
        QImage copy = made;
        TMonoBmp::FillRect(copy, 0, 0, s.width(), s.height(), true);
        // The bottom right pixel is the last one the fill reaches, so it stands for the whole area
        // in both pictures.
        EXPECT_FALSE(TMonoBmp::Black(made, s.width() - 1, s.height() - 1)) << s.width();
        // Gives up the first picture's hold on its memory; the copy read next must not depend on
        // it.
        made = QImage();
        EXPECT_TRUE(TMonoBmp::Black(copy, s.width() - 1, s.height() - 1)) << s.width();
    }
}

#include "KivObj/TMonoBmp.h"
#include "KivObj/TPixelText.h"
#include "KivObj/TStTxt.h"

#include <gtest/gtest.h>

namespace {

struct TDraw {
    int X, Y;
    QString Text;
};

// The default object font draws in cells of 8 x 12; a full-width character is 16 x 12,
// which makes the columns of vertical text 16 wide and every line 12 high.
QImage Expected(int w, int h, const QList<TDraw>& draws, const QFont& font = QFont())
{
    QImage img = TMonoBmp::Make(w, h);
    const QFont f = font == QFont() ? TStTxt().ObjFont : font;
    for (const TDraw& d : draws)
        TPixelText::Draw(img, f, d.X, d.Y, d.Text);
    return img;
}

void Prepare(TStTxt& t, int w, int h, quint8 dir, quint8 hpos, quint8 vpos, const QStringList& lines)
{
    t.ObjBmp.SetSize(w, h);
    t.ObjFrame = 0;
    t.SetDirect(dir);
    t.SetHPos(hpos);
    t.SetVPos(vpos);
    t.SetStatic_Txt(lines, t.ObjFont);
}

struct TPlaceCase {
    quint8 Dir, HPos, VPos;
    int X0, Y0;  // first line (or column) and block offset in a 64 x 40 box
};

class StTxtPlacement : public ::testing::TestWithParam<TPlaceCase> {};

TEST_P(StTxtPlacement, PlacesLinesByDirectionAndAlignment)
{
    const TPlaceCase& c = GetParam();
    TStTxt t;
    QList<TDraw> draws;
    switch (c.Dir) {
    case 3:  // lines "AB" and "C", each aligned by its own width
        Prepare(t, 64, 40, 3, c.HPos, c.VPos, {QStringLiteral("AB"), QStringLiteral("C")});
        draws = {{c.X0, c.Y0, QStringLiteral("AB")},
                 {c.HPos == 0 ? 0 : c.HPos == 1 ? 56 : 28, c.Y0 + 12, QStringLiteral("C")}};
        break;
    case 2:  // "ABC" drawn backwards; the block is moved as a whole
        Prepare(t, 64, 40, 2, c.HPos, c.VPos, {QStringLiteral("ABC")});
        draws = {{c.X0, c.Y0, QStringLiteral("CBA")}};
        break;
    case 1:  // three columns of two characters, the first on top
        Prepare(t, 64, 40, 1, c.HPos, c.VPos, {QStringLiteral("AB"), QStringLiteral("CD"), QStringLiteral("EF")});
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 2; ++k)
                draws.append({c.X0 + 16 * j, c.Y0 + 12 * k, QString(QChar(u'A' + 2 * j + k))});
        break;
    case 0:  // the same columns upward: the first character lowest
        Prepare(t, 64, 40, 0, c.HPos, c.VPos, {QStringLiteral("AB"), QStringLiteral("CD"), QStringLiteral("EF")});
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 2; ++k)
                draws.append({c.X0 + 16 * j, c.Y0 + 12 * (1 - k), QString(QChar(u'A' + 2 * j + k))});
        break;
    }
    EXPECT_EQ(t.ObjBmp.Image(), Expected(64, 40, draws))
        << "direction " << int(c.Dir) << " h " << int(c.HPos) << " v " << int(c.VPos);
}

INSTANTIATE_TEST_SUITE_P(
    AllDirections, StTxtPlacement,
    ::testing::Values(
        // left to right, two lines of 12: top 0, bottom 40 - 24, centre 8
        TPlaceCase{3, 0, 0, 0, 0}, TPlaceCase{3, 1, 0, 48, 0}, TPlaceCase{3, 2, 0, 24, 0},
        TPlaceCase{3, 0, 1, 0, 16}, TPlaceCase{3, 1, 1, 48, 16}, TPlaceCase{3, 2, 2, 24, 8},
        TPlaceCase{3, 0, 2, 0, 8},
        // right to left, "CBA" 24 wide
        TPlaceCase{2, 0, 0, 0, 0}, TPlaceCase{2, 1, 0, 40, 0}, TPlaceCase{2, 2, 0, 20, 0},
        TPlaceCase{2, 1, 1, 40, 28}, TPlaceCase{2, 2, 2, 20, 14},
        // top to bottom: columns 16 wide, 3 x 16 = 48 of 64; a column 24 high of 40
        TPlaceCase{1, 0, 0, 0, 0}, TPlaceCase{1, 1, 0, 16, 0}, TPlaceCase{1, 2, 0, 8, 0},
        TPlaceCase{1, 0, 1, 0, 16}, TPlaceCase{1, 2, 2, 8, 8},
        // bottom to top: Y0 is the upper character's row
        TPlaceCase{0, 0, 0, 0, 0}, TPlaceCase{0, 1, 0, 16, 0}, TPlaceCase{0, 2, 0, 8, 0},
        TPlaceCase{0, 0, 1, 0, 16}, TPlaceCase{0, 1, 2, 16, 8}));

} // namespace

TEST(StTxt, StartsAsAFramedEmptyBox)
{
    TStTxt t;
    EXPECT_EQ(t.ObjType, 1);
    EXPECT_EQ(t.TxtDir, 3);
    EXPECT_TRUE(t.BmpFollowSize);
    t.BmpRePaint();
    ASSERT_EQ(t.BmpWidth(), 32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(t.ObjBmp.Black(x, y), x == 0 || y == 0 || x == 31 || y == 15);
}

TEST(StTxt, FramesInsetTheTextUnlessTooSmall)
{
    // A double frame insets by 3 in a box larger than 8 both ways.
    TStTxt big;
    Prepare(big, 40, 20, 3, 0, 0, {QStringLiteral("A")});
    big.SetObjFrame(2);
    big.BmpRePaint();
    TStTxt ref;
    Prepare(ref, 40, 20, 3, 0, 0, {});
    ref.SetObjFrame(2);
    TPixelText::Draw(ref.ObjBmp.Image(), ref.ObjFont, 3, 3, QStringLiteral("A"));
    EXPECT_EQ(big.ObjBmp.Image(), ref.ObjBmp.Image());

    // At 8 high the double frame keeps the whole box for the text, and is still drawn.
    TStTxt low;
    Prepare(low, 40, 8, 3, 0, 0, {QStringLiteral("A")});
    low.SetObjFrame(2);
    low.BmpRePaint();
    TStTxt lowRef;
    Prepare(lowRef, 40, 8, 3, 0, 0, {QStringLiteral("A")});
    lowRef.ObjFrame = 2;
    lowRef.ObjFramePaint();
    EXPECT_EQ(low.ObjBmp.Image(), lowRef.ObjBmp.Image());
}

TEST(StTxt, LinesTooTallForTheBoxClipEvenly)
{
    TStTxt t;
    Prepare(t, 64, 20, 3, 0, 2, {QStringLiteral("AB"), QStringLiteral("CD")});
    EXPECT_EQ(t.ObjBmp.Image(), Expected(64, 20, {{0, -2, QStringLiteral("AB")}, {0, 10, QStringLiteral("CD")}}));
}

TEST(StTxt, SettersAloneDoNotRepaint)
{
    TStTxt t;
    Prepare(t, 64, 40, 3, 0, 0, {QStringLiteral("AB")});
    const QImage before = t.ObjBmp.Image();
    t.SetDirect(1);
    t.SetHPos(1);
    t.SetVPos(1);
    EXPECT_EQ(t.ObjBmp.Image(), before);
    t.BmpRePaint();
    EXPECT_NE(t.ObjBmp.Image(), before);
}

TEST(StTxt, NarrowLinesDrawWhileThereAreNoWideOnes)
{
    TStTxt t;
    Prepare(t, 64, 40, 3, 1, 0, {});
    t.AnsiLines = {QStringLiteral("XY")};
    t.BmpRePaint();
    EXPECT_EQ(t.ObjBmp.Image(), Expected(64, 40, {{48, 0, QStringLiteral("XY")}}));
}

TEST(StTxt, LongLinesClipTheDrawingOnlyAndKeepTheirText)
{
    QFont small;
    small.setFamily(QStringLiteral("Small Fonts"));
    small.setPointSize(6);  // cells 5 x 8
    QString longLine;
    for (int i = 0; i < 150; ++i)
        longLine += QChar(u'A' + i % 26);
    for (quint8 dir : {0, 1, 2}) {
        TStTxt t, ref;
        for (TStTxt* o : {&t, &ref}) {
            o->ObjBmp.SetSize(dir == 2 ? 1200 : 12, dir == 2 ? 10 : 1300);
            o->ObjFrame = 0;
            o->SetDirect(dir);
            o->SetVPos(dir == 0 ? 1 : 0);
        }
        t.SetStatic_Txt({longLine}, small);
        ref.SetStatic_Txt({longLine.left(100)}, small);
        EXPECT_EQ(t.Lines[0].Length, 150) << int(dir);
        EXPECT_EQ(t.Lines[0].WideText, longLine);
        EXPECT_EQ(t.ObjBmp.Image(), ref.ObjBmp.Image()) << int(dir);
        t.BmpRePaint();  // repainting again keeps the whole line as well
        EXPECT_EQ(t.Lines[0].Length, 150);
    }
    // Left to right draws every character.
    TStTxt wide;
    wide.ObjBmp.SetSize(800, 10);
    wide.ObjFrame = 0;
    wide.SetStatic_Txt({longLine}, small);
    EXPECT_EQ(wide.ObjBmp.Image(), Expected(800, 10, {{0, 0, longLine}}, small));
}

TEST(StTxt, DotSizeScalesTheSamePanelPicture)
{
    TStTxt one, two;
    Prepare(one, 64, 40, 0, 2, 2, {QStringLiteral("AB"), QStringLiteral("CD")});
    two.DotWidth = 2;
    two.DotHeight = 3;
    two.ObjBmp.SetSize(128, 120);
    two.ObjFrame = 1;
    two.SetDirect(0);
    two.SetHPos(2);
    two.SetVPos(2);
    one.SetObjFrame(1);
    one.BmpRePaint();
    two.SetStatic_Txt({QStringLiteral("AB"), QStringLiteral("CD")}, two.ObjFont);
    ASSERT_EQ(two.BmpWidth(), 128);
    ASSERT_EQ(two.BmpHeight(), 120);
    EXPECT_EQ(TMonoBmp::SampleCells(two.ObjBmp.Image(), 2, 3), one.ObjBmp.Image());
    // Every panel pixel is a whole dot block.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(two.ObjBmp.Black(x, y), two.ObjBmp.Black(x / 2 * 2, y / 3 * 3));
}

// Lines that do not fit stay inside the frame's inner area, in every direction and
// placement: outside it the picture is the frame alone.
TEST(StTxt, TextNeverSpillsPastTheInnerArea)
{
    const QStringList lines = {QStringLiteral("WWWWWWWWWWWW"), QStringLiteral("MMMM"), QStringLiteral("WWWWWWWW")};
    for (quint8 frame : {0, 1, 2, 3, 4, 5})
        for (quint8 dir : {0, 1, 2, 3})
            for (quint8 hpos : {0, 1, 2})
                for (quint8 vpos : {0, 1, 2}) {
                    if (dir == 2 && vpos != 0)
                        continue;  // right to left moves the whole block, its area with it
                    TStTxt t, empty;
                    for (TStTxt* o : {&t, &empty}) {
                        Prepare(*o, 30, 22, dir, hpos, vpos, o == &t ? lines : QStringList());
                        o->SetObjFrame(frame);
                        o->BmpRePaint();
                    }
                    // The inner area's left, top, right and bottom edges in a 30 x 22 box.
                    const QRect r = frame == 0 ? QRect(QPoint(0, 0), QPoint(29, 21))
                                    : frame == 2 ? QRect(QPoint(3, 3), QPoint(25, 17))
                                    : frame == 3 ? QRect(QPoint(2, 2), QPoint(26, 18))
                                                 : QRect(QPoint(1, 1), QPoint(27, 19));
                    int inside = 0;
                    for (int y = 0; y < 22; ++y)
                        for (int x = 0; x < 30; ++x) {
                            if (r.contains(x, y))
                                inside += t.ObjBmp.Black(x, y);
                            else
                                ASSERT_EQ(t.ObjBmp.Black(x, y), empty.ObjBmp.Black(x, y))
                                    << int(frame) << ' ' << int(dir) << ' ' << int(hpos) << ' ' << int(vpos) << " at "
                                    << x << ',' << y;
                        }
                    EXPECT_GT(inside, 0) << int(frame) << ' ' << int(dir) << ' ' << int(hpos) << ' ' << int(vpos);
                }
}

/*
 * Checks two objects that show one picture out of a list of states: a lamp of fixed size that can
 * also carry text, and an animated picture whose bitmap takes the size of the picture shown. In
 * both, a value is turned into a state number, Reverse mirrors that number into a list index, and
 * the picture found there is drawn. The lists for pictures, texts, files and values must keep the
 * length given to SetStateNum. Tests fill these lists directly, then call a setter or a repaint
 * and examine the black pixels. Packed data holds eight rows to a byte, column by column.
 */
#include "KivObj/TActBmp.h"
#include "KivObj/TLight.h"
#include "KivObj/TMonoBmp.h"
#include "KivObj/TPanelFont.h"
#include "KivObj/TPanelImage.h"
#include "KivObj/TPixelText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "support/KivObj/ObjTestData.h"

namespace {
using ObjTestData::Solid;

// Gives the smallest rectangle around the black pixels. Uniting with a null rectangle returns the
// other one, so the first black pixel starts the box, and a blank bitmap leaves it null, which the
// tests use to mean that nothing is drawn.
QRect Ink(const TKivBitmap& b)
{
    QRect box;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Black(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Replaces the entry without drawing it, so a caller that looks at the bitmap must call a
// repainting setter afterwards. State i must already exist.
void SetText(TLight& l, int i, const QString& t)
{
    l.StateTxts[i] = TnvLine{qint32(t.size()), t, {}};
}

// The file has a fixed name, so a second call with the same folder overwrites the first picture.
// The folder is deleted together with dir, so dir must live until the path has been read.
QString SavePicture(const QTemporaryDir& dir, const QImage& img)
{
    const QString path = dir.filePath(QStringLiteral("p.bmp"));
    EXPECT_TRUE(img.save(path, "BMP"));
    return path;
}

} // namespace

TEST(Light, StartsWithTwoEmptyStatesAtTheTopLeft)
{
    TLight l;
    EXPECT_EQ(l.ObjType, 18);
    EXPECT_EQ(l.BmpWidth(), 16);
    EXPECT_EQ(l.BmpHeight(), 16);
    EXPECT_TRUE(l.BmpFollowSize);
    EXPECT_EQ(l.RdAddr, 2048);
    EXPECT_EQ(l.RdStation, 1);
    EXPECT_EQ(l.RdNameFlag, 1);
    EXPECT_EQ(l.TotalState, 2);
    EXPECT_EQ(l.StateBmps.size(), 2);
    EXPECT_EQ(l.StateTxts.size(), 2);
    EXPECT_EQ(l.StateFiles.size(), 2);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(l.StateVals, (QList<qint32>{0, 0}));
    EXPECT_TRUE(l.StateBmps[0].Empty());
    EXPECT_EQ(l.TxtHPos + l.TxtVPos + l.BmpHPos + l.BmpVPos, 0);
    EXPECT_EQ(l.CurPt, 0);
    EXPECT_EQ(l.Reverse, 0);
}

TEST(Light, PlacesPictureAndTextInTheWholeRectangle)
{
    // Position 0 is left or top, 1 right or bottom, 2 the centre. A 10 pixel picture leaves 16 -
    // 10 = 6 pixels free, so it starts at 0, 6 or 3.
    const struct {
        quint8 H, V;
        QRect Box;
    } cases[] = {{0, 0, QRect(0, 0, 10, 10)}, {2, 0, QRect(3, 0, 10, 10)}, {1, 2, QRect(6, 3, 10, 10)},
                 {1, 1, QRect(6, 6, 10, 10)}};
    for (const auto& c : cases) {
        TLight l;
        l.StateBmps[0] = Solid(10, 10);
        l.SetBmpHPos(c.H);  // the setters repaint
        l.SetBmpVPos(c.V);
        EXPECT_EQ(Ink(l.ObjBmp), c.Box) << int(c.H) << "," << int(c.V);
    }

    // The text covers the picture with its white ground; one as wide as the lamp starts at 0.
    TLight l;
    l.ObjFont = TPanelFont::Font(0);
    l.StateBmps[0] = Solid(16, 16);
    SetText(l, 0, QStringLiteral("A"));
    l.SetTxtHPos(2);
    l.SetTxtVPos(1);
    // One character is 5 by 8 pixels. Centred it starts at (16 - 5) / 2 = 5, and at the bottom at
    // 16 - 8 = 8, which is where the comparison below looks.
    QImage glyph = TMonoBmp::Make(5, 8);
    TPixelText::Draw(glyph, TPanelFont::Font(0), 0, 0, QStringLiteral("A"));
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(l.ObjBmp.Black(5 + i, 8 + j), TMonoBmp::Black(glyph, i, j)) << i << "," << j;
    // Aligned right, 20 pixels in a lamp of 16 would start at -4, and centred at -2. Both must be
    // held at 0 so that the beginning of the text stays visible.
    for (quint8 h : {quint8(1), quint8(2)}) {
        SetText(l, 0, QStringLiteral("AAAA"));  // 20 pixels
        // Without the picture, the ink measured below can come from the text alone.
        l.StateBmps[0] = TKivBitmap();
        l.SetTxtHPos(h);
        EXPECT_EQ(Ink(l.ObjBmp).left(), 0) << int(h);
    }
}

TEST(Light, ReverseShowsTheMirroredState)
{
    TLight l;
    l.SetStateNum(3);
    l.StateBmps[2] = Solid(4, 4);
    l.Reverse = 1;
    // With three states the list index is 2 - CurPt, so state 0 shows the filled entry 2, and
    // state 2 shows the empty entry 0.
    l.SetBmpPt(0);
    EXPECT_EQ(Ink(l.ObjBmp), QRect(0, 0, 4, 4));
    l.SetBmpPt(2);
    EXPECT_TRUE(Ink(l.ObjBmp).isNull());
}

TEST(Light, MeasuresAndPacksStateTexts)
{
    TLight l;
    l.ObjFont = TPanelFont::Font(0);
    SetText(l, 0, QStringLiteral("ABCD"));
    // Four characters of 5 pixels make 20 columns, and 8 rows fit into one byte per column, hence
    // 20 bytes. The call also leaves the measured width and height in LastTxtW and LastTxtH.
    EXPECT_EQ(l.TxtBmpSizeGet(0), 20);
    EXPECT_EQ(l.LastTxtW, 20);
    EXPECT_EQ(l.LastTxtH, 8);
    EXPECT_EQ(l.TxtWidth(), 20);
    EXPECT_EQ(l.TxtHeight(), 8);
    QByteArray buf;
    l.TxtBmpDataGet(buf, 0);
    QImage want = TMonoBmp::Make(20, 8);
    TPixelText::Draw(want, TPanelFont::Font(0), 0, 0, QStringLiteral("ABCD"));
    EXPECT_EQ(buf, TPanelImage::Pack(want));

    l.ObjFont = TPanelFont::Font(2);  // 8 x 12: two lines are 24 high
    SetText(l, 1, QStringLiteral("AB\nCD"));
    // Two characters of 8 pixels are 16 columns wide, and 24 rows need 3 bytes per column.
    EXPECT_EQ(l.TxtBmpSizeGet(1), 3 * 16);
    EXPECT_EQ(l.LastTxtH, 24);
    // An index past the list must return 0 and also clear the last measured width, so that no
    // earlier size is taken for this state's.
    EXPECT_EQ(l.TxtBmpSizeGet(7), 0);  // no such state
    EXPECT_EQ(l.LastTxtW, 0);
}

TEST(Light, StatePicturesFillExactlyTheirSize)
{
    // Ten rows need two bands of eight, so this picture packs into 2 * 8 = 16 bytes, the last six
    // bits of each column's second byte being unused.
    TKivBitmap pic(8, 10);
    QByteArray data;
    for (int i = 0; i < 16; ++i)
        data.append(char(i * 17));
    data.append(char(0xFF));  // beyond the picture: never read into it
    TLight::ActBmpDataSet(data, 3, pic);
    EXPECT_EQ(TLight::ActBmpSizeGet(pic), 16);
    QByteArray back;
    TLight::ActBmpDataGet(back, pic);
    QByteArray want = data.left(16);
    // Bit 0 is the top row of a band, so rows 8 and 9 are bits 0 and 1. The last byte, 0xFF,
    // therefore comes back as 0x03.
    for (int i = 8; i < 16; ++i)
        want[i] = char(want[i] & 0x03);  // rows 10-15 of the second band do not exist
    EXPECT_EQ(back, want);
    // Empty data must leave the picture as it was and not clear it.
    TLight::ActBmpDataSet(QByteArrayView(), 16, pic);
    QByteArray again;
    TLight::ActBmpDataGet(again, pic);
    EXPECT_EQ(again, back);
}

TEST(Light, StateCountKeepsEveryListTogether)
{
    TLight l;
    l.SetStateNum(3);
    l.StateVals = {1, 2, 3};
    l.StateFiles = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    l.SetBmpPt(2);
    // The shown state 2 no longer exists, so CurPt moves to the last one left, 0.
    l.SetStateNum(1);
    EXPECT_EQ(l.CurPt, 0);
    EXPECT_EQ(l.StateBmps.size(), 1);
    EXPECT_EQ(l.StateTxts.size(), 1);
    EXPECT_EQ(l.StateFiles, QStringList{QStringLiteral("a")});
    EXPECT_EQ(l.StateVals, QList<qint32>{1});
    // Growing again fills the new places with empty entries. The values and names dropped before
    // do not return.
    l.SetStateNum(3);
    EXPECT_EQ(l.StateFiles, (QStringList{QStringLiteral("a"), QString(), QString()}));
    EXPECT_EQ(l.StateVals, (QList<qint32>{1, 0, 0}));
    EXPECT_EQ(l.CurPt, 0);
    // With no states CurPt becomes -1 and the bitmap goes blank but keeps its size of 16.
    l.SetStateNum(0);
    EXPECT_EQ(l.CurPt, -1);
    EXPECT_TRUE(Ink(l.ObjBmp).isNull());
    EXPECT_EQ(l.BmpWidth(), 16);
}

// One selection to try. The length of Vals also sets the number of states, and Want is the
// expected CurPt.
struct TLampSelCase {
    const char* Name;
    quint8 ValKind, ValType, Reverse;
    QList<qint32> Vals;
    quint32 Value;
    int Want;
};

// Lamps and animated pictures choose alike.
TEST(Light, ChoosesTheStateByBitValueOrLowestBit)
{
    // For kinds 16 and 17 the state is the last one whose value is reached: 15 passes 10 but not
    // 20, giving 1. Kind 16 looks at the low 16 bits, so 0x10005 counts as 5, while kind 17 uses
    // 32. Kind 32 takes the lowest set bit plus one: 0b1100 has bit 2 lowest and gives 3, and
    // 0b1000 would give 4, which four states do not have, so it falls back to 0.
    const TLampSelCase cases[] = {
        {"BitOff", 0, 0, 0, {0, 0}, 0, 0},
        {"BitOn", 1, 0, 0, {0, 0}, 0x10000, 1},
        {"ValueBetween", 16, 0, 0, {0, 10, 20}, 15, 1},
        {"ValueAbove", 16, 0, 0, {0, 10, 20}, 25, 2},
        {"ValueReverse", 16, 0, 1, {0, 10, 20}, 15, 0},
        {"Value16BitsOnly", 16, 0, 0, {0, 10, 20}, 0x10005, 0},
        {"Value32Bits", 17, 0, 0, {0, 10, 0x10000}, 0x10005, 2},
        {"SignedNegative", 16, 1, 0, {-10, 0, 10}, 0xFFFF, 0},  // -1
        {"SignedPositive", 16, 1, 0, {-10, 0, 10}, 5, 1},
        {"Signed32", 17, 1, 0, {-10, 0, 10}, 0xFFFFFFF6, 0},
        {"LowestBitNone", 32, 0, 0, {0, 0, 0, 0}, 0, 0},
        {"LowestBitTwo", 32, 0, 0, {0, 0, 0, 0}, 0b1100, 3},
        {"LowestBitPastTheStates", 32, 0, 0, {0, 0, 0, 0}, 0b1000, 0},
        {"LowestBit16Only", 32, 0, 0, {0, 0, 0}, 0x10000, 0},
    };
    for (const TLampSelCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLight l;
        TActBmp a;
        const int n = int(c.Vals.size());
        // The count is set first because SetStateNum resizes the value lists, which are then
        // replaced by lists of the same length.
        l.SetStateNum(quint8(n));
        a.SetStateNum(quint8(n));
        l.StateVals = c.Vals;
        a.StateVals.clear();
        // This list is unsigned, so -10 is stored as 0xFFFFFFF6. The bits are the same, and the
        // signed cases must still read them as -10.
        for (qint32 v : c.Vals)
            a.StateVals.append(quint32(v));
        l.ValKind = a.ValKind = c.ValKind;
        l.ValType = a.ValType = c.ValType;
        l.Reverse = a.Reverse = c.Reverse;
        l.CurRangeSelect(c.Value);
        a.CurRangeSelect(c.Value);
        EXPECT_EQ(l.CurPt, c.Want);
        EXPECT_EQ(a.CurPt, c.Want);
        EXPECT_EQ(l.CurVal, c.Value);
    }
}

TEST(Light, LoadsTheTopLeftOfAPictureInBlackAndWhite)
{
    QTemporaryDir dir;
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(0, 0, qRgb(255, 255, 0));    // yellow: black
    img.setPixel(1, 0, qRgb(192, 192, 192));  // light grey: white
    // The limits below are 12 by 8, so this is the last pixel inside them, and the next one lies
    // just beyond the corner.
    img.setPixel(11, 7, qRgb(0, 0, 0));
    img.setPixel(12, 8, qRgb(0, 0, 0));       // outside the limits
    TLight l;
    l.SetStateNum(3);
    // CurPt is 0, and reversed among three states that is entry 2, so the picture must be loaded
    // there.
    l.Reverse = 1;
    ASSERT_TRUE(l.BmpLoad(SavePicture(dir, img), 12, 8));
    const TKivBitmap& pic = l.StateBmps[2];  // the shown state
    EXPECT_EQ(pic.Width(), 12);
    EXPECT_EQ(pic.Height(), 8);
    EXPECT_TRUE(pic.Black(0, 0));
    EXPECT_FALSE(pic.Black(1, 0));
    EXPECT_TRUE(pic.Black(11, 7));
    // The corners (0, 0) and (11, 7) span the full 12 by 8, which also shows that loading redraws
    // the lamp.
    EXPECT_EQ(Ink(l.ObjBmp), QRect(0, 0, 12, 8));
    EXPECT_FALSE(l.BmpLoad(dir.filePath(QStringLiteral("none.bmp")), 12, 8));
}

TEST(ActBmp, StartsWithTwoSixteenPixelPictures)
{
    TActBmp a;
    EXPECT_EQ(a.ObjType, 6);
    EXPECT_EQ(a.BmpWidth(), 16);
    EXPECT_EQ(a.BmpHeight(), 16);
    EXPECT_FALSE(a.BmpFollowSize);
    EXPECT_FALSE(a.PaintMode);
    EXPECT_EQ(a.RdAddr, 2048);
    EXPECT_EQ(a.RdStation, 1);
    EXPECT_EQ(a.RdNameFlag, 1);
    EXPECT_EQ(a.TotalState, 2);
    ASSERT_EQ(a.StateBmps.size(), 2);
    // Unlike the lamp's states, which start empty, these have a size from the start, since the
    // object takes its size from them.
    EXPECT_EQ(a.StateBmps[1].Width(), 16);
    EXPECT_EQ(a.StateBmps[1].Height(), 16);
    EXPECT_EQ(a.StateVals, (QList<quint32>{0, 0}));
    EXPECT_EQ(a.StateFiles.size(), 2);
    EXPECT_EQ(a.CurPt, 0);
}

TEST(ActBmp, FollowsTheSizeOfThePictureAtEveryZoomAndDotSize)
{
    QTemporaryDir dir;
    QImage img(40, 24, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(39, 23, qRgb(0, 0, 0));
    const QString path = SavePicture(dir, img);
    for (int dot : {1, 2}) {
        TActBmp a;
        a.DotWidth = a.DotHeight = dot;
        // The zoom doubles the object's Width and Height but not its bitmap: with dots of 2, 40
        // pixels become a bitmap of 80 and a width of 160.
        a.SetObjSize(2);
        ASSERT_TRUE(a.BmpLoad(path, 128, 64));  // the panel screen holds it whole
        EXPECT_EQ(a.BmpWidth(), 40 * dot);
        EXPECT_EQ(a.BmpHeight(), 24 * dot);
        EXPECT_EQ(a.Width, 80 * dot);
        EXPECT_EQ(a.Height, 48 * dot);
        EXPECT_TRUE(a.ObjBmp.Black(40 * dot - 1, 24 * dot - 1));
        // The black corner pixel becomes a 2 by 2 block at dot size 2, so its diagonal neighbour
        // is black too. At dot size 1 that neighbour is a white pixel of the picture.
        EXPECT_EQ(a.ObjBmp.Black(40 * dot - 2, 24 * dot - 2), dot == 2);
    }

    // A picture larger than the limits keeps its top-left part.
    TActBmp cut;
    ASSERT_TRUE(cut.BmpLoad(path, 30, 20));
    EXPECT_EQ(cut.BmpWidth(), 30);
    EXPECT_EQ(cut.BmpHeight(), 20);

    // A picture empty in one direction leaves the bitmap empty and the object's size.
    TActBmp a;
    a.SetWidth(32);
    a.StateBmps[1] = TKivBitmap(0, 5);
    a.SetBmpPt(1);
    EXPECT_TRUE(a.ObjBmp.Empty());
    EXPECT_EQ(a.Width, 32);
}

TEST(ActBmp, StateCountAndReverse)
{
    TActBmp a;
    a.SetStateNum(5);
    a.SetStateNum(2);
    EXPECT_EQ(a.StateBmps.size(), 2);
    EXPECT_EQ(a.StateFiles.size(), 2);
    // After the cut to two states CurPt is 1, the last of them, and growing to four below leaves
    // it there.
    EXPECT_EQ(a.CurPt, 1);
    a.StateVals = {4, 5};
    a.SetStateNum(4);
    EXPECT_EQ(a.StateBmps.size(), 4);
    EXPECT_EQ(a.StateBmps[3].Width(), 16);
    EXPECT_EQ(a.StateVals, (QList<quint32>{4, 5, 0, 0}));
    EXPECT_EQ(a.CurPt, 1);

    TActBmp r;
    r.SetStateNum(3);
    r.StateBmps[2] = Solid(5, 7);
    r.Reverse = 1;
    r.SetBmpPt(0);
    EXPECT_EQ(r.BmpWidth(), 5);
    EXPECT_EQ(r.BmpHeight(), 7);
    QTemporaryDir dir;
    QImage img(3, 3, QImage::Format_RGB32);
    img.fill(Qt::black);
    // Limits of 0 do not cut the picture: its full 3 by 3 pixels arrive in the mirrored entry 2,
    // and entry 0 keeps its 16.
    ASSERT_TRUE(r.BmpLoad(SavePicture(dir, img), 0, 0));
    EXPECT_EQ(r.StateBmps[2].Width(), 3);
    EXPECT_EQ(r.StateBmps[0].Width(), 16);

    // A bit device on one state asks for state 1: nothing is shown, nothing read.
    r.SetStateNum(1);
    r.Reverse = 0;
    r.CurRangeSelect(1);
    // CurPt may thus lie past the end of the lists, so code that indexes them with it has to check
    // the range first.
    EXPECT_EQ(r.CurPt, 1);
    EXPECT_FALSE(r.BmpLoad(QStringLiteral("/nonexistent.bmp"), 0, 0));
}

TEST(ActBmp, PackedSizesAndPageImage)
{
    EXPECT_EQ(TActBmp::ActBmpSizeGet(TKivBitmap(16, 16)), 32);
    // The seventeenth row starts a third band: 3 * 16 = 48 bytes.
    EXPECT_EQ(TActBmp::ActBmpSizeGet(TKivBitmap(16, 17)), 48);

    TActBmp a;
    a.StateBmps[0] = Solid(4, 3);
    a.Left = 2;
    a.Top = 9;
    a.BmpRePaint();
    // A page of 16 by 16 takes two bands of 16 bytes. Top is 9, so the picture begins at the
    // second row of the second band, which tests a shift within a byte.
    QByteArray page(16 * 2, '\0');
    a.PaintData(16, 16, page);
    TKivBitmap img(16, 16);
    TKivObj::DataToBmp(img, page);
    EXPECT_EQ(Ink(img), QRect(2, 9, 4, 3));
}

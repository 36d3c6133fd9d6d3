/*
 * Tests what the base object does for its descendants: sizes under zoom and dot size, the 14-byte
 * record head, painting with selection handles, repaint requests, frames, panel fonts, text
 * measuring, listings and key messages. Three units meet throughout. A control is measured in
 * zoomed screen pixels, its bitmap in dots, and stored records in panel pixels. Zoom and dot size
 * are therefore set before sizes are given or a head is read, since both are used to convert
 * between them.
 */
#include "KivObj/TKivObj.h"
#include "KivObj/TListBmp.h"
#include "KivObj/TMonoBmp.h"
#include "KivObj/TPanelFont.h"

#include <QBuffer>
#include <QPainter>
#include <QRegion>
#include <gtest/gtest.h>
#include "support/KivObj/ObjTestData.h"

namespace {
using ObjTestData::Bytes;

// Powers of two, so the scaled sizes below come out whole in float arithmetic.
const float Zooms[] = {1, 2, 4, 8, 16};

// A head for an object at panel (10, 20) sized 16 x 8.
const QByteArray Head = Bytes({0x00, 0x05, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x14, 0x00, 0x19, 0x00, 0x1B, 0x00, 0x08});

QImage Render(TKivObj& obj)
{
    // The grey ground is neither the black nor the white of a bitmap, so untouched pixels can be
    // told apart from painted ones.
    QImage img(obj.Width, obj.Height, QImage::Format_RGB32);
    img.fill(qRgb(128, 128, 128));
    QPainter p(&img);
    obj.Paint(p);
    return img;
}

bool IsBlack(const QImage& img, int x, int y)
{
    // Masks out the alpha byte, so just the colour is compared.
    return (img.pixel(x, y) & 0xFFFFFF) == 0;
}

} // namespace

TEST(KivObjBase, StartsSelectedAtZoomOneWithAnEmptyBitmap)
{
    TKivObj obj;
    EXPECT_TRUE(obj.Selected);
    EXPECT_EQ(obj.ObjSize, 1.0f);
    EXPECT_EQ(obj.DotWidth, 1);
    EXPECT_TRUE(obj.ObjBmp.Empty());
    EXPECT_EQ(obj.fontsize, 0);
    // An empty bitmap paints only the handles.
    obj.Width = 8;
    obj.Height = 8;
    const QImage img = Render(obj);
    EXPECT_TRUE(IsBlack(img, 0, 0));
    EXPECT_EQ(img.pixel(3, 3), qRgb(128, 128, 128));
}

TEST(KivObjBase, SizeNeverBelowOneDotAtEveryZoom)
{
    for (float z : Zooms)
        for (int dot : {1, 2, 3}) {
            TKivObj obj;
            obj.BmpFollowSize = true;
            obj.DotWidth = dot;
            obj.DotHeight = dot;
            obj.SetObjSize(z);
            // Zero and negative sizes are both raised to one panel pixel: with 3 dots at zoom 16
            // the control becomes 48 wide and the bitmap 3.
            obj.SetWidth(0);
            obj.SetHeight(-5);
            EXPECT_EQ(obj.OWidth, int(dot * z));
            EXPECT_EQ(obj.Width, int(dot * z));
            EXPECT_EQ(obj.OHeight, int(dot * z));
            EXPECT_EQ(obj.BmpWidth(), dot) << z << " " << dot;
            EXPECT_EQ(obj.BmpHeight(), dot);
            // Ten panel pixels wide, so the bitmap must have ten times the dots once the zoom is
            // divided out.
            obj.SetWidth(int(10 * dot * z));
            EXPECT_EQ(obj.BmpWidth(), 10 * dot);
        }
    // Without BmpFollowSize the bitmap keeps its size.
    TKivObj fixed;
    fixed.ObjBmp.SetSize(5, 5);
    fixed.SetWidth(40);
    EXPECT_EQ(fixed.Width, 40);
    EXPECT_EQ(fixed.BmpWidth(), 5);
}

TEST(KivObjBase, ZoomScalesTheControlNotTheBitmap)
{
    TKivObj obj;
    obj.SetObjSize(2);
    obj.Left = 10;
    obj.Top = 7;
    obj.OWidth = 33;
    obj.OHeight = 9;
    obj.ObjBmp.SetSize(16, 4);
    // Going from zoom 2 to 4 doubles position and size. The scaling starts from OWidth and
    // OHeight, here 33 and 9, and Width and Height are set from the result.
    obj.SetObjSize(4);
    EXPECT_EQ(obj.Left, 20);
    EXPECT_EQ(obj.Top, 14);
    EXPECT_EQ(obj.OWidth, 66);
    EXPECT_EQ(obj.Width, 66);
    EXPECT_EQ(obj.Height, 18);
    EXPECT_EQ(obj.BmpWidth(), 16);
    // Point 2 of the outline is the lower right corner, 20 + 66 and 14 + 18, so it has to be
    // worked out again when the zoom changes.
    EXPECT_EQ(obj.SelRgn[2], QPoint(86, 32));
}

TEST(KivObjBase, HeadPlacesTheObjectAtEveryZoomAndDotSize)
{
    for (float z : Zooms)
        for (int dot : {1, 2}) {
            TKivObj obj;
            obj.BmpFollowSize = true;
            obj.DotWidth = dot;
            obj.DotHeight = dot;
            obj.SetObjSize(z);
            // The head stores inclusive edges, 10 to 25 and 20 to 27, which makes 16 x 8 panel
            // pixels. At zoom 4 with 2 dots that is a control of 128 x 64 and a bitmap of 32 x 16.
            ASSERT_EQ(obj.DataToBaseObj(Head, 0), 14);
            EXPECT_EQ(obj.ObjType, 5);
            EXPECT_EQ(obj.Left, int(10 * z * dot));
            EXPECT_EQ(obj.Top, int(20 * z * dot));
            EXPECT_EQ(obj.Width, int(16 * z * dot));
            EXPECT_EQ(obj.Height, int(8 * z * dot));
            EXPECT_EQ(obj.BmpWidth(), 16 * dot);
            EXPECT_EQ(obj.BmpHeight(), 8 * dot);
            EXPECT_EQ(obj.ObjFont.pointSize(), 8);
            EXPECT_EQ(obj.GetObjLocateSize(), QStringLiteral("(X,Y)=(10,20),(W,H)=(16,8)"));

            QByteArray out;
            // Writing divides zoom and dot size out again, so the stored bytes must be the same
            // for every combination.
            EXPECT_EQ(obj.BaseObjDataChx(out, 0), 14);
            EXPECT_EQ(out, Head) << z << " " << dot;
        }
}

TEST(KivObjBase, HeadWritersLeaveLengthAndStyleToTheCaller)
{
    TKivObj obj;
    obj.DataToBaseObj(Head, 0);

    // The filler value makes visible which bytes the writer leaves alone.
    QByteArray buf(20, char(0xEE));
    EXPECT_EQ(obj.BaseObjDataChx(buf, 3), 14);
    EXPECT_EQ(buf.mid(3, 2), Bytes({0x00, 0x05}));
    // Head bytes 2 and 3 are the record length, which the base cannot know because descendants add
    // their own fields.
    EXPECT_EQ(buf.mid(5, 2), Bytes({0xEE, 0xEE}));
    EXPECT_EQ(buf.mid(7, 8), Head.mid(4, 8));
    // Head byte 12 is skipped as well, while byte 13 gets the point size of the font.
    EXPECT_EQ(quint8(buf[15]), 0xEE);
    EXPECT_EQ(quint8(buf[16]), 8);

    // The device writer must leave the same gaps. With offset 4 in place of 3, each position is
    // one higher than above.
    QByteArray file(20, char(0xEE));
    QBuffer dev(&file);
    ASSERT_TRUE(dev.open(QIODevice::ReadWrite));
    EXPECT_EQ(obj.BaseObjTempChx(dev, 4), 14);
    EXPECT_EQ(file.mid(4, 2), Bytes({0x00, 0x05}));
    EXPECT_EQ(file.mid(6, 2), Bytes({0xEE, 0xEE}));
    EXPECT_EQ(file.mid(8, 8), Head.mid(4, 8));
    EXPECT_EQ(quint8(file[16]), 0xEE);
    EXPECT_EQ(quint8(file[17]), 8);
}

TEST(KivObjBase, ShortHeadIsRefused)
{
    TKivObj obj;
    obj.Left = 3;
    // Three ways to have fewer than 14 bytes from the offset on: a cut head, a full head read from
    // its second byte, and an offset far beyond the end.
    EXPECT_EQ(obj.DataToBaseObj(Head.left(13), 0), -1);
    EXPECT_EQ(obj.DataToBaseObj(Head, 1), -1);
    EXPECT_EQ(obj.DataToBaseObj(Head, 99), -1);
    // The length must be checked before any field is stored, so a refused head leaves position and
    // type as they were.
    EXPECT_EQ(obj.Left, 3);
    EXPECT_EQ(obj.ObjType, 0);
}

TEST(KivObjBase, HandlesStayTwoZoomUnitsWideAtEveryZoom)
{
    for (float z : Zooms) {
        TKivObj obj;
        obj.ObjBmp.SetSize(20, 12);
        obj.SetObjSize(z);
        obj.Width = int(20 * z);
        obj.Height = int(12 * z);
        const QImage img = Render(obj);
        const int w = obj.Width, h = obj.Height, w2 = w / 2, h2 = h / 2, zi = int(z);
        // Clockwise from the upper left corner. The two QPoints are inclusive corners, so a handle
        // is 2 * zi pixels wide, and those at the middles reach zi pixels to either side of the
        // centre line.
        const QRect handles[] = {
            QRect(QPoint(0, 0), QPoint(2 * zi - 1, 2 * zi - 1)),
            QRect(QPoint(w2 - zi, 0), QPoint(w2 + zi - 1, 2 * zi - 1)),
            QRect(QPoint(w - 2 * zi, 0), QPoint(w - 1, 2 * zi - 1)),
            QRect(QPoint(w - 2 * zi, h2 - zi), QPoint(w - 1, h2 + zi - 1)),
            QRect(QPoint(w - 2 * zi, h - 2 * zi), QPoint(w - 1, h - 1)),
            QRect(QPoint(w2 - zi, h - 2 * zi), QPoint(w2 + zi - 1, h - 1)),
            QRect(QPoint(0, h - 2 * zi), QPoint(2 * zi - 1, h - 1)),
            QRect(QPoint(0, h2 - zi), QPoint(2 * zi - 1, h2 + zi - 1)),
        };
        for (const QRect& r : handles) {
            for (const QPoint& c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
                EXPECT_TRUE(IsBlack(img, c.x(), c.y())) << "zoom " << z << " at " << c.x() << "," << c.y();
            // At zoom 1 a handle is 2 x 2 and has nothing but its border; from zoom 2 on there is
            // a white inside to look at.
            if (r.width() > 2) {
                EXPECT_EQ(img.pixel(r.left() + 1, r.top() + 1), qRgb(255, 255, 255));
            }
        }
        // Beside the handles the white bitmap shows through.
        EXPECT_EQ(img.pixel(2 * zi, 0), qRgb(255, 255, 255));
        EXPECT_EQ(img.pixel(w2, h2), qRgb(255, 255, 255));

        obj.SetSelected(false);
        const QImage plain = Render(obj);
        EXPECT_EQ(plain.pixel(0, 0), qRgb(255, 255, 255));
    }
}

// Painted moved and clipped (a page's part, or a picture placed off its corner), the handles
// are those of the plain picture where the clip and the picture let them show, and nothing
// beyond: handles reaching past the picture's edges are cut there.
TEST(KivObjBase, HandlesKeepToTheClipAndThePicture)
{
    TKivObj obj;
    obj.ObjBmp.SetSize(20, 12);
    obj.SetObjSize(2);
    obj.Width = 40;
    obj.Height = 24;
    const QImage plain = Render(obj);
    const QRegion clip = QRegion(0, 0, 12, 30) + QRegion(30, 5, 20, 3);
    for (const QPoint shift : {QPoint(0, 0), QPoint(5, 3), QPoint(-3, -2), QPoint(20, 10)}) {
        QImage img(44, 30, QImage::Format_RGB32);
        img.fill(qRgb(128, 128, 128));
        {
            QPainter p(&img);
            // The clip is set before the painter is moved, so it stays in image coordinates, as
            // the region test below expects.
            p.setClipRegion(clip);
            p.translate(shift);
            obj.Paint(p);
        }
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // Takes the shift back off to find the matching pixel of the plain picture, which
                // may lie outside it.
                const QPoint at = QPoint(x, y) - shift;
                const bool shown = clip.contains(QPoint(x, y)) && plain.rect().contains(at);
                ASSERT_EQ(img.pixel(x, y), shown ? plain.pixel(at) : qRgb(128, 128, 128))
                    << "shift " << shift.x() << "," << shift.y() << " at " << x << "," << y;
            }
    }
}

TEST(KivObjBase, PaintStretchesPanelPixelsIntoCrispBlocks)
{
    for (float z : Zooms) {
        TKivObj obj;
        obj.Selected = false;
        obj.DotWidth = 2;
        obj.DotHeight = 1;
        obj.ObjBmp.SetSize(8, 2);  // 4 x 2 panel pixels
        // One panel pixel is two dots wide here, so both dots are set to make it black.
        obj.ObjBmp.SetPixel(0, 0, true);
        obj.ObjBmp.SetPixel(1, 0, true);
        obj.ObjBmp.SetPixel(6, 1, true);
        obj.ObjBmp.SetPixel(7, 1, true);
        obj.SetObjSize(z);
        obj.Width = int(8 * z);
        obj.Height = int(2 * z);
        const QImage img = Render(obj);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // Each panel pixel covers 2 * z by z screen pixels. At zoom 4 the pixel (3, 1)
                // fills x 24 to 31 and y 4 to 7, with no blurred edge between black and white.
                const int px = int(x / (2 * z)), py = int(y / z);
                const bool black = (px == 0 && py == 0) || (px == 3 && py == 1);
                ASSERT_EQ(IsBlack(img, x, y), black) << z << " " << x << "," << y;
                ASSERT_TRUE(black || img.pixel(x, y) == qRgb(255, 255, 255));
            }
    }
}

TEST(KivObjBase, InvalidatesThroughThePage)
{
    TKivObj obj;
    int calls = 0;
    obj.OnInvalidate = [&](TKivObj*) { ++calls; };
    obj.SetSelected(false);
    EXPECT_EQ(calls, 1);
    // Changing the type asks for no repaint itself: the two selection changes that follow account
    // for the count going from 1 to 3.
    obj.SetObjType(17);
    obj.SetSelected(true);
    obj.SetSelected(false);  // a shape's old handles go as well
    EXPECT_EQ(calls, 3);

    // A page that repaints parts is asked for the handles' places alone, each corner and
    // edge middle, not the control between them.
    QRegion parts;
    obj.OnInvalidatePart = [&](TKivObj*, const QRegion& part) { parts += part; };
    obj.Left = 10;
    obj.Top = 20;
    obj.Width = 40;
    obj.Height = 30;
    // Written to the field, because SetObjSize would scale the position and size just given.
    obj.ObjSize = 2;
    obj.SetSelected(true);
    obj.SetSelected(false);
    // Once the handler for parts is set, it takes the place of the one for the whole control,
    // whose count stands still.
    EXPECT_EQ(calls, 3);
    // Both changes add to the same region, so showing and hiding the handles must together cover
    // no more than their places.
    EXPECT_EQ(parts, obj.HandlesPlace());
    // In page coordinates: the control covers x 10 to 49 and y 20 to 49, so its middles are at x
    // 30 and y 35.
    for (const QPoint at : {QPoint(10, 20), QPoint(49, 20), QPoint(49, 49), QPoint(10, 49), QPoint(30, 20), QPoint(10, 35)})
        EXPECT_TRUE(parts.contains(at)) << at.x() << ',' << at.y();
    EXPECT_FALSE(parts.contains(QPoint(30, 35)));
    // On the top edge, but between the corner handle, which ends at x 13, and the middle one,
    // which starts at 28.
    EXPECT_FALSE(parts.contains(QPoint(20, 20)));
}

struct TFrameCase {
    quint8 Frame;
    TKivObjType Type;
    const char* Rows;  // expected top rows of a 30 x 10 bitmap, '#' black
};

class Frames : public ::testing::TestWithParam<TFrameCase> {};

TEST_P(Frames, DrawsTheStyle)
{
    const TFrameCase& c = GetParam();
    TKivObj obj;
    // The type has to be set before the frame, since type 13 draws other frames than type 1 for
    // the same number.
    obj.SetObjType(c.Type);
    obj.ObjBmp.SetSize(30, 10);
    obj.SetObjFrame(c.Frame);
    EXPECT_EQ(obj.ObjFrame, c.Frame);
    // Rows are parted by '|'. Just the rows given are compared, so a case lists as many as it
    // takes to tell its style apart.
    const QStringList rows = QString::fromLatin1(c.Rows).split(QLatin1Char('|'));
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < 30; ++x)
            EXPECT_EQ(obj.ObjBmp.Black(x, y), rows[y][x] == QLatin1Char('#'))
                << "frame " << int(c.Frame) << " at " << x << "," << y;
}

// Style 2 is two lines with a white one between, and style 3 one line two pixels thick. Style 4
// repeats 18 black and 6 white pixels, style 5 three of each. For type 13 the styles 4 and 5 draw
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Styles, Frames,
    ::testing::Values(
        TFrameCase{0, 1, "..............................|.............................."},
        TFrameCase{1, 1, "##############################|#............................#"},
        TFrameCase{2, 1, "##############################|#............................#|#.##########################.#|#.#........................#.#"},
        TFrameCase{3, 1, "##############################|##############################|##..........................##"},
        TFrameCase{4, 1, "##################......######"},
        TFrameCase{5, 1, "###...###...###...###...###..."},
        TFrameCase{4, 13, "..............................|.............................."},
        TFrameCase{5, 13, "..............................|.............................."}));

TEST(KivObjBase, ThickFrameOfAButtonIsAnEllipse)
{
    TKivObj obj;
    obj.SetObjType(13);
    obj.ObjBmp.SetSize(30, 10);
    obj.SetObjFrame(3);
    EXPECT_FALSE(obj.ObjBmp.Black(0, 0));
    EXPECT_TRUE(obj.ObjBmp.Black(14, 0));
    EXPECT_TRUE(obj.ObjBmp.Black(0, 4));
    EXPECT_FALSE(obj.ObjBmp.Black(14, 4));
    EXPECT_FALSE(obj.ObjBmp.Black(29, 4));  // inscribed in (0, 0, w - 1, h - 1)
}

TEST(KivObjBase, FontSetOnlyForPanelFontTypes)
{
    TKivObj text;
    text.SetObjType(1);
    const QFont before = text.ObjFont;
    text.FontSet(2);
    EXPECT_EQ(text.fontsize, 0);
    EXPECT_EQ(text.CellWidth, 0);
    // The call has to be ignored as a whole: neither the size number, the cell nor the font may
    // change.
    EXPECT_EQ(text.ObjFont, before);

    TKivObj clock;
    clock.SetObjType(16);
    clock.FontSet(2);
    EXPECT_EQ(clock.ObjFont.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(clock.ObjFont.pointSize(), 8);
    // The cell size belongs to the panel font and is set along with the desktop font, so both must
    // follow every change.
    EXPECT_EQ(clock.CellWidth, 8);
    EXPECT_EQ(clock.CellHeight, 12);
    clock.FontSet(0);
    EXPECT_EQ(clock.ObjFont.family(), QStringLiteral("Small Fonts"));
    EXPECT_EQ(clock.ObjFont.pointSize(), 6);
    EXPECT_EQ(clock.CellWidth, 5);

    TKivObj value;
    value.SetObjType(22);
    value.FontSet(3);
    // Set twice in a row, so nothing of the first size may remain.
    value.FontSet(7);
    EXPECT_EQ(value.fontsize, 7);
    EXPECT_EQ(value.ObjFont.pointSize(), 10);
    EXPECT_EQ(value.CellHeight, 16);
}

TEST(KivObjBase, MeasuresTextLikeTheDesktopLayout)
{
    TKivObj obj;  // "MS Sans Serif" 8: cells of 8 x 12
    EXPECT_EQ(obj.GetWideTextWidth(QString()), 0);
    EXPECT_EQ(obj.GetWideTextWidth(QStringLiteral("AB")), 16);
    // "&" marks a mnemonic and is not measured; each one is added back.
    EXPECT_EQ(obj.GetWideTextWidth(QStringLiteral("A&B")), 24);
    // Two lines of 12 give the height; the width is that of the longest line, "CDE" with 3 * 8 =
    // 24.
    EXPECT_EQ(obj.GetWideTextHeight(QStringLiteral("AB\nC")), 24);
    EXPECT_EQ(obj.GetWideTextWidth(QStringLiteral("AB\nCDE")), 24);
}

TEST(KivObjBase, TextOutBmpKeepsToTheCellGrid)
{
    TKivObj obj;
    obj.SetObjType(22);
    obj.FontSet(0);
    QImage a = TMonoBmp::Make(40, 8), b = TMonoBmp::Make(40, 8);
    // The fraction of the start position is dropped, so 2.7 begins at column 2, and each character
    // is 5 pixels after the one before.
    obj.TextOutBmp(a, 2.7f, 0, QStringLiteral("1.5"));
    const TPanelFont* pf = TPanelFont::Get(0);
    for (int i = 0; i < 3; ++i) {
        // The expected picture is built from the glyph rows, whose highest bit is the leftmost
        // pixel.
        const quint8* rows = pf->Glyph(U"1.5"[i]);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 5; ++x)
                if (rows[y] & (0x80 >> x))
                    TMonoBmp::SetPixel(b, 2 + 5 * i + x, y, true);
    }
    EXPECT_EQ(a, b);
}

TEST(KivObjBase, PositionTexts)
{
    TKivObj obj;
    obj.SetObjSize(2);
    obj.Left = 21;
    obj.Top = 40;
    obj.Width = 65;
    obj.Height = 16;
    // The texts keep fractions: 65 / 2 = 32.5 and 21 / 2 = 10.5.
    EXPECT_EQ(obj.GetObjSize(), QStringLiteral("(32.5,8)"));
    EXPECT_EQ(obj.GetObjLocate(), QStringLiteral("(10.5,20)"));
    obj.DotWidth = 2;
    // The dot size is divided out as well, across only: 21 / 2 / 2 = 5.25 and 65 / 2 / 2 = 16.25,
    // while the heights with one dot stay the same.
    EXPECT_EQ(obj.GetObjLocateSize(), QStringLiteral("(X,Y)=(5.25,20),(W,H)=(16.25,8)"));
}

TEST(KivObjBase, ListingBlockGrowsTheBitmap)
{
    TKivObj obj;
    obj.SetObjSize(2);
    obj.Left = 20;
    obj.Width = 33;
    obj.Height = 10;
    obj.InfoTxt = QStringLiteral("Static text");
    TListBmp bmp(300);
    const int line = bmp.TextHeight(QStringLiteral("x"));
    const int before = bmp.Image.height();
    // The result is the position below the block, so a caller can go on listing from there.
    EXPECT_EQ(obj.PrePrnObjInf(bmp, 5, 50), 50 + 2 * line);
    // The bitmap grows by the height of the block, not up to the returned position.
    EXPECT_EQ(bmp.Image.height(), before + 2 * line);
}

TEST(KivObjBase, KeyDownTakesTheShiftStateFromItsOwnKey)
{
    TKivObj obj;
    quint16 key = 16;
    EXPECT_TRUE(obj.Dispatch(TKivObj::KeyDownMsg, key));  // no handler: nothing happens
    QList<TShiftState> seen;
    obj.OnKeyDown = [&](TKivObj* sender, quint16& k, TShiftState s) {
        EXPECT_EQ(sender, &obj);
        seen.append(s);
        k = 0;
    };
    // The first three keys are themselves shift keys, and each must be reported as its own state;
    // 65 is an ordinary key and gives 0.
    for (quint16 k : {16, 18, 17, 65}) {
        key = k;
        EXPECT_TRUE(obj.Dispatch(TKivObj::KeyDownMsg, key));
        // The handler sets the key to 0, and the sender must see that after the call.
        EXPECT_EQ(key, 0);  // the handler sees the message's key by reference
    }
    EXPECT_EQ(seen, (QList<TShiftState>{ssShift, ssAlt, ssCtrl, 0}));
    key = 16;
    // Another message number is reported as not handled, and the key handler must not run for it.
    EXPECT_FALSE(obj.Dispatch(257, key));
    EXPECT_EQ(seen.size(), 4);
}

TEST(KivObjBase, GridRePaintBlackensWholeCells)
{
    TKivObj obj;
    obj.DotWidth = 3;
    obj.DotHeight = 2;
    obj.ObjBmp.SetSize(9, 4);
    // A single black dot in the cell with x 3 to 5 and y 2 to 3 must blacken that cell and leave
    // its neighbours white.
    obj.ObjBmp.SetPixel(4, 3, true);
    obj.GridRePaint();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(obj.ObjBmp.Black(x, y), x >= 3 && x < 6 && y >= 2);
}

TEST(KivObjBase, AbsurdHeadSizesAreCut)
{
    TKivObj obj;
    obj.BmpFollowSize = true;
    // The edges run from 0 to 65535, the most two bytes can hold, so the size becomes 65536.
    const QByteArray huge = Bytes({0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x08});
    ASSERT_EQ(obj.DataToBaseObj(huge, 0), 14);
    EXPECT_EQ(obj.Width, 65536);
    // The control keeps the stored size, but the bitmap stops at MaxSide, so a bad head cannot ask
    // for a picture of 65536 x 65536.
    EXPECT_EQ(obj.BmpWidth(), TKivBitmap::MaxSide);
    EXPECT_EQ(obj.BmpHeight(), TKivBitmap::MaxSide);
}

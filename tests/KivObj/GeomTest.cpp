/*
 * Tests the drawn shape object through its whole life: a drag or a vertex list sets its kind, box
 * and bitmap, the record writers store it, DataToObj reads it back, and it is painted on the
 * screen or into packed page data. The kind is a plain number: 1 is a line, 2 and 3 a rectangle
 * outline and a filled one, 4 and 5 the same for ellipses, 6, 8 and 10 quarter shapes, and 11 a
 * polyline. Pixel checks pin down which end points and edges get ink, because stored pictures are
 * compared byte for byte.
 */
#include "KivObj/TGeom.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>
#include "support/KivObj/ObjTestData.h"

namespace {
using ObjTestData::Bytes;

// A shape dragged at zoom 1, dot size 1.
void Drag(TGeom& g, TGeomType kind, int x0, int y0, int x1, int y1)
{
    // Kinds set by dragging take their box from the two points, so the vertex list is empty and
    // its count 0.
    g.ObjGeomSet(kind, {}, 0, x0, y0, x1, y1);
}

// The stored record of a 16 x 8 rectangle outline at panel (10, 20): head, the six single
// bytes, no vertices, the size, the byte count and the packed outline.
QByteArray RectRecord(bool seeThroughByte)
{
    // Two-byte values have the high byte first. Bytes 2 and 3 hold the record length, 42 or 41.
    // The box is stored with inclusive edges: left 10 and width 16 give right 25, top 20 and
    // height 8 give bottom 27.
    QByteArray r = Bytes({0x00, 0x11, 0x00, seeThroughByte ? 42 : 41, 0x00, 0x0A, 0x00, 0x14, 0x00, 0x19, 0x00, 0x1B, 0x00, 0x08,
                          0x02, 0x00, 0x01, 0x00});
    // The see-through byte sits at offset 18, before the vertex count. Without it everything after
    // moves up by one, which is why the older record is one byte shorter.
    if (seeThroughByte)
        r.append(char(0x01));
    r += Bytes({0x00, 0x00, 0x10, 0x00, 0x08, 0x00, 0x10, 0xFF});
    // The picture is packed by columns, one byte for the 8 rows of each: FF for the left edge, 14
    // columns of 81 with just the top and bottom pixels, and FF for the right edge. That makes the
    // 16 bytes announced above.
    r += QByteArray(14, char(0x81));
    r += Bytes({0xFF});
    return r;
}

} // namespace

TEST(Geom, DragDirectionPicksTheDrawType)
{
    // A drag with no movement across counts as rightward, and one with no movement down counts as
    // downward, so (5, 9) to (5, 2) is Draw_Ld_Ru. The box is the plain difference of the points,
    // 12 - 2 = 10, but never less than 1.
    struct {
        int x0, y0, x1, y1;
        TDrawType dt;
        QRect box;
    } cases[] = {
        {5, 5, 5, 5, Draw_Lu_Rd, QRect(5, 5, 1, 1)},
        {5, 9, 5, 2, Draw_Ld_Ru, QRect(5, 2, 1, 7)},
        {9, 5, 2, 5, Draw_Ru_Ld, QRect(2, 5, 7, 1)},
        {2, 3, 12, 9, Draw_Lu_Rd, QRect(2, 3, 10, 6)},
        {2, 9, 12, 3, Draw_Ld_Ru, QRect(2, 3, 10, 6)},
        {12, 3, 2, 9, Draw_Ru_Ld, QRect(2, 3, 10, 6)},
        {12, 9, 2, 3, Draw_Rd_Lu, QRect(2, 3, 10, 6)},
    };
    for (const auto& c : cases) {
        TGeom g;
        Drag(g, 2, c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(g.DrawType, c.dt);
        EXPECT_EQ(QRect(g.Left, g.Top, g.Width, g.Height), c.box) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    }
}

TEST(Geom, GeometryFollowsZoomAndDots)
{
    TGeom g;
    // Zoom and dot size are set before the drag, which works out the bitmap from them.
    g.SetObjSize(4);
    g.DotWidth = 2;
    g.DotHeight = 2;
    Drag(g, 3, 8, 16, 88, 48);  // 80 x 32 page pixels: 10 x 4 panel pixels
    // The bitmap is counted in dots, not panel pixels: 80 / 4 = 20 wide and 32 / 4 = 8 high, while
    // the control keeps the dragged 80 x 32.
    EXPECT_EQ(g.BmpWidth(), 20);
    EXPECT_EQ(g.BmpHeight(), 8);
    EXPECT_EQ(g.Width, 80);
    EXPECT_EQ(g.Height, 32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_TRUE(g.ObjBmp.Black(x, y));
}

TEST(Geom, StraightDragsMakeOnePixelLines)
{
    TGeom h;
    Drag(h, 1, 10, 20, 40, 20);
    ASSERT_EQ(h.BmpWidth(), 30);
    ASSERT_EQ(h.BmpHeight(), 1);
    for (int x = 0; x < 30; ++x)
        EXPECT_TRUE(h.ObjBmp.Black(x, 0));

    TGeom v;
    // Dragged upwards, so the height has to come from the distance 30 - 20 and not from a negative
    // difference.
    Drag(v, 1, 10, 30, 10, 20);
    ASSERT_EQ(v.BmpWidth(), 1);
    ASSERT_EQ(v.BmpHeight(), 10);
    for (int y = 0; y < 10; ++y)
        EXPECT_TRUE(v.ObjBmp.Black(0, y));
}

TEST(Geom, LinesRunAlongTheDragDiagonal)
{
    for (TDrawType dt : {Draw_Lu_Rd, Draw_Rd_Lu, Draw_Ld_Ru, Draw_Ru_Ld}) {
        TGeom g;
        const bool falling = dt == Draw_Lu_Rd || dt == Draw_Rd_Lu;
        if (dt == Draw_Lu_Rd)
            Drag(g, 1, 0, 0, 10, 10);
        else if (dt == Draw_Rd_Lu)
            Drag(g, 1, 10, 10, 0, 0);
        else if (dt == Draw_Ld_Ru)
            Drag(g, 1, 0, 10, 10, 0);
        else
            Drag(g, 1, 10, 0, 0, 10);
        ASSERT_EQ(g.DrawType, dt);
        // (0, 0) to (w, h), or (w, 0) to (0, h); the end point is left out.
        for (int i = falling ? 0 : 1; i < 10; ++i)
            EXPECT_TRUE(g.ObjBmp.Black(falling ? i : 10 - i, i)) << int(dt) << " " << i;
        // The two corners off the diagonal stay white, so a line mirrored by mistake would fail
        // here. A rising line starts at (10, 0), outside the 10 x 10 bitmap, which is why its loop
        // begins at row 1.
        EXPECT_FALSE(g.ObjBmp.Black(falling ? 9 : 0, 0));
        EXPECT_FALSE(g.ObjBmp.Black(falling ? 0 : 9, 9));
    }
}

TEST(Geom, RectanglesAndEllipses)
{
    TGeom outline, filled, ring, disc;
    Drag(outline, 2, 0, 0, 12, 8);
    Drag(filled, 3, 0, 0, 12, 8);
    Drag(ring, 4, 0, 0, 12, 8);
    Drag(disc, 5, 0, 0, 12, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            // The right and bottom edges must fall on the last column and row, 11 and 7, and not
            // be cut off at 12 and 8.
            EXPECT_EQ(outline.ObjBmp.Black(x, y), x == 0 || y == 0 || x == 11 || y == 7);
            EXPECT_TRUE(filled.ObjBmp.Black(x, y));
        }
    // An ellipse touches the middle of each side and leaves the corners white; ring and disc
    // differ in the centre pixel.
    EXPECT_FALSE(ring.ObjBmp.Black(0, 0));
    EXPECT_TRUE(ring.ObjBmp.Black(6, 0));
    EXPECT_TRUE(ring.ObjBmp.Black(0, 4));
    EXPECT_FALSE(ring.ObjBmp.Black(6, 4));
    EXPECT_TRUE(disc.ObjBmp.Black(6, 4));
    EXPECT_FALSE(disc.ObjBmp.Black(0, 0));
}

TEST(Geom, QuartersSitAtTheirCentreCorner)
{
    // The corner of the centre and the corner opposite, by drag direction.
    struct {
        TDrawType dt;
        QPoint centre, far;
        int x0, y0, x1, y1;
    } quarters[] = {
        {Draw_Lu_Rd, {0, 0}, {19, 19}, 0, 0, 20, 20},
        {Draw_Ld_Ru, {0, 19}, {19, 0}, 0, 20, 20, 0},
        {Draw_Ru_Ld, {19, 0}, {0, 19}, 20, 0, 0, 20},
        {Draw_Rd_Lu, {19, 19}, {0, 0}, 20, 20, 0, 0},
    };
    for (const auto& q : quarters) {
        TGeom pie, chord, curve;
        Drag(pie, 10, q.x0, q.y0, q.x1, q.y1);
        Drag(chord, 8, q.x0, q.y0, q.x1, q.y1);
        Drag(curve, 6, q.x0, q.y0, q.x1, q.y1);
        EXPECT_TRUE(pie.ObjBmp.Black(q.centre.x(), q.centre.y())) << int(q.dt);
        EXPECT_FALSE(pie.ObjBmp.Black(q.far.x(), q.far.y())) << int(q.dt);
        // A filled chord leaves the centre's corner and fills beyond its chord.
        EXPECT_FALSE(chord.ObjBmp.Black(q.centre.x(), q.centre.y())) << int(q.dt);
        // The quarter has a radius of about 20, so along the diagonal its chord lies near 10 and
        // its arc near 14; step 13 falls between the two. Multiplying before dividing gives
        // exactly 13, so a centre of (19, 0) leads to (6, 13).
        const QPoint beyond = q.centre + (q.far - q.centre) * 13 / 19;
        EXPECT_TRUE(chord.ObjBmp.Black(beyond.x(), beyond.y())) << int(q.dt);
        // An open curve has ink but neither corner.
        int ink = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                ink += curve.ObjBmp.Black(x, y);
        // The arc is about 31 pixels long, so more than 20 black ones show that a curve was really
        // drawn and not just a few dots.
        EXPECT_GT(ink, 20) << int(q.dt);
        EXPECT_FALSE(curve.ObjBmp.Black(q.centre.x(), q.centre.y()));
        EXPECT_FALSE(curve.ObjBmp.Black(q.far.x(), q.far.y()));
    }
}

TEST(Geom, PolylinesStayOpen)
{
    TGeom one;
    one.ObjGeomSet(11, {QPoint(5, 5)}, 1, 0, 0, 0, 0);
    // A single point still needs a bitmap of one pixel, but with no second point there is no line
    // and it stays white.
    EXPECT_EQ(one.BmpWidth(), 1);
    EXPECT_FALSE(one.ObjBmp.Black(0, 0));

    TGeom g;
    g.ObjGeomSet(11, {QPoint(30, 40), QPoint(40, 40), QPoint(40, 50)}, 3, 0, 0, 0, 0);
    EXPECT_EQ(g.Left, 30);
    EXPECT_EQ(g.Top, 40);
    // Unlike a dragged box, the box of a polyline includes its last vertex: 40 - 30 + 1 = 11.
    ASSERT_EQ(g.BmpWidth(), 11);
    ASSERT_EQ(g.BmpHeight(), 11);
    // Vertices are kept relative to the upper left of the box, so (40, 50) becomes (10, 10).
    EXPECT_EQ(g.PolyPt[2], QPoint(10, 10));
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(g.ObjBmp.Black(i, 0));
        // The corner (10, 0) is black because the second leg starts there, although the first leg
        // leaves it out.
        EXPECT_TRUE(g.ObjBmp.Black(10, i));
        EXPECT_FALSE(g.ObjBmp.Black(i, i + 1));  // not closed back to the start
    }
    EXPECT_FALSE(g.ObjBmp.Black(10, 10));  // a line leaves out its end point

    // More points than the shape holds, or than were given, are cut.
    QList<QPoint> many;
    for (int i = 0; i < 150; ++i)
        many.append(QPoint(i, i % 2));
    TGeom big;
    big.ObjGeomSet(11, many, 150, 0, 0, 0, 0);
    EXPECT_EQ(big.PolyPtNum, TGeom::MaxPoints);
    TGeom few;
    // The count claims 40 points but the list has 3; the shorter one wins, so nothing is read past
    // the end of the list.
    few.ObjGeomSet(11, many.mid(0, 3), 40, 0, 0, 0, 0);
    EXPECT_EQ(few.PolyPtNum, 3);
}

TEST(Geom, PolylineFollowsASizeChange)
{
    TGeom g;
    g.ObjGeomSet(11, {QPoint(0, 0), QPoint(10, 10)}, 2, 0, 0, 0, 0);
    g.SetWidth(22);
    g.SetHeight(22);
    g.BmpRePaint();
    // Vertices are scaled by new size over old: the box was 11 wide, so 10 becomes 22 * 10 / 11 =
    // 20.
    EXPECT_EQ(g.PolyPt[1], QPoint(22 * 10 / 11, 22 * 10 / 11));
    // This pixel was the blank end point of the old line and now lies halfway along the new one.
    EXPECT_TRUE(g.ObjBmp.Black(10, 10));
}

TEST(Geom, WritesItsRecord)
{
    TGeom g;
    Drag(g, 2, 10, 20, 26, 28);
    QByteArray buf;
    // The buffer starts empty, so the writer has to grow it; the result is the number of bytes
    // written.
    EXPECT_EQ(g.ObjDataChx(buf, 0), 42);
    EXPECT_EQ(buf, RectRecord(true));

    // The scratch-file writer lays out the same bytes; byte 12 is left as the file has it.
    QByteArray file(100, '\0');
    QBuffer dev(&file);
    ASSERT_TRUE(dev.open(QIODevice::ReadWrite));
    EXPECT_EQ(g.ObjTempChx(dev, 7), 42);
    EXPECT_EQ(file.mid(7, 42), RectRecord(true));

    // Pen, see-through flag and vertices have their bytes.
    TGeom p;
    p.PenWidth = 2;
    p.PenStyle = TPenStyle::Dot;
    p.ObjGeomSet(11, {QPoint(0, 0), QPoint(3, 1)}, 2, 0, 0, 0, 0);
    QByteArray pb;
    const int len = p.ObjDataChx(pb, 0);
    // 26 bytes are fixed: the head of 14, six single bytes, four for the size and two for the byte
    // count. Two vertices add 4 bytes each, and the picture adds 4, one byte for each of its 4
    // columns.
    EXPECT_EQ(len, 26 + 8 + 4);
    EXPECT_EQ(pb.mid(14, 14), Bytes({0x0B, 0x02, 0x02, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01}));
    // The size and byte count come after the vertices, so their place depends on the vertex count.
    EXPECT_EQ(pb.mid(28, 6), Bytes({0x00, 0x04, 0x00, 0x02, 0x00, 0x04}));
}

TEST(Geom, ReadsBothLayouts)
{
    // The format number selects the layout: 103 has no see-through byte, 104 and later have one.
    for (int version : {103, 104, 150}) {
        TGeom g;
        g.ObjVersion = version;
        const QByteArray rec = RectRecord(version > 103);
        // Five bytes of filler in front make sure that the fields are found from the given offset
        // and not from the start of the buffer.
        ASSERT_EQ(g.DataToObj(QByteArray(5, 'x') + rec, 5), rec.size()) << version;
        g.BmpRePaint();
        EXPECT_EQ(g.GeomType, 2);
        EXPECT_EQ(g.DrawType, Draw_Lu_Rd);
        EXPECT_TRUE(g.Transparent);
        EXPECT_EQ(g.PolyPtNum, 0);
        EXPECT_EQ(QRect(g.Left, g.Top, g.Width, g.Height), QRect(10, 20, 16, 8));
        QByteArray again;
        g.ObjDataChx(again, 0);
        // Writing uses the newer layout whatever format was read, so a 41-byte record comes back
        // as 42 bytes with the flag set.
        EXPECT_EQ(again, RectRecord(true)) << version;
    }
    // Format 104 and later read the see-through byte itself.
    QByteArray opaque = RectRecord(true);
    opaque[18] = 0;
    TGeom g;
    g.ObjVersion = 104;
    g.DataToObj(opaque, 0);
    EXPECT_FALSE(g.Transparent);
}

TEST(Geom, ReadsPolylinesBackUnchanged)
{
    TGeom g;
    g.ObjGeomSet(11, {QPoint(4, 4), QPoint(20, 9), QPoint(9, 30), QPoint(30, 30)}, 4, 0, 0, 0, 0);
    QByteArray rec;
    g.ObjDataChx(rec, 0);
    TGeom back;
    back.ObjVersion = 150;
    ASSERT_EQ(back.DataToObj(rec, 0), rec.size());
    back.BmpRePaint();
    EXPECT_EQ(back.PolyPtNum, 4);
    // The smallest coordinates are 4 and 4, so the last vertex (30, 30) is kept as (26, 26).
    EXPECT_EQ(back.PolyPt[3], QPoint(26, 26));
    EXPECT_EQ(back.ObjBmp.Image(), g.ObjBmp.Image());
}

TEST(Geom, ReturnsTheStoredLength)
{
    QByteArray rec = RectRecord(true) + QByteArray(6, '\0');
    // The reader returns the length from the head, not the sum of the fields it knows, so a caller
    // can step over the extra bytes to the next record.
    rec[3] = char(48);  // six bytes more than its fields need
    TGeom g;
    g.ObjVersion = 150;
    EXPECT_EQ(g.DataToObj(rec, 0), 48);
}

struct TBadRecord {
    const char* Why;
    QByteArray Data;
};

class GeomBadRecord : public ::testing::TestWithParam<TBadRecord> {};

TEST_P(GeomBadRecord, IsRefusedAndChangesNothing)
{
    TGeom g;
    g.ObjVersion = 150;
    // Gives the object a known state first, so that a record read halfway before being refused
    // would show in the kind, position or picture.
    Drag(g, 3, 1, 2, 5, 6);
    const QImage before = g.ObjBmp.Image();
    EXPECT_EQ(g.DataToObj(GetParam().Data, 0), -1) << GetParam().Why;
    EXPECT_EQ(g.GeomType, 3);
    EXPECT_EQ(g.Left, 1);
    EXPECT_EQ(g.ObjBmp.Image(), before);
}

static QByteArray WithByte(QByteArray b, int at, int v)
{
    // The array was passed by value, so the caller's record is left as it was.
    b[at] = char(v);
    return b;
}

// A good record has 42 bytes. Offset 3 is the low byte of its length: 20 is less than the fields
// take up, and 43 is one more than the buffer holds. Offset 19 is the vertex count; 100 vertices
// at 4 bytes each would need 400 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeomBadRecord,
    ::testing::Values(
        TBadRecord{"head only", RectRecord(true).left(14)},
        TBadRecord{"cut in the sizes", RectRecord(true).left(22)},
        TBadRecord{"more vertices than the shape holds", WithByte(RectRecord(true), 19, 101)},
        TBadRecord{"vertices beyond the buffer", WithByte(RectRecord(true), 19, 100)},
        TBadRecord{"length shorter than its fields", WithByte(RectRecord(true), 3, 20)},
        TBadRecord{"length beyond the buffer", WithByte(RectRecord(true), 3, 43)}));

TEST(Geom, PaintDataDarkensOnlyUnderBlackPixels)
{
    TGeom g;
    Drag(g, 2, 2, 1, 8, 5);  // a 6 x 4 outline at (2, 1)
    TKivBitmap page(16, 8);
    // A shape that overwrote its whole box would turn this pixel white.
    page.SetPixel(4, 2, true);  // inside the outline: stays black
    page.SetPixel(12, 6, true);
    QByteArray data;
    TKivObj::BmpToData(page, data);
    g.PaintData(16, 8, data);
    TKivBitmap back(16, 8);
    TKivObj::DataToBmp(back, data);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            // Six pixels from x = 2 end at 7, and four from y = 1 end at 4.
            const bool outline = x >= 2 && x < 8 && y >= 1 && y < 5 && (x == 2 || x == 7 || y == 1 || y == 4);
            EXPECT_EQ(back.Black(x, y), outline || (x == 4 && y == 2) || (x == 12 && y == 6)) << x << "," << y;
        }
}

// A shape darkens what lies beneath it from its kept screen copy exactly as the painter
// does from the bitmap itself: whole and in-between zooms, whole and fractional offsets.
TEST(Geom, ScreenCopyDarkensLikeTheBitmap)
{
    struct {
        TGeomType kind;
        float zoom;
        int extraW, extraH;  // a control a little wider or higher than zoom times the bitmap
        QPointF at;
    } cases[] = {
        {3, 1, 0, 0, {3, 2}},   {5, 2, 0, 0, {7, 5}},   {2, 3, 0, 0, {0, 0}},  {5, 4, 0, 0, {1, 9}},
        {3, 2, 3, 1, {2, 2}},   {5, 1, 7, 5, {4, 3}},   {2, 3, 0, 2, {5, 1}},  {5, 2, 0, 0, {2.5, 1.25}},
    };
    for (const auto& c : cases) {
        TGeom g;
        g.SetObjSize(c.zoom);
        Drag(g, c.kind, int(4 * c.zoom), int(4 * c.zoom), int(30 * c.zoom), int(20 * c.zoom));
        g.Selected = false;
        // Set directly on the fields, so the control grows while the bitmap keeps its size and has
        // to be stretched by an uneven factor.
        g.Width += c.extraW;
        g.Height += c.extraH;
        // A striped ground, so that both black and white pixels of the shape show.
        QImage ground(140, 110, QImage::Format_RGB32);
        for (int y = 0; y < ground.height(); ++y)
            for (int x = 0; x < ground.width(); ++x)
                ground.setPixel(x, y, (x / 3 + y / 2) % 2 ? 0xFF808080u : 0xFFF0E0D0u);
        QImage shown = ground, direct = ground;
        for (int pass = 0; pass < 2; ++pass) {  // the second pass draws from the kept copy
            // Starts again from the plain ground, so that the second result holds nothing of the
            // first.
            shown = ground;
            QPainter p(&shown);
            p.translate(c.at);
            g.Paint(p);
        }
        {
            QPainter p(&direct);
            p.translate(c.at);
            // The painter combines the colours bit by bit: white leaves the ground as it is and
            // black turns it black. This is the reference for the kept copy.
            p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            p.drawImage(QRect(0, 0, g.Width, g.Height), g.ObjBmp.Image());
        }
        EXPECT_NE(shown, ground) << int(c.kind) << " zoom " << c.zoom;  // the shape shows
        EXPECT_EQ(shown, direct) << int(c.kind) << " zoom " << c.zoom << " +" << c.extraW << "x" << c.extraH;
    }
}

/*
 * Draws one geometric shape, from a line to a polyline, into a monochrome bitmap, combines it with
 * the screen or page beneath, and writes and reads its record. Changes to the shape lead to
 * BmpRePaint, which picks a drawing method by GeomType; these methods work through DrawPanel in
 * panel pixels, and the result is stretched to screen dots at the end. Polyline vertices are tied
 * to the size they were laid out for, so they must pass through FitPolyPts whenever the size
 * changes. Both record writers share one body layout, which DataToObj reads back.
 */
#include "KivObj/TGeom.h"

#include "KivObj/TMonoBmp.h"
#include "devices/TByteReader.h"
#include "devices/TByteWriter.h"

#include <QIODevice>
#include <QPainter>
#include <algorithm>
#include <cstring>

TGeom::TGeom()
{
    BmpFollowSize = true;
    PolyPtNum = 0;
    Transparent = true;
    // Kind 0 matches no case in BmpRePaint, so nothing is drawn until a kind is set.
    GeomType = 0;
    SetObjType(17);
}

// Runs draw on a copy of the bitmap's top left corner, one pixel per panel pixel, and puts the
// copy back there. BmpRePaint must stretch that corner over the whole bitmap afterwards. The pen
// is set up here; filled shapes switch on the black brush themselves. A shape without a panel size
// draws nothing.
template <typename F> void TGeom::DrawPanel(F draw)
{
    const int w = PanelW(), h = PanelH();
    if (w <= 0 || h <= 0)
        return;
    QImage panel = ObjBmp.Image().copy(0, 0, w, h);
    TMonoCanvas c(panel);
    c.PenWidth = PenWidth;
    c.PenStyle = PenStyle;
    draw(c, w, h);
    TMonoBmp::Draw(ObjBmp.Image(), 0, 0, panel);
}

// Kind 11 takes its place and size from the points and ignores the two corners; the other kinds do
// the reverse.
void TGeom::ObjGeomSet(TGeomType kind, const QList<QPoint>& points, int count, int x0, int y0, int x1, int y1)
{
    GeomType = kind;
    PolyPtNum = std::clamp(count, 0, MaxPoints);
    if (kind == 11) {
        PolyPtNum = std::min(PolyPtNum, int(points.size()));
        SetPolyPt(points);
        SetDrawType(DrawType);
        return;
    }
    // The order of the corners gives the direction, while the rectangle is put in order: (10, 40)
    // to (30, 20) is Draw_Ld_Ru with left 10, top 20, right 30 and bottom 40. Equal coordinates
    // fall to the first test that fits.
    TDrawType dt;
    int left, top, right, bottom;
    if (x0 <= x1 && y0 <= y1) {
        dt = Draw_Lu_Rd;
        left = x0, top = y0, right = x1, bottom = y1;
    } else if (x0 <= x1 && y0 >= y1) {
        dt = Draw_Ld_Ru;
        left = x0, top = y1, right = x1, bottom = y0;
    } else if (x0 >= x1 && y0 <= y1) {
        dt = Draw_Ru_Ld;
        left = x1, top = y0, right = x0, bottom = y1;
    } else {
        dt = Draw_Rd_Lu;
        left = x1, top = y1, right = x0, bottom = y0;
    }
    const double z = ObjSize;
    // The size is cut to whole panel pixels and the control then follows it: 103 screen pixels at
    // zoom 2 and dot width 2 give 25 panel pixels, so the control becomes 100 wide.
    ObjBmp.SetSize(int((right - left) / z / DotWidth), int((bottom - top) / z / DotHeight));
    SetWidth(int(ObjBmp.Width() * z * DotWidth));
    SetHeight(int(ObjBmp.Height() * z * DotHeight));
    Left = left;
    Top = top;
    SetDrawType(dt);
}

void TGeom::SetPolyPt(const QList<QPoint>& points)
{
    // Cut to the points really given, as the loops below index that many; with none left the shape
    // stays as it was.
    PolyPtNum = std::clamp(PolyPtNum, 0, std::min(MaxPoints, int(points.size())));
    if (PolyPtNum == 0)
        return;
    int minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
    for (int i = 1; i < PolyPtNum; ++i) {
        minX = std::min(minX, points[i].x());
        maxX = std::max(maxX, points[i].x());
        minY = std::min(minY, points[i].y());
        maxY = std::max(maxY, points[i].y());
    }
    const double z = ObjSize;
    for (int i = 0; i < PolyPtNum; ++i)
        PolyPt[size_t(i)] = QPoint(int((points[i].x() - minX) / z / DotWidth), int((points[i].y() - minY) / z / DotHeight));
    Left = minX;
    Top = minY;
    // One more than the distance, so that the outermost vertex still lies inside: x from 10 to 30
    // at zoom 1 and dot width 2 puts the last vertex at 10 in a bitmap 11 wide.
    ObjBmp.SetSize(int((maxX - minX) / z / DotWidth + 1), int((maxY - minY) / z / DotHeight + 1));
    // Taken before the control is sized, so that FitPolyPts measures from the size these vertices
    // were laid out for.
    PolyRefWidth = ObjBmp.Width();
    PolyRefHeight = ObjBmp.Height();
    SetWidth(int(ObjBmp.Width() * z * DotWidth));
    SetHeight(int(ObjBmp.Height() * z * DotHeight));
    DrawPoly();
}

// Repaints even when the direction is unchanged; ObjGeomSet and PaintData rely on that to redraw
// the shape.
void TGeom::SetDrawType(TDrawType v)
{
    DrawType = v;
    BmpRePaint();
}

void TGeom::DrawLine()
{
    // A shape one panel pixel wide or high gets a straight line along its only column or row,
    // since the diagonal would lean out of it. Otherwise the four directions come down to two
    // diagonals, as a line looks the same from either end.
    const bool oneWide = ObjBmp.Width() == DotWidth, oneHigh = ObjBmp.Height() == DotHeight;
    DrawPanel([&](TMonoCanvas& c, int w, int h) {
        TMonoBmp::FillRect(c.Image(), 0, 0, w, h, false);
        if (oneWide) {
            c.MoveTo(0, 0);
            c.LineTo(0, h);
        } else if (oneHigh) {
            c.MoveTo(0, 0);
            c.LineTo(w, 0);
        } else if (DrawType == Draw_Lu_Rd || DrawType == Draw_Rd_Lu) {
            c.MoveTo(0, 0);
            c.LineTo(w, h);
        } else if (DrawType == Draw_Ld_Ru || DrawType == Draw_Ru_Ld) {
            c.MoveTo(w, 0);
            c.LineTo(0, h);
        }
    });
}

void TGeom::DrawRect()
{
    DrawPanel([](TMonoCanvas& c, int w, int h) { c.Rectangle(0, 0, w, h); });
}

void TGeom::DrawRectF()
{
    DrawPanel([](TMonoCanvas& c, int w, int h) {
        c.BrushBlack = true;
        c.FillRect(0, 0, w, h);
    });
}

void TGeom::DrawCir()
{
    DrawPanel([](TMonoCanvas& c, int w, int h) { c.Ellipse(0, 0, w, h); });
}

void TGeom::DrawCirF()
{
    DrawPanel([](TMonoCanvas& c, int w, int h) {
        c.BrushBlack = true;
        c.Ellipse(0, 0, w, h);
    });
}

// Draws a quarter of an ellipse. The ellipse's box is about twice the shape's size and centred on
// the corner where the direction starts, so only one quarter falls inside. For Draw_Ld_Ru the box
// from (-w, 0) to (w, 2h) has its centre at (0, h), the lower left corner, and the arc joins (w,
// h) and (0, 0).
void TGeom::DrawCurve()
{
    DrawPanel([&](TMonoCanvas& c, int w, int h) {
        switch (DrawType) {
        case Draw_Lu_Rd: c.Arc(1 - w, 1 - h, w - 1, h - 1, 1, h - 1, w - 1, 1); break;
        case Draw_Ld_Ru: c.Arc(-w, 0, w, 2 * h, w, h, 0, 0); break;
        case Draw_Ru_Ld: c.Arc(0, -h, 2 * w, h, 0, 0, w, h); break;
        case Draw_Rd_Lu: c.Arc(0, 0, 2 * w, 2 * h, w, 0, 0, h); break;
        }
    });
}

// The same quarter ellipses as DrawCurve, closed by a straight line between the two ends of the
// arc.
void TGeom::DrawChord()
{
    DrawPanel([&](TMonoCanvas& c, int w, int h) {
        switch (DrawType) {
        case Draw_Lu_Rd: c.Chord(-w, -h, w, h, 0, h, w, 0); break;
        case Draw_Ld_Ru: c.Chord(-w, 0, w, 2 * h, w, h, 0, 0); break;
        case Draw_Ru_Ld: c.Chord(0, -h, 2 * w, h, 0, 0, w, h); break;
        case Draw_Rd_Lu: c.Chord(0, 0, 2 * w, 2 * h, w, 0, 0, h); break;
        }
    });
}

void TGeom::DrawChordF()
{
    DrawPanel([&](TMonoCanvas& c, int w, int h) {
        c.BrushBlack = true;
        switch (DrawType) {
        case Draw_Lu_Rd: c.Chord(-w, -h, w, h, 0, h, w, 0); break;
        case Draw_Ld_Ru: c.Chord(-w, 0, w, 2 * h, w, h, 0, 0); break;
        case Draw_Ru_Ld: c.Chord(0, -h, 2 * w, h, 0, 0, w, h); break;
        case Draw_Rd_Lu: c.Chord(0, 0, 2 * w, 2 * h, w, 0, 0, h); break;
        }
    });
}

// The quarter ellipse closed by two straight edges to its centre, which makes a wedge with its
// point in the starting corner.
void TGeom::DrawPie()
{
    DrawPanel([&](TMonoCanvas& c, int w, int h) {
        switch (DrawType) {
        case Draw_Lu_Rd: c.Pie(-w, -h, w, h, 1, h, w, 1); break;
        case Draw_Ld_Ru: c.Pie(-w, 0, w, 2 * h, w, h, 1, 1); break;
        case Draw_Ru_Ld: c.Pie(0, -h, 2 * w, h, 0, 1, w, h); break;
        case Draw_Rd_Lu: c.Pie(0, 0, 2 * w, 2 * h, w, 0, 0, h); break;
        }
    });
}

void TGeom::DrawPieF()
{
    DrawPanel([&](TMonoCanvas& c, int w, int h) {
        c.BrushBlack = true;
        switch (DrawType) {
        case Draw_Lu_Rd: c.Pie(-w, -h, w, h, 1, h, w, 1); break;
        case Draw_Ld_Ru: c.Pie(-w, 1, w, 2 * h, w, h, 1, 1); break;
        case Draw_Ru_Ld: c.Pie(0, -h, 2 * w, h, 0, 1, w, h); break;
        case Draw_Rd_Lu: c.Pie(0, 0, 2 * w, 2 * h, w, 0, 0, h); break;
        }
    });
}

void TGeom::FitPolyPts()
{
    // Vertices follow the shape's size: laid out for PolyRef, moved to the current size.
    const int n = std::clamp(PolyPtNum, 0, MaxPoints);
    // Without a reference size the vertices stay as they are. Otherwise, with a reference of 20
    // and a bitmap now 80 dots wide at dot width 2, x = 10 moves to 80 * 10 / 20 / 2 = 20.
    // Multiplying first, in 64 bits, avoids overflow and keeps the fraction until the divisions.
    if (PolyRefWidth > 0 && PolyRefHeight > 0)
        for (int i = 0; i < n; ++i) {
            QPoint& p = PolyPt[size_t(i)];
            p = QPoint(int(qint64(ObjBmp.Width()) * p.x() / PolyRefWidth / std::max(DotWidth, 1)),
                       int(qint64(ObjBmp.Height()) * p.y() / PolyRefHeight / std::max(DotHeight, 1)));
        }
    // The vertices were changed in place, so the reference must move with them, or the next call
    // would scale them again.
    PolyRefWidth = PanelW();
    PolyRefHeight = PanelH();
}

void TGeom::DrawPoly()
{
    FitPolyPts();
    const int n = std::clamp(PolyPtNum, 0, MaxPoints);
    DrawPanel([&](TMonoCanvas& c, int, int) {
        // The line stays open: n vertices give n - 1 segments, and a closed outline needs its
        // first point repeated at the end. A single vertex draws nothing.
        for (int i = 0; i + 1 < n; ++i) {
            c.MoveTo(PolyPt[size_t(i)].x(), PolyPt[size_t(i)].y());
            c.LineTo(PolyPt[size_t(i) + 1].x(), PolyPt[size_t(i) + 1].y());
        }
    });
}

void TGeom::BmpRePaint()
{
    if (PaintHeld) {
        // The vertices still follow the size, as drawing them would have left them.
        if (GeomType == 11)
            FitPolyPts();
        return;
    }
    if (!ObjBmp.Empty())
        ObjBmp.Fill(false);
    switch (GeomType) {
    case 1: DrawLine(); break;
    case 2: DrawRect(); break;
    case 3: DrawRectF(); break;
    case 4: DrawCir(); break;
    case 5: DrawCirF(); break;
    case 6: DrawCurve(); break;
    case 7: DrawChord(); break;
    case 8: DrawChordF(); break;
    case 9: DrawPie(); break;
    case 10: DrawPieF(); break;
    case 11: DrawPoly(); break;
    default: break;
    }
    // Must come last: until here the shape fills only the panel-sized corner that DrawPanel
    // writes.
    ObjBmp.StretchPanel(PanelW(), PanelH());
    Invalidate();
}

void TGeom::Paint(QPainter& p)
{
    if (!ObjBmp.Empty()) {
        const QImage& img = ObjBmp.Image();
        p.save();
        // Black pixels darken what lies beneath, white ones leave it.
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        if (!PaintMode)
            DrawShown(p, QRect(0, 0, Width, Height));  // the kept screen copy, and-ed the same way
        else if (ObjSize != 1.0f)
            p.drawImage(QRect(0, 0, int(img.width() * ObjSize * DotWidth), int(img.height() * ObjSize * DotHeight)),
                        img);
        else
            p.drawImage(QPoint(0, 0), img, QRect(0, 0, Width, Height));
        // Ends the and-ing before the selection is drawn, which would otherwise be combined with
        // the picture too.
        p.restore();
    }
    if (Selected)
        SelRect(p);
}

TKivObj::TPaintReach TGeom::PaintReach() const
{
    // And-ed over what lies beneath: it covers nothing.
    const QRect control(0, 0, Width, Height);
    // Follows the branches of Paint: only the zoomed picture has a size of its own and may reach
    // beyond the control, so its rectangle is joined in. A change to either method needs the same
    // change in the other.
    if (ObjBmp.Empty() || !PaintMode || ObjSize == 1.0f)
        return ReachOf({}, control);
    const QImage& img = ObjBmp.Image();
    return ReachOf({}, control | QRect(0, 0, int(img.width() * ObjSize * DotWidth), int(img.height() * ObjSize * DotHeight)));
}

// Unpacks the page drawn so far, ands the shape into it and packs it again, so black pixels of
// earlier objects stay. Screen measures become panel pixels: Left 40 at zoom 2 and dot width 2
// lands at 10.
void TGeom::PaintData(int w, int h, QByteArray& data)
{
    TKivBitmap page(w, h);
    DataToBmp(page, data);
    SetDrawType(DrawType);
    const double z = ObjSize;
    const QImage pic = TMonoBmp::SampleCells(ObjBmp.Image(), DotWidth, DotHeight);
    TMonoBmp::DrawAnd(page.Image(), int(Left / z / DotWidth), int(Top / z / DotHeight), pic,
                      int(Width / z / DotWidth), int(Height / z / DotHeight));
    BmpToData(page, data);
}

// Vertices are held and stored in panel pixels, so a record reads back as it was written
// whatever the dot size.
QByteArray TGeom::Body()
{
    TByteWriter w;
    PutBody(w);
    return w.Data();
}

// Six single bytes, four bytes per vertex, three 16-bit numbers, then the packed bitmap; with 3
// vertices the bitmap starts 24 bytes in. DataToObj depends on this order.
void TGeom::PutBody(TByteWriter& w)
{
    const int n = std::clamp(PolyPtNum, 0, MaxPoints);
    w.U8(GeomType);
    w.U8(quint8(PenStyle));
    w.U8(quint8(PenWidth));
    w.U8(DrawType);
    w.U8(Transparent ? 1 : 0);
    w.U8(quint8(n));
    for (int i = 0; i < n; ++i) {
        w.U16BE(quint16(PolyPt[size_t(i)].x()));
        w.U16BE(quint16(PolyPt[size_t(i)].y()));
    }
    w.U16BE(quint16(PanelW()));
    w.U16BE(quint16(PanelH()));
    w.U16BE(quint16(BmpSizeGet()));
    BmpDataGet(w.Target());
}

// The body goes behind the 14-byte head. The length at offset 2 is written last, over what the
// head holds there, because it counts the body as well.
int TGeom::ObjTempChx(QIODevice& file, quint32 offset)
{
    BaseObjTempChx(file, offset);
    const QByteArray body = Body();
    TempRecord(file, qint64(offset) + 14, body.constData(), int(body.size()), false);
    const int length = 14 + int(body.size());
    TByteWriter len;
    len.U16BE(quint16(length));
    TempRecord(file, qint64(offset) + 2, len.Data().constData(), 2, false);
    return length;
}

int TGeom::ObjDataChx(QByteArray& buf, quint32 offset)
{
    BaseObjDataChx(buf, offset);
    const qsizetype at = qsizetype(offset) + 14;
    qsizetype bodySize = 0;
    if (buf.size() == at) {
        // The head ends the buffer (a record writer's): the body goes straight behind it.
        TByteWriter w(buf);
        PutBody(w);
        bodySize = buf.size() - at;
    } else {
        // Otherwise the body is laid over what the buffer already holds; the buffer grows only
        // when too short, and bytes beyond the body stay.
        const QByteArray body = Body();
        if (buf.size() < at + body.size())
            buf.resize(at + body.size(), '\0');
        std::memcpy(buf.data() + at, body.constData(), size_t(body.size()));
        bodySize = body.size();
    }
    const int length = 14 + int(bodySize);
    // High byte first, as U16BE reads it: a length of 300 is stored as 1 and 44.
    buf[qsizetype(offset) + 2] = char(length >> 8);
    buf[qsizetype(offset) + 3] = char(length & 0xFF);
    return length;
}

// Reads the fields into locals and checks them before the object is touched, so a refused record
// gives -1 and leaves the object as it was. The packed bitmap is not read, as the shape is drawn
// from its fields. ObjVersion must be set beforehand, because it decides whether the see-through
// byte is expected.
int TGeom::DataToObj(QByteArrayView data, quint32 offset)
{
    if (qsizetype(offset) > data.size())
        return -1;
    const QByteArrayView rec = data.sliced(offset);
    TByteReader r(rec.data(), rec.size());
    r.Skip(2);
    const quint16 length = r.U16BE();
    r.Seek(14);
    const quint8 geom = r.U8(), penStyle = r.U8(), penWidth = r.U8(), drawType = r.U8();
    // Records of format 103 and older have no see-through byte.
    const bool seeThrough = ObjVersion > 103 ? r.U8() != 0 : true;
    const int n = r.U8();
    // Checked before the loop, which would otherwise write past the end of the array.
    if (n > MaxPoints)
        return -1;
    std::array<QPoint, MaxPoints> pts{};
    for (int i = 0; i < n; ++i) {
        // Read in a statement of its own, because the order in which a call's arguments are
        // evaluated is not fixed and x comes first in the record.
        const int x = r.U16BE();
        pts[size_t(i)] = QPoint(x, r.U16BE());
    }
    const int bw = r.U16BE(), bh = r.U16BE();
    // The stated length must cover the fields just read and may not run past the data.
    if (!r.Ok() || length < r.Pos() || length > rec.size())
        return -1;

    DataToBaseObj(data, offset);
    GeomType = geom;
    PenStyle = TPenStyle(penStyle);
    PenWidth = penWidth;
    SetDrawType(TDrawType(drawType));
    Transparent = seeThrough;
    // Stored after the repaint in SetDrawType, so that FitPolyPts there rescales the old vertices
    // and leaves these as recorded.
    PolyPtNum = n;
    PolyPt = pts;
    ObjBmp.SetSize(bw * DotWidth, bh * DotHeight);
    return length;
}

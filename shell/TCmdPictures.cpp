/*
 * Draws the 16 x 16 pictures of command buttons in code, found by button name. Picture prepares a
 * transparent pixmap and a thin Ink pen, then runs the matching entry of Drawings or, when there
 * is none, writes two letters of the name. The entries share small helpers, and each helper leaves
 * its pen, brush or font set on the painter, so the order of steps inside a drawing matters.
 * Nothing carries over to the next picture, since each call has its own painter.
 */
#include "shell/TCmdPictures.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using TDraw = std::function<void(QPainter&)>;

// Ink is the starting pen and the fill of the solid shapes; Paper is the light fill that hides
// what lies beneath it.
const QColor Ink(40, 48, 64);
const QColor Accent(30, 110, 200);
const QColor Paper(250, 250, 246);

// A sheet 10 wide and 13 high with its top right corner cut off. Callers pass a smaller x to leave
// room for a mark on the right. The brush stays Paper afterwards.
void Page(QPainter& p, int x = 3, int y = 1)
{
    QPolygon sheet;
    sheet << QPoint(x, y) << QPoint(x + 7, y) << QPoint(x + 10, y + 3) << QPoint(x + 10, y + 13)
          << QPoint(x, y + 13);
    p.setBrush(Paper);
    p.drawPolygon(sheet);
    // These two lines draw the folded corner inside the cut.
    p.drawLine(x + 7, y, x + 7, y + 3);
    p.drawLine(x + 7, y + 3, x + 10, y + 3);
}

// The head takes the pen's colour, so the pen has to be set before the call. The brush keeps that
// colour afterwards.
void Arrow(QPainter& p, QPoint from, QPoint to)
{
    p.drawLine(from, to);
    // d is the unit vector along the arrow. Distinct whole-number points are at least 1 apart, so
    // the max matters only when from equals to, where it prevents a division by zero.
    const QPointF d = QPointF(to - from) / std::max(1.0, std::hypot(double(to.x() - from.x()),
                                                                    double(to.y() - from.y())));
    const QPointF n(-d.y(), d.x());
    QPolygonF head;
    // The tip lies 1 beyond to, the base 4 behind it and 3 to either side. From (7,13) to (7,3), d
    // is (0,-1) and n is (1,0): tip (7,2), base corners (10,7) and (4,7). A shaft shorter than 4
    // disappears under the head.
    head << QPointF(to) + d * 1.0 << QPointF(to) - d * 4 + n * 3 << QPointF(to) - d * 4 - n * 3;
    p.setBrush(p.pen().color());
    p.drawPolygon(head);
}

// Centres the text in the whole picture, in the pen's colour. The size is in pixels, so the
// screen's resolution does not change it; the default 7 is meant for two characters, single
// letters pass 11 or 12.
void Letters(QPainter& p, const QString& text, int size = 7)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(size);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
}

void Panel(QPainter& p)
{
    p.setBrush(QColor(200, 210, 190));
    // A rectangle outlined with a 1 pixel pen covers one pixel more than its width and height:
    // here columns 1 to 10 and rows 3 to 11, which leaves the right side free for an arrow.
    p.drawRect(1, 3, 9, 8);
}

void Magnifier(QPainter& p, bool plus)
{
    p.setBrush(Paper);
    p.drawEllipse(1, 1, 9, 9);
    // The thick pen is for the handle only; the sign in the lens needs the thin one again.
    p.setPen(QPen(Ink, 2));
    p.drawLine(9, 9, 14, 14);
    p.setPen(QPen(Ink, 1));
    // The minus is part of both pictures; plus adds the upright stroke.
    p.drawLine(3, 5, 8, 5);
    if (plus)
        p.drawLine(5, 3, 5, 8);
}

// With horizontal set, the bars lie flat and are aligned along x, so the guide line stands
// upright; otherwise both are turned.
void Align(QPainter& p, bool horizontal, int pos)
{
    // pos: 0 left/top, 2 centre/middle, 1 right/bottom
    p.setPen(QPen(Accent, 1));
    const int guide = pos == 0 ? 2 : pos == 1 ? 13 : 8;
    if (horizontal)
        p.drawLine(guide, 1, guide, 14);
    else
        p.drawLine(1, guide, 14, guide);
    p.setPen(QPen(Ink, 2));
    for (int k = 0; k < 3; ++k) {
        const int len = k == 1 ? 6 : 10;
        // The bars are 10, 6 and 10 long. At pos 1 they start at 3, 7 and 3 and all end at 12,
        // next to the guide at 13; at pos 2 they cover 3 to 12 and 5 to 10, around the guide at 8.
        const int start = pos == 0 ? 3 : pos == 1 ? 13 - len : 8 - len / 2;
        const int across = 4 + k * 4;
        if (horizontal)
            p.drawLine(start, across, start + len - 1, across);
        else
            p.drawLine(across, start, across, start + len - 1);
    }
}

// Built at the first call and kept for the rest of the run. Names are matched exactly, including
// case: one key starts with a small tb.
const QHash<QString, TDraw>& Drawings()
{
    static const QHash<QString, TDraw> drawings = {
        {QStringLiteral("TbNew"), [](QPainter& p) { Page(p); }},
        {QStringLiteral("TbOpen"),
         [](QPainter& p) {
             p.setBrush(QColor(230, 200, 110));
             p.drawRect(1, 4, 12, 9);
             // The three lines form the folder's tab on the upper edge of the body.
             p.drawLine(1, 4, 4, 2);
             p.drawLine(4, 2, 7, 2);
             p.drawLine(7, 2, 8, 4);
         }},
        {QStringLiteral("TbSave"),
         [](QPainter& p) {
             p.setBrush(Accent);
             p.drawRect(1, 1, 13, 13);
             // The light areas must come after the Accent body, which would cover them.
             p.setBrush(Paper);
             p.drawRect(4, 1, 7, 5);
             p.drawRect(3, 9, 9, 5);
         }},
        {QStringLiteral("TbPrint"),
         [](QPainter& p) {
             // Drawn from back to front: the page, the printer body over its lower half, then the
             // sheet coming out over the body.
             Page(p, 3, 0);
             p.setBrush(QColor(180, 180, 180));
             p.drawRect(1, 7, 13, 5);
             p.setBrush(Paper);
             p.drawRect(4, 10, 7, 5);
         }},
        {QStringLiteral("TbUndo"),
         [](QPainter& p) {
             // Qt counts arc angles in sixteenths of a degree, counter-clockwise from the right,
             // so 0 and 180 * 16 give the upper half. It ends at the left, where the arrow head
             // points down.
             p.drawArc(QRect(3, 4, 10, 9), 0, 180 * 16);
             Arrow(p, QPoint(3, 9), QPoint(3, 11));
         }},
        {QStringLiteral("TbRedo"),
         [](QPainter& p) {
             // The mirror image of TbUndo: the head sits at the right end of the arc.
             p.drawArc(QRect(2, 4, 10, 9), 0, 180 * 16);
             Arrow(p, QPoint(12, 9), QPoint(12, 11));
         }},
        {QStringLiteral("TbDel"),
         [](QPainter& p) {
             p.setPen(QPen(QColor(200, 40, 40), 2));
             p.drawLine(3, 3, 12, 12);
             p.drawLine(12, 3, 3, 12);
         }},
        {QStringLiteral("TbCut"),
         [](QPainter& p) {
             p.drawLine(4, 1, 10, 10);
             p.drawLine(11, 1, 5, 10);
             // No brush has been set, so the finger rings stay open.
             p.drawEllipse(2, 10, 4, 4);
             p.drawEllipse(9, 10, 4, 4);
         }},
        {QStringLiteral("TbCopy"),
         [](QPainter& p) {
             p.setBrush(Paper);
             p.drawRect(1, 1, 8, 10);
             // The second sheet's Paper fill hides the corner of the first, which puts it in
             // front.
             p.drawRect(6, 4, 8, 10);
         }},
        {QStringLiteral("TbPaste"),
         [](QPainter& p) {
             p.setBrush(QColor(200, 160, 90));
             p.drawRect(1, 2, 10, 12);
             p.setBrush(Paper);
             p.drawRect(6, 6, 8, 9);
             p.drawRect(4, 1, 4, 2);
         }},
        {QStringLiteral("TbViewPg"),
         [](QPainter& p) {
             p.setBrush(Paper);
             // With its outline a box covers 7 pixels, 1 to 7 and 8 to 14, so the four boxes touch
             // without overlapping.
             for (int y : {1, 8})
                 for (int x : {1, 8})
                     p.drawRect(x, y, 6, 6);
         }},
        {QStringLiteral("TbAddPg"),
         [](QPainter& p) {
             // The page moves left to x = 1 to make room for the plus around (12,11).
             Page(p, 1, 1);
             p.setPen(QPen(Accent, 2));
             p.drawLine(12, 8, 12, 14);
             p.drawLine(9, 11, 15, 11);
         }},
        {QStringLiteral("TbTranslate"), [](QPainter& p) { Letters(p, QStringLiteral("C"), 11); }},
        {QStringLiteral("TbCompAll"),
         [](QPainter& p) {
             Page(p, 1, 1);
             p.setPen(QPen(QColor(30, 150, 60), 2));
             // The two strokes share the point (9,13) and form a tick.
             p.drawLine(6, 10, 9, 13);
             p.drawLine(9, 13, 15, 5);
         }},
        {QStringLiteral("TbComWrt"),
         [](QPainter& p) {
             // The panel is drawn before the pen changes, so its outline stays Ink while the arrow
             // gets Accent.
             Panel(p);
             p.setPen(QPen(Accent, 2));
             // Points left to the panel: the tip lands at x = 10, the panel's right edge.
             // TbComRead points away from it.
             Arrow(p, QPoint(15, 7), QPoint(11, 7));
         }},
        {QStringLiteral("TbComRead"),
         [](QPainter& p) {
             Panel(p);
             p.setPen(QPen(Accent, 2));
             Arrow(p, QPoint(10, 7), QPoint(14, 7));
         }},
        {QStringLiteral("TbZoomIn"), [](QPainter& p) { Magnifier(p, true); }},
        {QStringLiteral("TbZoomOut"), [](QPainter& p) { Magnifier(p, false); }},
        {QStringLiteral("TbPrePg"),
         [](QPainter& p) {
             p.setBrush(Ink);
             p.drawPolygon(QPolygon({QPoint(11, 2), QPoint(11, 13), QPoint(4, 7)}));
         }},
        {QStringLiteral("TbNextPg"),
         [](QPainter& p) {
             p.setBrush(Ink);
             p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(4, 13), QPoint(11, 7)}));
         }},
        {QStringLiteral("tbPointTo"),
         [](QPainter& p) {
             p.setBrush(Paper);
             p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(3, 13), QPoint(6, 10), QPoint(9, 15),
                                     QPoint(11, 14), QPoint(8, 9), QPoint(12, 9)}));
         }},
        {QStringLiteral("TbStTxt"), [](QPainter& p) { Letters(p, QStringLiteral("A"), 12); }},
        {QStringLiteral("TbVal"), [](QPainter& p) { Letters(p, QStringLiteral("12")); }},
        {QStringLiteral("TbInputVal"),
         [](QPainter& p) {
             p.drawRect(0, 3, 15, 9);
             // The same text as TbVal; the frame tells the two apart.
             Letters(p, QStringLiteral("12"));
         }},
        {QStringLiteral("TbBit"),
         [](QPainter& p) {
             p.setBrush(QColor(220, 60, 50));
             p.drawEllipse(2, 2, 11, 11);
         }},
        {QStringLiteral("TbValRange"),
         [](QPainter& p) {
             p.setBrush(QColor(240, 190, 40));
             p.drawEllipse(2, 2, 11, 11);
             Letters(p, QStringLiteral("V"));
         }},
        {QStringLiteral("TbLighter"),
         [](QPainter& p) {
             p.setBrush(QColor(250, 230, 120));
             p.drawEllipse(3, 1, 9, 9);
             p.drawRect(5, 11, 5, 3);
         }},
        {QStringLiteral("TbStBmp"),
         [](QPainter& p) {
             p.setBrush(Paper);
             p.drawRect(1, 2, 13, 11);
             p.setBrush(QColor(90, 160, 90));
             p.drawPolygon(QPolygon({QPoint(2, 12), QPoint(6, 6), QPoint(9, 10), QPoint(11, 8),
                                     QPoint(13, 12)}));
         }},
        {QStringLiteral("TbActBmp"),
         [](QPainter& p) {
             p.setBrush(Paper);
             p.drawRect(4, 1, 10, 9);
             // The front frame covers part of the back one, so it has to be drawn second.
             p.drawRect(1, 5, 10, 9);
             p.setBrush(QColor(90, 160, 90));
             p.drawEllipse(4, 8, 4, 4);
         }},
        {QStringLiteral("TbScale"),
         [](QPainter& p) {
             p.drawLine(2, 12, 13, 12);
             // Ticks stand at 2, 4, 6, 8, 10 and 12; x % 4 == 2 picks 2, 6 and 10 for the long
             // ones, which start at row 6 instead of 9.
             for (int x = 2; x <= 13; x += 2)
                 p.drawLine(x, x % 4 == 2 ? 6 : 9, x, 12);
         }},
        {QStringLiteral("TbProgBar"),
         [](QPainter& p) {
             p.drawRect(1, 4, 13, 7);
             p.setBrush(Accent);
             // Fills 8 of the 13 columns of width, over the left part of the frame.
             p.drawRect(1, 4, 8, 7);
         }},
        {QStringLiteral("TbCirMeter"),
         [](QPainter& p) {
             p.setBrush(Paper);
             p.drawEllipse(1, 1, 13, 13);
             p.setPen(QPen(QColor(200, 40, 40), 1));
             p.drawLine(7, 8, 11, 4);
         }},
        {QStringLiteral("TbPgNum"), [](QPainter& p) { Letters(p, QStringLiteral("#"), 11); }},
        {QStringLiteral("TbMsg"),
         [](QPainter& p) {
             p.setBrush(Paper);
             p.drawRect(1, 2, 13, 9);
             // The tail hangs from row 11, the lower edge of the bubble (2 + 9).
             p.drawLine(4, 11, 4, 14);
             p.drawLine(4, 14, 7, 11);
             p.drawLine(3, 5, 12, 5);
             p.drawLine(3, 8, 9, 8);
         }},
        {QStringLiteral("TbBtn"),
         [](QPainter& p) {
             p.setBrush(QColor(210, 210, 210));
             p.drawRoundedRect(1, 3, 13, 9, 2, 2);
             // A light line one row below the upper edge makes the button look raised.
             p.setPen(QPen(Paper, 1));
             p.drawLine(2, 4, 13, 4);
         }},
        {QStringLiteral("TbRtc"),
         [](QPainter& p) {
             p.setBrush(Paper);
             p.drawEllipse(1, 1, 13, 13);
             p.drawLine(7, 7, 7, 3);
             p.drawLine(7, 7, 10, 9);
         }},
        {QStringLiteral("TbMetrol"), [](QPainter& p) { Letters(p, QStringLiteral("mm"), 8); }},
        {QStringLiteral("TbCurves"),
         [](QPainter& p) {
             // The axes come before the pen changes and so stay Ink.
             p.drawLine(1, 1, 1, 14);
             p.drawLine(1, 14, 14, 14);
             p.setPen(QPen(Accent, 1));
             QPainterPath path(QPointF(2, 11));
             path.cubicTo(5, 2, 8, 14, 14, 4);
             // drawPath also fills with the current brush; NoBrush leaves just the line.
             p.setBrush(Qt::NoBrush);
             p.drawPath(path);
         }},
        {QStringLiteral("TbXyCurve"),
         [](QPainter& p) {
             p.drawLine(1, 1, 1, 14);
             p.drawLine(1, 14, 14, 14);
             p.setPen(QPen(Accent, 1));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(4, 3, 8, 8);
         }},
        {QStringLiteral("TbQuickKey"), [](QPainter& p) { Letters(p, QStringLiteral("QK")); }},
        {QStringLiteral("TbLine"), [](QPainter& p) { p.drawLine(2, 13, 13, 2); }},
        {QStringLiteral("TbRect"), [](QPainter& p) { p.drawRect(2, 3, 11, 9); }},
        {QStringLiteral("TbRectF"),
         [](QPainter& p) {
             // The same shape as TbRect, filled with Ink; the other names ending in F follow their
             // outline forms in the same way.
             p.setBrush(Ink);
             p.drawRect(2, 3, 11, 9);
         }},
        {QStringLiteral("TbCir"), [](QPainter& p) { p.drawEllipse(2, 2, 11, 11); }},
        {QStringLiteral("TbCirF"),
         [](QPainter& p) {
             p.setBrush(Ink);
             p.drawEllipse(2, 2, 11, 11);
         }},
        {QStringLiteral("TbCurve"), [](QPainter& p) { p.drawArc(QRect(2, 3, 11, 11), 0, 180 * 16); }},
        {QStringLiteral("TbChord"), [](QPainter& p) { p.drawChord(QRect(2, 2, 11, 11), 30 * 16, 240 * 16); }},
        {QStringLiteral("TbChordF"),
         [](QPainter& p) {
             p.setBrush(Ink);
             // Starts at 30 degrees and runs 240 counter-clockwise to 270, the lowest point; a
             // straight line closes it.
             p.drawChord(QRect(2, 2, 11, 11), 30 * 16, 240 * 16);
         }},
        {QStringLiteral("TbPie"), [](QPainter& p) { p.drawPie(QRect(2, 2, 11, 11), 30 * 16, 270 * 16); }},
        {QStringLiteral("TbPieF"),
         [](QPainter& p) {
             p.setBrush(Ink);
             // Runs from 30 to 300 degrees, which leaves a quarter open on the right.
             p.drawPie(QRect(2, 2, 11, 11), 30 * 16, 270 * 16);
         }},
        {QStringLiteral("TbPoly"),
         [](QPainter& p) {
             // A polyline is neither closed nor filled.
             p.drawPolyline(QPolygon({QPoint(1, 13), QPoint(5, 3), QPoint(9, 11), QPoint(14, 2)}));
         }},
        {QStringLiteral("TbSLine"), [](QPainter& p) { p.drawLine(1, 7, 14, 7); }},
        {QStringLiteral("TbDLine"),
         [](QPainter& p) {
             // The default square cap would lengthen a line by half its width at both ends; flat
             // caps stop it at its end points.
             p.setPen(QPen(Ink, 2, Qt::SolidLine, Qt::FlatCap));
             p.drawLine(1, 7, 14, 7);
         }},
        {QStringLiteral("TbTLine"),
         [](QPainter& p) {
             p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::FlatCap));
             p.drawLine(1, 7, 14, 7);
         }},
        {QStringLiteral("TbDot"),
         [](QPainter& p) {
             p.setPen(QPen(Ink, 1, Qt::DotLine));
             p.drawLine(1, 7, 14, 7);
         }},
        {QStringLiteral("TbText"), [](QPainter& p) { Letters(p, QStringLiteral("T"), 12); }},
        {QStringLiteral("TbBmp"),
         [](QPainter& p) {
             p.setBrush(QColor(90, 160, 90));
             p.drawPolygon(QPolygon({QPoint(1, 13), QPoint(6, 4), QPoint(9, 9), QPoint(11, 6),
                                     QPoint(14, 13)}));
         }},
        {QStringLiteral("TbLeftSide"), [](QPainter& p) { Align(p, true, 0); }},
        {QStringLiteral("TbHMid"), [](QPainter& p) { Align(p, true, 2); }},
        {QStringLiteral("TbRightSide"), [](QPainter& p) { Align(p, true, 1); }},
        {QStringLiteral("TbTopSide"), [](QPainter& p) { Align(p, false, 0); }},
        {QStringLiteral("TbVMid"), [](QPainter& p) { Align(p, false, 2); }},
        {QStringLiteral("TbBottomSide"), [](QPainter& p) { Align(p, false, 1); }},
        {QStringLiteral("TbBmpRead"),
         [](QPainter& p) {
             p.setBrush(QColor(230, 200, 110));
             p.drawRect(1, 6, 9, 8);
             p.setPen(QPen(Accent, 2));
             // The tip lands at (12,9), to the right of the box, which ends at column 10.
             Arrow(p, QPoint(12, 1), QPoint(12, 8));
         }},
        {QStringLiteral("TbFontType"), [](QPainter& p) { Letters(p, QStringLiteral("Aa"), 9); }},
        {QStringLiteral("TbStepUp"), [](QPainter& p) { Arrow(p, QPoint(7, 13), QPoint(7, 3)); }},
        {QStringLiteral("TbStepDown"), [](QPainter& p) { Arrow(p, QPoint(7, 2), QPoint(7, 12)); }},
        {QStringLiteral("TbStepLeft"), [](QPainter& p) { Arrow(p, QPoint(13, 7), QPoint(3, 7)); }},
        {QStringLiteral("TbStepRight"), [](QPainter& p) { Arrow(p, QPoint(2, 7), QPoint(12, 7)); }},
        {QStringLiteral("TbSideUp"),
         [](QPainter& p) {
             p.drawLine(1, 1, 14, 1);
             // Bars of unequal length start at the same row below the edge line. In TbSideDown
             // they end together instead: 2 + 10 and 6 + 6 both give 12.
             p.drawRect(3, 3, 3, 10);
             p.drawRect(9, 3, 3, 6);
         }},
        {QStringLiteral("TbSideDown"),
         [](QPainter& p) {
             p.drawLine(1, 14, 14, 14);
             p.drawRect(3, 2, 3, 10);
             p.drawRect(9, 6, 3, 6);
         }},
        {QStringLiteral("TbSideLeft"),
         [](QPainter& p) {
             p.drawLine(1, 1, 1, 14);
             p.drawRect(3, 3, 10, 3);
             p.drawRect(3, 9, 6, 3);
         }},
        {QStringLiteral("TbSideRight"),
         [](QPainter& p) {
             p.drawLine(14, 1, 14, 14);
             // Both bars end at column 12, two before the edge line.
             p.drawRect(2, 3, 10, 3);
             p.drawRect(6, 9, 6, 3);
         }},
    };
    return drawings;
}

}

QIcon TCmdPictures::Picture(const QString& buttonName)
{
    QPixmap pixmap(16, 16);
    // A new pixmap holds undefined pixels until it is filled.
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to QIcon.
        QPainter p(&pixmap);
        // Without smoothing, whole-number coordinates give sharp pixels at this small size.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Ink, 1));
        // A name without a drawing shows its third and fourth characters: TbGrid would give Gr. A
        // name of two characters or fewer leaves the picture empty.
        const auto it = Drawings().constFind(buttonName);
        if (it != Drawings().constEnd())
            (*it)(p);
        else
            Letters(p, buttonName.mid(2, 2));
    }
    return QIcon(pixmap);
}

#pragma once
#include <QPoint>
#include <QRect>
#include <Qt>
#include <array>
#include <vector>

// Edges of an object that follow the pointer while it is resized; 0 moves the selection.
enum TResizeEdge : int { reTop = 0x1, reBottom = 0x10, reLeft = 0x100, reRight = 0x1000 };

// The geometry rules of mouse and key editing on a page, in page pixels: snapping to the
// panel pixel grid, the rubber band, the resize zones of an object, dragging an edge or the
// selection inside the page, steps, alignment, placing and z-order. No state of their own,
// so the page's handlers and the tests share them.
class TEditGeom final {
public:
    TEditGeom() = delete;

    using TRgn = std::array<QPoint, 4>;  // top-left, top-right, bottom-right, bottom-left

    // A page position on the corner of its panel pixel (division toward zero).
    static int Snap(int v, int zoom, int grid);
    // The panel pixel of a page position.
    static int PanelPos(int v, int zoom, int grid);

    // The band's box, low and high corners, whichever way it was dragged.
    struct TBox {
        int Lx, Ly, Hx, Hy;
    };
    static TBox BandBox(const TRgn& band);
    // An object rectangle (left, top, width, height) the band takes: overlapping it, or
    // with a corner inside it, edges included.
    static bool InBand(const TBox& box, const QRect& obj);

    // The cursor of the zone of an object (w x h) that the pointer (x, y, inside the object)
    // is in; gx x gy page pixels are one panel pixel.
    static Qt::CursorShape ZoneCursor(int x, int y, int w, int h, int gx, int gy);
    // The resize mode a press at (x, y) takes from the object's zone cursor.
    static int ResizeModeOf(Qt::CursorShape cursor, int x, int y, int gx, int gy);

    // One pointer step of an edge drag: the region's moving edges go by (dx, dy), kept
    // inside the client area. An edge dragged across the opposite one carries on as that
    // edge, so the region stays the right way round. Dx, Dy are what was applied.
    struct TResize {
        TRgn Rgn;
        int Mode;
        int Dx, Dy;
    };
    static TResize ResizeRgn(const TRgn& rgn, int mode, int dx, int dy, int clientW, int clientH);

    // A move of the selection whose regions span bounds, cut so that it stays inside.
    static QPoint ClampMove(const QRect& bounds, int dx, int dy, int clientW, int clientH);
    // The bounds of a list of regions (left, top to right, bottom as a QRect of that size).
    static QRect RgnBounds(const std::vector<TRgn>& rgns);

    // One step of an object at pos with size toward 0 (back) or toward limit (forward),
    // never past either edge.
    static int StepPos(int pos, int size, int step, int limit, bool forward);

    // The new top-left corners of rectangles aligned by mode: 4 top, 5 bottom, 6 left,
    // 7 right.
    static std::vector<QPoint> Align(const std::vector<QRect>& rects, int mode);

    // A new object's rectangle from a drag (x1, y1) to (x2, y2): its origin and, for an
    // object the user may size, its bitmap size in dots (at least 4 panel pixels each way).
    // Sized is false for a click without a drag or an object of fixed size.
    struct TPlace {
        QPoint Origin;
        bool Sized = false;
        int BmpW = 0, BmpH = 0;
    };
    static TPlace Place(int x1, int y1, int x2, int y2, int zoom, int gw, int gh, bool sizable);

    // The side of a kept-square object after a resize to w x h: the smaller of the two.
    static int SquareSide(int w, int h) { return w < h ? w : h; }

    // Z-order: the list order (indexes into rects, first at the bottom) after moving the
    // object at index c one step up (direction 0) or down (1) among the objects that
    // overlap it, or to the top or the bottom.
    static bool Overlaps(const QRect& a, const QRect& b);
    static std::vector<int> MoveUpDown(const std::vector<QRect>& rects, int c, int direction);
    static std::vector<int> MoveTop(int count, int c);
    static std::vector<int> MoveBottom(int count, int c);
};

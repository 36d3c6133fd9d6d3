/*
 * Works out positions, regions and z-orders for page editing from its arguments alone. A resize
 * runs from ZoneCursor through ResizeModeOf to ResizeRgn, whose returned mode must go into the
 * next pointer step because crossing an edge changes it. Right and bottom edges are left plus
 * width and top plus height, not QRect's right() and bottom(). The z-order functions return a new
 * order of indexes and leave the caller's list alone.
 */
#include "pages/TEditGeom.h"

#include <algorithm>
#include <numeric>

int TEditGeom::Snap(int v, int zoom, int grid)
{
    // Zoom and grid below 1 count as 1, which also keeps the division from being by zero. At zoom
    // 2 and grid 3 a cell is 6, so 17 snaps to 12.
    const int cell = std::max(zoom, 1) * std::max(grid, 1);
    return v / cell * cell;
}

int TEditGeom::PanelPos(int v, int zoom, int grid)
{
    return v / std::max(zoom, 1) / std::max(grid, 1);
}

TEditGeom::TBox TEditGeom::BandBox(const TRgn& band)
{
    // A corner replaces a whole point when either of its coordinates lies beyond it; for
    // the corners of an axis-aligned band that is the normalised rectangle.
    QPoint lo = band[0], hi = band[0];
    for (int i = 1; i < 4; ++i) {
        const QPoint c = band[size_t(i)];
        if (c.x() < lo.x() || c.y() < lo.y())
            lo = c;
        if (c.x() > hi.x() || c.y() > hi.y())
            hi = c;
    }
    return {lo.x(), lo.y(), hi.x(), hi.y()};
}

bool TEditGeom::InBand(const TBox& b, const QRect& obj)
{
    const int l = obj.x(), t = obj.y(), w = obj.width(), h = obj.height();
    if (b.Hx >= l && b.Lx < l + w && b.Hy >= t && b.Ly < t + h)
        return true;
    // The overlap test above leaves out column l + w and row t + h; this one takes them in. With l
    // = 10 and w = 20, a band starting at x = 30 still takes the object if a right-hand corner
    // lies within its rows.
    const std::array<QPoint, 4> corners = {QPoint(l, t), QPoint(l + w, t), QPoint(l + w, t + h), QPoint(l, t + h)};
    return std::any_of(corners.begin(), corners.end(), [&](const QPoint& c) {
        return c.x() >= b.Lx && c.x() <= b.Hx && c.y() >= b.Ly && c.y() <= b.Hy;
    });
}

Qt::CursorShape TEditGeom::ZoneCursor(int x, int y, int w, int h, int gx, int gy)
{
    // Edge zones are two panel pixels deep, middle zones reach one to either side of the centre.
    // For a 100 x 100 object with gx = gy = 5, (3, 50) is the left edge, while (3, 30) lies
    // between zones and gets the arrow.
    const bool top = y < 2 * gy, bottom = y > h - 2 * gy;
    const bool midRow = y >= h / 2 - gy && y <= h / 2 + gy;
    if (x < 2 * gx) {
        if (top)
            return Qt::SizeFDiagCursor;
        if (midRow)
            return Qt::SizeHorCursor;
        if (bottom)
            return Qt::SizeBDiagCursor;
    }
    if (x > w - 2 * gx) {
        if (top)
            return Qt::SizeBDiagCursor;
        if (midRow)
            return Qt::SizeHorCursor;
        if (bottom)
            return Qt::SizeFDiagCursor;
    }
    if (x >= w / 2 - gx && x <= w / 2 + gx && (top || bottom))
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

int TEditGeom::ResizeModeOf(Qt::CursorShape cursor, int x, int y, int gx, int gy)
{
    // Each resize cursor stands for two opposite edges or corners, so the pointer's side decides
    // which. gx and gy must be the ones ZoneCursor was given, or the two disagree on the side.
    const bool leftSide = x < 2 * gx;
    switch (cursor) {
    case Qt::SizeHorCursor:
        return leftSide ? reLeft : reRight;
    case Qt::SizeFDiagCursor:
        return leftSide ? reTop | reLeft : reBottom | reRight;
    case Qt::SizeVerCursor:
        return y < 2 * gy ? reTop : reBottom;
    case Qt::SizeBDiagCursor:
        return leftSide ? reBottom | reLeft : reTop | reRight;
    default:
        return 0;
    }
}

namespace {
// One axis of an edge drag: lo and hi are the two edges (both corners of each side), the
// edge of bit loBit or hiBit follows d within 0 ... limit. Crossing the other edge swaps
// the two, so the drag carries on as the other edge.
int DragEdgeAxis(int& lo1, int& lo2, int& hi1, int& hi2, int& mode, int loBit, int hiBit, int d, int limit)
{
    int applied = 0;
    if (mode & loBit) {
        const int n = std::max(0, lo1 + d);
        applied = n - lo1;
        lo1 = lo2 = n;
        // With edges 10 and 30, a step of 25 takes the low edge to 35; the swap gives 30 and 35,
        // and the high edge is now the one that follows. A step that moved nothing never swaps.
        if (applied != 0 && lo1 >= hi1) {
            std::swap(lo1, hi1);
            std::swap(lo2, hi2);
            mode = (mode & ~loBit) | hiBit;
        }
    } else if (mode & hiBit) {
        const int n = std::min(limit, hi1 + d);
        applied = n - hi1;
        hi1 = hi2 = n;
        if (applied != 0 && hi1 <= lo1) {
            std::swap(lo1, hi1);
            std::swap(lo2, hi2);
            mode = (mode & ~hiBit) | loBit;
        }
    }
    return applied;
}
}

TEditGeom::TResize TEditGeom::ResizeRgn(const TRgn& rgn, int mode, int dx, int dy, int clientW, int clientH)
{
    TResize r{rgn, mode, 0, 0};
    // Corners 0 and 3 share the left x, 1 and 2 the right; 0 and 1 share the top y, 3 and 2 the
    // bottom. Each call changes only its own axis's bits in r.Mode, so a corner drag can flip one
    // way and not the other.
    int x0 = r.Rgn[0].x(), x3 = r.Rgn[3].x(), x1 = r.Rgn[1].x(), x2 = r.Rgn[2].x();
    int y0 = r.Rgn[0].y(), y1 = r.Rgn[1].y(), y3 = r.Rgn[3].y(), y2 = r.Rgn[2].y();
    r.Dx = DragEdgeAxis(x0, x3, x1, x2, r.Mode, reLeft, reRight, dx, clientW);
    r.Dy = DragEdgeAxis(y0, y1, y3, y2, r.Mode, reTop, reBottom, dy, clientH);
    r.Rgn = {QPoint(x0, y0), QPoint(x1, y1), QPoint(x2, y2), QPoint(x3, y3)};
    return r;
}

QPoint TEditGeom::ClampMove(const QRect& b, int dx, int dy, int clientW, int clientH)
{
    const int l = b.x(), t = b.y(), r = b.x() + b.width(), btm = b.y() + b.height();
    // The step is cut to the gap that is left: with the right edge at 300 and a client width of
    // 320, a dx of 50 becomes 20.
    if (r + dx >= clientW)
        dx = clientW - r;
    else if (l + dx < 0)
        dx = -l;
    if (btm + dy >= clientH)
        dy = clientH - btm;
    else if (t + dy < 0)
        dy = -t;
    return {dx, dy};
}

QRect TEditGeom::RgnBounds(const std::vector<TRgn>& rgns)
{
    if (rgns.empty())
        return {};
    // Only corners 0 and 2 are read, so the regions must be the right way round.
    int l = rgns[0][0].x(), t = rgns[0][0].y(), r = rgns[0][2].x(), b = rgns[0][2].y();
    for (const TRgn& g : rgns) {
        l = std::min(l, g[0].x());
        t = std::min(t, g[0].y());
        r = std::max(r, g[2].x());
        b = std::max(b, g[2].y());
    }
    return {l, t, r - l, b - t};
}

int TEditGeom::StepPos(int pos, int size, int step, int limit, bool forward)
{
    // Less than a step left to the edge takes the object to the edge, not past it.
    if (!forward)
        return pos <= 0 ? 0 : std::max(0, pos - step);
    // m is the last position that still fits: with size 20 and limit 120 it is 100, and a step of
    // 10 from 95 stops there.
    const int m = limit - size;
    return pos < m ? std::min(m, pos + step) : m;
}

std::vector<QPoint> TEditGeom::Align(const std::vector<QRect>& rects, int mode)
{
    std::vector<QPoint> out;
    if (rects.empty())
        return out;
    int minTop = rects[0].y(), maxBottom = rects[0].y() + rects[0].height();
    int minLeft = rects[0].x(), maxRight = rects[0].x() + rects[0].width();
    for (const QRect& r : rects) {
        minTop = std::min(minTop, r.y());
        maxBottom = std::max(maxBottom, r.y() + r.height());
        minLeft = std::min(minLeft, r.x());
        maxRight = std::max(maxRight, r.x() + r.width());
    }
    for (const QRect& r : rects) {
        // One coordinate changes at most, and results keep the order of rects. For mode 5, tops 10
        // and 30 with heights 20 and 40 share the bottom 70, so the new tops are 50 and 30.
        QPoint p = r.topLeft();
        switch (mode) {
        case 4: p.setY(minTop); break;
        case 5: p.setY(maxBottom - r.height()); break;
        case 6: p.setX(minLeft); break;
        case 7: p.setX(maxRight - r.width()); break;
        default: break;
        }
        out.push_back(p);
    }
    return out;
}

TEditGeom::TPlace TEditGeom::Place(int x1, int y1, int x2, int y2, int zoom, int gw, int gh, bool sizable)
{
    TPlace p;
    // This origin stands for clicks and fixed-size objects: the release point after a drag up and
    // left, otherwise the press point.
    p.Origin = x2 <= x1 && y2 <= y1 ? QPoint(x2, y2) : QPoint(x1, y1);
    const int z = std::max(zoom, 1);
    const int dx = std::abs(x1 - x2) / z, dy = std::abs(y1 - y2) / z;
    // Distances are already divided by the zoom, so a drag of one page pixel at zoom 2 comes to 0
    // and counts as a click.
    if (!sizable || dx <= 0 || dy <= 0)
        return p;
    p.Sized = true;
    p.Origin = QPoint(std::min(x1, x2), std::min(y1, y2));
    p.BmpW = std::max(dx, 4 * gw);
    p.BmpH = std::max(dy, 4 * gh);
    return p;
}

bool TEditGeom::Overlaps(const QRect& o, const QRect& c)
{
    // Strict comparisons: rectangles that merely share an edge do not overlap.
    return o.x() + o.width() > c.x() && c.x() + c.width() > o.x() && o.y() + o.height() > c.y()
           && c.y() + c.height() > o.y();
}

namespace {
std::vector<int> OrderIdentity(int count)
{
    std::vector<int> order(size_t(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    return order;
}
}

std::vector<int> TEditGeom::MoveUpDown(const std::vector<QRect>& rects, int c, int direction)
{
    std::vector<int> order = OrderIdentity(int(rects.size()));
    if (c < 0 || c >= int(rects.size()))
        return order;
    // Indexes of c and what overlaps it, in z-order. c is put in by name because an empty
    // rectangle does not overlap itself, and the search below must find it.
    std::vector<int> over;
    for (int i = 0; i < int(rects.size()); ++i)
        if (i == c || Overlaps(rects[size_t(i)], rects[size_t(c)]))
            over.push_back(i);
    const int k = int(std::find(over.begin(), over.end(), c) - over.begin());
    const int n = direction == 0 ? k + 1 : k - 1;
    // Already the top or bottom one of its group: the order stays as it is.
    if (n < 0 || n >= int(over.size()))
        return order;
    // The neighbour's index is taken before c leaves the list.
    const int j = over[size_t(n)];
    // Inserting at j works both ways. Moving 1 up past 3 among five gives 0, 2, 3, 1, 4, as the
    // removal shifted 3 down a place; moving 3 down past 1 gives 0, 3, 1, 2, 4.
    order.erase(order.begin() + c);
    order.insert(order.begin() + j, c);
    return order;
}

std::vector<int> TEditGeom::MoveTop(int count, int c)
{
    std::vector<int> order = OrderIdentity(count);
    if (c >= 0 && c < count) {
        order.erase(order.begin() + c);
        order.push_back(c);
    }
    return order;
}

std::vector<int> TEditGeom::MoveBottom(int count, int c)
{
    std::vector<int> order = OrderIdentity(count);
    if (c >= 0 && c < count) {
        order.erase(order.begin() + c);
        // The others keep their order: with count 4 and c = 2 the result is 2, 0, 1, 3.
        order.insert(order.begin(), c);
    }
    return order;
}

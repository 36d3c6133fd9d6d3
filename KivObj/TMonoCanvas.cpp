#include "KivObj/TMonoCanvas.h"

#include "KivObj/TMonoBmp.h"

#include <QPointF>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Dash patterns of a one-pixel pen: lengths of on and off runs.
struct TDashPattern {
    int Count;
    int Runs[6];
};
const TDashPattern DashPatterns[] = {
    {2, {18, 6}},               // dash
    {2, {3, 3}},                // dot
    {4, {9, 6, 3, 6}},          // dash dot
    {6, {9, 3, 3, 3, 3, 3}},    // dash dot dot
};

// An ellipse inscribed in a box whose right and bottom edges lie outside it; a pixel belongs
// to it when the pixel's centre does.
struct TEllipse {
    double Cx, Cy, Rx, Ry;
    TEllipse(int l, int t, int r, int b, int inset = 0)
        : Cx((l + r) / 2.0), Cy((t + b) / 2.0), Rx((r - l) / 2.0 - inset), Ry((b - t) / 2.0 - inset) {}
    bool Inside(int px, int py) const
    {
        if (Rx <= 0 || Ry <= 0)
            return false;
        const double dx = (px + 0.5 - Cx) / Rx, dy = (py + 0.5 - Cy) / Ry;
        return dx * dx + dy * dy <= 1.0 + 1e-9;
    }
    // Angle of a point, counter-clockwise as seen on the screen (y grows downward).
    double Angle(double x, double y) const { return std::atan2(-(y - Cy), x - Cx); }
    QPointF OnRim(double angle) const
    {
        return {Cx + Rx * std::cos(angle), Cy - Ry * std::sin(angle)};
    }
    QPointF Toward(int x, int y) const
    {
        const double dx = x - Cx, dy = y - Cy;
        if (dx == 0 && dy == 0)
            return OnRim(0);
        const double t = 1.0 / std::sqrt((dx / Rx) * (dx / Rx) + (dy / Ry) * (dy / Ry));
        return {Cx + t * dx, Cy + t * dy};
    }
};

// The pixels of a row inside an ellipse: one run of columns, Lo..Hi, as the test of a pixel
// grows with its distance from the centre column.
struct TSpan {
    int Lo = 1, Hi = 0;  // empty
    bool Empty() const { return Lo > Hi; }
};

TSpan RowSpan(const TEllipse& e, int y)
{
    if (e.Rx <= 0 || e.Ry <= 0)
        return {};
    const int c = int(std::floor(e.Cx));  // a column whose centre lies nearest the ellipse's
    if (!e.Inside(c, y))
        return {};
    const int reach = int(e.Rx) + 2;  // beyond it every pixel is outside
    int in = c, out = c + reach;
    while (out - in > 1) {
        const int mid = in + (out - in) / 2;
        (e.Inside(mid, y) ? in : out) = mid;
    }
    TSpan s;
    s.Hi = in;
    in = c;
    out = c - reach;
    while (in - out > 1) {
        const int mid = out + (in - out) / 2;
        (e.Inside(mid, y) ? in : out) = mid;
    }
    s.Lo = in;
    return s;
}

// The rim and the inside of an ellipse along row y, from the runs of rows y - 1, y and
// y + 1: a pixel is rim when one of its four neighbours is outside, or, for a wide pen,
// when it is outside the inner ellipse.
struct TRowParts {
    TSpan All;       // every pixel inside
    TSpan Interior;  // the pixels that are not rim; the rim is the rest of All
};

TRowParts RowParts(const TSpan& up, const TSpan& row, const TSpan& down, const TSpan* inner)
{
    TRowParts p;
    p.All = row;
    if (row.Empty() || up.Empty() || down.Empty() || (inner && inner->Empty()))
        return p;
    p.Interior.Lo = std::max({row.Lo + 1, up.Lo, down.Lo});
    p.Interior.Hi = std::min({row.Hi - 1, up.Hi, down.Hi});
    if (inner) {
        p.Interior.Lo = std::max(p.Interior.Lo, inner->Lo);
        p.Interior.Hi = std::min(p.Interior.Hi, inner->Hi);
    }
    return p;
}

constexpr double TwoPi = 2 * std::numbers::pi;

double Wrap(double a)
{
    a = std::fmod(a, TwoPi);
    return a < 0 ? a + TwoPi : a;
}

void Order(int& a, int& b)
{
    if (b < a)
        std::swap(a, b);
}

} // namespace

void TMonoCanvas::MoveTo(int x, int y)
{
    FX = x;
    FY = y;
    FStylePos = 0;
}

void TMonoCanvas::LineTo(int x, int y)
{
    Line(FX, FY, x, y, Wide());
    FX = x;
    FY = y;
}

bool TMonoCanvas::StyleOn()
{
    const int idx = int(PenStyle) - int(TPenStyle::Dash);
    if (Wide() || idx < 0 || idx >= int(std::size(DashPatterns)))
        return PenStyle != TPenStyle::Clear;
    const TDashPattern& p = DashPatterns[idx];
    int total = 0;
    for (int i = 0; i < p.Count; ++i)
        total += p.Runs[i];
    int pos = FStylePos++ % total;
    for (int i = 0; i < p.Count; ++i) {
        if (pos < p.Runs[i])
            return i % 2 == 0;
        pos -= p.Runs[i];
    }
    return true;
}

void TMonoCanvas::Stamp(TMonoPixels& px, int x, int y)
{
    if (!Wide()) {
        px.Set(x, y, PenBlack);
        return;
    }
    // A square pen tip for widths 2 and 3, a round one beyond.
    const int lo = -(PenWidth / 2), hi = (PenWidth - 1) / 2;
    const double c = (lo + hi) / 2.0, r2 = (PenWidth / 2.0) * (PenWidth / 2.0);
    for (int j = lo; j <= hi; ++j)
        for (int i = lo; i <= hi; ++i)
            if (PenWidth < 4 || (i - c) * (i - c) + (j - c) * (j - c) <= r2)
                px.Set(x + i, y + j, PenBlack);
}

void TMonoCanvas::Line(int x0, int y0, int x1, int y1, bool withEnd)
{
    if (PenStyle == TPenStyle::Clear)
        return;
    // A level or upright line of a solid pen with a square tip is the run of its tips: one
    // rectangle. Dashed pens count their steps, and round tips leave round ends, so those go
    // point by point.
    const int dash = int(PenStyle) - int(TPenStyle::Dash);
    const bool solid = Wide() || dash < 0 || dash >= int(std::size(DashPatterns));
    if (solid && PenWidth < 4 && (x0 == x1 || y0 == y1) && (x0 != x1 || y0 != y1)) {
        const int lo = Wide() ? -(PenWidth / 2) : 0, hi = Wide() ? (PenWidth - 1) / 2 : 0;
        // The points stamped run from the start up to the end, the end itself only withEnd.
        auto span = [withEnd](int a, int b, int& from, int& to) {
            const int last = withEnd ? b : (b > a ? b - 1 : b + 1);
            from = std::min(a, last);
            to = std::max(a, last);
        };
        int xa = x0, xb = x0, ya = y0, yb = y0;
        if (y0 == y1)
            span(x0, x1, xa, xb);
        else
            span(y0, y1, ya, yb);
        TMonoBmp::FillRect(FImg, xa + lo, ya + lo, xb - xa + 1 + hi - lo, yb - ya + 1 + hi - lo, PenBlack);
        return;
    }
    TMonoPixels px(FImg);
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (x0 == x1 && y0 == y1) {
            if (withEnd && StyleOn())
                Stamp(px, x0, y0);
            return;
        }
        if (StyleOn())
            Stamp(px, x0, y0);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void TMonoCanvas::FillRect(int l, int t, int r, int b)
{
    Order(l, r);
    Order(t, b);
    if (!BrushClear)
        TMonoBmp::FillRect(FImg, l, t, r - l, b - t, BrushBlack);
}

void TMonoCanvas::Rectangle(int l, int t, int r, int b)
{
    Order(l, r);
    Order(t, b);
    if (r - l < 1 || b - t < 1)
        return;
    if (!BrushClear)
        TMonoBmp::FillRect(FImg, l + 1, t + 1, r - l - 2, b - t - 2, BrushBlack);
    MoveTo(l, t);
    LineTo(r - 1, t);
    LineTo(r - 1, b - 1);
    LineTo(l, b - 1);
    LineTo(l, t);
    if (r - l == 1 || b - t == 1) // a one-pixel box is all outline
        Line(l, t, r - 1, b - 1, true);
}

void TMonoCanvas::Ellipse(int l, int t, int r, int b)
{
    Order(l, r);
    Order(t, b);
    const TEllipse e(l, t, r, b);
    const TEllipse inner(l, t, r, b, PenWidth - 1);
    if (e.Rx <= 0 || e.Ry <= 0)
        return;
    // Pixels off the picture are neither drawn nor needed to draw the others.
    const int x0 = std::max(l, 0), x1 = std::min(r, FImg.width()), y0 = std::max(t, 0), y1 = std::min(b, FImg.height());
    if (x1 <= x0 || y1 <= y0)
        return;
    uchar* bits = FImg.bits();
    const qsizetype bpl = FImg.bytesPerLine();
    auto run = [&](int y, int lo, int hi, bool black) {  // columns lo..hi, clipped
        lo = std::max(lo, x0);
        hi = std::min(hi, x1 - 1);
        if (lo <= hi)
            TMonoBmp::FillRow(bits + y * bpl, lo, hi + 1, black);
    };
    const bool pen = PenStyle != TPenStyle::Clear;
    TSpan up = RowSpan(e, y0 - 1), row = RowSpan(e, y0);
    for (int y = y0; y < y1; ++y) {
        const TSpan down = RowSpan(e, y + 1);
        const TSpan in = Wide() ? RowSpan(inner, y) : TSpan{};
        const TRowParts p = RowParts(up, row, down, Wide() ? &in : nullptr);
        if (p.Interior.Empty()) {
            if (pen)
                run(y, p.All.Lo, p.All.Hi, PenBlack);
        } else {
            if (pen) {
                run(y, p.All.Lo, p.Interior.Lo - 1, PenBlack);
                run(y, p.Interior.Hi + 1, p.All.Hi, PenBlack);
            }
            if (!BrushClear)
                run(y, p.Interior.Lo, p.Interior.Hi, BrushBlack);
        }
        up = row;
        row = down;
    }
}

void TMonoCanvas::Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4)
{
    Curve(TCurve::Arc, l, t, r, b, x3, y3, x4, y4);
}

void TMonoCanvas::Chord(int l, int t, int r, int b, int x3, int y3, int x4, int y4)
{
    Curve(TCurve::Chord, l, t, r, b, x3, y3, x4, y4);
}

void TMonoCanvas::Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4)
{
    Curve(TCurve::Pie, l, t, r, b, x3, y3, x4, y4);
}

void TMonoCanvas::Curve(TCurve kind, int l, int t, int r, int b, int x3, int y3, int x4, int y4)
{
    Order(l, r);
    Order(t, b);
    const TEllipse e(l, t, r, b);
    if (e.Rx <= 0 || e.Ry <= 0)
        return;
    const TEllipse inner(l, t, r, b, PenWidth - 1);
    const QPointF p3 = e.Toward(x3, y3), p4 = e.Toward(x4, y4);
    const double a3 = e.Angle(p3.x(), p3.y());
    double span = Wrap(e.Angle(p4.x(), p4.y()) - a3);
    if (span < 1e-12)
        span = TwoPi;
    auto onArcSide = [&](double a) { return Wrap(a - a3) <= span + 1e-9; };

    // The side of the chord on which the arc lies.
    const QPointF mid = e.OnRim(a3 + span / 2);
    auto cross = [&](double x, double y) {
        return (p4.x() - p3.x()) * (y - p3.y()) - (p4.y() - p3.y()) * (x - p3.x());
    };
    const double midSide = cross(mid.x(), mid.y());

    auto inRegion = [&](int x, int y) {
        if (!e.Inside(x, y))
            return false;
        const double cx = x + 0.5, cy = y + 0.5;
        switch (kind) {
        case TCurve::Chord:
            return span >= TwoPi || cross(cx, cy) * midSide >= 0;
        case TCurve::Pie:
            return span >= TwoPi || onArcSide(e.Angle(cx, cy));
        case TCurve::Arc:
            break;
        }
        return false;
    };

    // A pie's wedge: its two edges cross a row at most once each (off the centre's row) and
    // the test of a pixel changes only there. The pixels about each crossing are tested one
    // by one; each run between holds the value of its first pixel.
    const double edges[2] = {a3, a3 + span};
    auto pieRow = [&](TMonoPixels& px, int y, int lo, int hi) {
        const double up = -(y + 0.5 - e.Cy);
        int cuts[2], n = 0;
        for (const double a : edges) {
            const double sn = std::sin(a);
            if (sn == 0 || (up > 0) != (sn > 0))
                continue;
            const double at = e.Cx + up * std::cos(a) / sn - 0.5;
            if (at > lo - 4 && at < hi + 4)
                cuts[n++] = int(std::floor(at));
        }
        if (n == 2 && cuts[1] < cuts[0])
            std::swap(cuts[0], cuts[1]);
        auto in = [&](int x) { return e.Inside(x, y) && onArcSide(e.Angle(x + 0.5, y + 0.5)); };
        int x = lo;
        for (int i = 0; i <= n && x <= hi; ++i) {
            const int alone = i < n ? std::max(cuts[i] - 2, x) : hi + 1;
            if (x < alone) {
                const int end = std::min(alone - 1, hi);
                if (in(x))
                    for (int k = x; k <= end; ++k)
                        if (e.Inside(k, y))
                            px.Set(k, y, BrushBlack);
                x = end + 1;
            }
            if (i < n)
                for (const int end = std::min(cuts[i] + 3, hi); x <= end; ++x)
                    if (in(x))
                        px.Set(x, y, BrushBlack);
        }
    };

    const int x0 = std::max(l, 0), x1 = std::min(r, FImg.width()), y0 = std::max(t, 0), y1 = std::min(b, FImg.height());
    if (x1 > x0 && y1 > y0) {
        TMonoPixels px(FImg);
        // Only pixels of the ellipse can be in the region or on the rim.
        TSpan up = RowSpan(e, y0 - 1), row = RowSpan(e, y0);
        for (int y = y0; y < y1; ++y) {
            const TSpan down = RowSpan(e, y + 1);
            const int lo = std::max(row.Lo, x0), hi = std::min(row.Hi, x1 - 1);
            if (kind == TCurve::Pie && !BrushClear && span < TwoPi && y + 0.5 != e.Cy)
                pieRow(px, y, lo, hi);
            else if (kind != TCurve::Arc && !BrushClear)
                for (int x = lo; x <= hi; ++x)
                    if (inRegion(x, y))
                        px.Set(x, y, BrushBlack);
            if (PenStyle != TPenStyle::Clear) {
                const TSpan in = Wide() ? RowSpan(inner, y) : TSpan{};
                const TRowParts p = RowParts(up, row, down, Wide() ? &in : nullptr);
                auto rim = [&](int from, int to) {
                    for (int x = std::max(from, lo); x <= std::min(to, hi); ++x)
                        if (onArcSide(e.Angle(x + 0.5, y + 0.5)))
                            px.Set(x, y, PenBlack);
                };
                if (p.Interior.Empty()) {
                    rim(lo, hi);
                } else {
                    rim(lo, p.Interior.Lo - 1);
                    rim(p.Interior.Hi + 1, hi);
                }
            }
            up = row;
            row = down;
        }
    }
    if (PenStyle == TPenStyle::Clear)
        return;

    auto pixelOf = [&](const QPointF& p) {
        return QPoint(std::clamp(int(std::floor(p.x())), l, r - 1), std::clamp(int(std::floor(p.y())), t, b - 1));
    };
    const QPoint s = pixelOf(p3), f = pixelOf(p4);
    FStylePos = 0;
    if (kind == TCurve::Chord && span < TwoPi) {
        Line(f.x(), f.y(), s.x(), s.y(), true);
    } else if (kind == TCurve::Pie && span < TwoPi) {
        const QPoint c = pixelOf(QPointF(e.Cx, e.Cy));
        Line(f.x(), f.y(), c.x(), c.y(), true);
        Line(c.x(), c.y(), s.x(), s.y(), true);
    }
}

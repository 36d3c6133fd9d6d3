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

// Which pixels of rows y - 1, y and y + 1 lie inside an ellipse, over columns l - 1 .. r, as
// a scan moves down: each pixel is tested once, not once for itself and once for each of its
// four neighbours.
class TInsideRows {
public:
    TInsideRows(const TEllipse& e, int l, int r, int t) : FE(e), FL(l - 1), FN(r - l + 2)
    {
        for (std::vector<char>& row : FRows)
            row.resize(size_t(FN));
        Fill(0, t - 1);
        Fill(1, t);
        Fill(2, t + 1);
        FY = t;
    }
    // Moves on to the next row.
    void Down()
    {
        std::swap(FRows[0], FRows[1]);
        std::swap(FRows[1], FRows[2]);
        ++FY;
        Fill(2, FY + 1);
    }
    bool In(int x) const { return FRows[1][size_t(x - FL)]; }
    // The pixel is inside, and one of its four neighbours is not.
    bool Rim(int x) const
    {
        const size_t i = size_t(x - FL);
        return !FRows[1][i - 1] || !FRows[1][i + 1] || !FRows[0][i] || !FRows[2][i];
    }

private:
    void Fill(int k, int y)
    {
        for (int i = 0; i < FN; ++i)
            FRows[k][size_t(i)] = FE.Inside(FL + i, y);
    }
    const TEllipse& FE;
    int FL, FN, FY = 0;
    std::vector<char> FRows[3];
};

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
    TMonoPixels px(FImg);
    // Pixels off the picture are neither drawn nor needed to draw the others.
    const int x0 = std::max(l, 0), x1 = std::min(r, px.Width()), y0 = std::max(t, 0), y1 = std::min(b, px.Height());
    if (x1 <= x0 || y1 <= y0)
        return;
    TInsideRows rows(e, x0, x1, y0);
    for (int y = y0; y < y1; ++y, rows.Down())
        for (int x = x0; x < x1; ++x) {
            if (!rows.In(x))
                continue;
            const bool rim = rows.Rim(x) || (Wide() && !inner.Inside(x, y));
            if (rim && PenStyle != TPenStyle::Clear)
                px.Set(x, y, PenBlack);
            else if (!rim && !BrushClear)
                px.Set(x, y, BrushBlack);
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

    {
        TMonoPixels px(FImg);
        if (kind != TCurve::Arc && !BrushClear)
            for (int y = std::max(t, 0); y < std::min(b, px.Height()); ++y)
                for (int x = std::max(l, 0); x < std::min(r, px.Width()); ++x)
                    if (inRegion(x, y))
                        px.Set(x, y, BrushBlack);
    }

    if (PenStyle == TPenStyle::Clear)
        return;
    TMonoPixels px(FImg);
    // Pixels off the picture are neither drawn nor needed to draw the others.
    const int x0 = std::max(l, 0), x1 = std::min(r, px.Width()), y0 = std::max(t, 0), y1 = std::min(b, px.Height());
    if (x1 > x0 && y1 > y0) {
        TInsideRows rows(e, x0, x1, y0);
        for (int y = y0; y < y1; ++y, rows.Down())
            for (int x = x0; x < x1; ++x) {
                if (!rows.In(x))
                    continue;
                const bool rim = rows.Rim(x) || (Wide() && !inner.Inside(x, y));
                if (rim && onArcSide(e.Angle(x + 0.5, y + 0.5)))
                    px.Set(x, y, PenBlack);
            }
    }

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

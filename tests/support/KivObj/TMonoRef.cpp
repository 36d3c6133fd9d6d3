/*
 * Draws and reads one-bit pictures a pixel at a time; a set bit is black and the leftmost pixel is
 * a byte's highest bit. The free functions build on Black and SetPixel, whose bounds tests let the
 * others run past an edge. TCanvas adds a pen, a brush and a current point: straight lines go
 * through Line, StyleOn and Stamp, while round shapes test pixel centres against a TEllipse.
 * Successive lines share the dash position, so their order shows in the picture.
 */
#include "TMonoRef.h"

#include "KivObj/TMonoBmp.h"
#include "KivObj/TPanelFont.h"

#include <QPointF>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace TMonoRef {

bool Black(const QImage& img, int x, int y)
{
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return false;
    return (img.constScanLine(y)[x >> 3] >> (7 - (x & 7))) & 1;
}

void SetPixel(QImage& img, int x, int y, bool black)
{
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return;
    uchar& b = img.scanLine(y)[x >> 3];
    const uchar bit = uchar(0x80 >> (x & 7));
    b = black ? uchar(b | bit) : uchar(b & ~bit);
}

void FillRect(QImage& img, int x, int y, int w, int h, bool black)
{
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, img.width()), y1 = std::min(y + h, img.height());
    for (int j = y0; j < y1; ++j)
        for (int i = x0; i < x1; ++i)
            SetPixel(img, i, j, black);
}

void OrBits(QImage& img, int x, int y, quint32 bits, int n)
{
    for (int i = 0; i < n; ++i)
        if (bits & (0x80000000u >> i))
            SetPixel(img, x + i, y, true);
}

void CopyRect(QImage& dst, int x, int y, const QImage& src, int sx, int sy, int sw, int sh)
{
    const bool mono = TMonoBmp::IsMono(src);
    for (int j = 0; j < sh; ++j) {
        const int dy = y + j, syy = sy + j;
        if (dy < 0 || dy >= dst.height() || syy < 0 || syy >= src.height())
            continue;
        for (int i = 0; i < sw; ++i) {
            const int dx = x + i, sxx = sx + i;
            if (dx < 0 || dx >= dst.width() || sxx < 0 || sxx >= src.width())
                continue;
            const QRgb c = src.pixel(sxx, syy);
            // In a colour source only pure black at least half opaque counts: 0xFF010101 becomes
            // white.
            const bool black = mono ? Black(src, sxx, syy) : qAlpha(c) >= 128 && (c & 0xFFFFFF) == 0;
            SetPixel(dst, dx, dy, black);
        }
    }
}

void DrawAnd(QImage& dst, int x, int y, const QImage& src, int sw, int sh)
{
    for (int j = 0; j < sh; ++j)
        for (int i = 0; i < sw; ++i)
            if (Black(src, i, j))
                SetPixel(dst, x + i, y + j, true);
}

QImage Stretch(const QImage& src, int sw, int sh, int dw, int dh)
{
    QImage out = TMonoBmp::Make(dw, dh);
    if (out.isNull() || sw <= 0 || sh <= 0)
        return out;
    for (int j = 0; j < dh; ++j) {
        // The source row is rounded down: with sh = 3 and dh = 6, rows 0 to 5 read 0, 0, 1, 1, 2,
        // 2. The product is taken in 64 bits so that large sizes cannot overflow it.
        const int syy = int(qint64(j) * sh / dh);
        for (int i = 0; i < dw; ++i)
            if (Black(src, int(qint64(i) * sw / dw), syy))
                SetPixel(out, i, j, true);
    }
    return out;
}

// Each cell is judged by its top left pixel alone, and a part cell at the right or bottom is
// dropped: width 7 with dotW 2 gives 3 columns.
QImage SampleCells(const QImage& img, int dotW, int dotH)
{
    dotW = std::max(dotW, 1);
    dotH = std::max(dotH, 1);
    QImage out = TMonoBmp::Make(img.width() / dotW, img.height() / dotH);
    for (int j = 0; j < out.height(); ++j)
        for (int i = 0; i < out.width(); ++i)
            if (Black(img, i * dotW, j * dotH))
                SetPixel(out, i, j, true);
    return out;
}

// Bytes go left to right in bands of eight rows, the band's top row in bit 0. A 3 x 10 panel gives
// 6 bytes, the last three using bits 0 and 1 only.
QByteArray Pack(const QImage& img, int dotW, int dotH)
{
    QImage mono = TMonoBmp::Make(img.width(), img.height());
    if (!mono.isNull())
        CopyRect(mono, 0, 0, img, 0, 0, img.width(), img.height());
    const QImage panel = SampleCells(mono, dotW, dotH);
    const int w = panel.width(), h = panel.height();
    QByteArray out;
    for (int band = 0; band < h; band += 8) {
        const int rows = std::min(8, h - band);
        for (int x = 0; x < w; ++x) {
            quint8 b = 0;
            for (int k = 0; k < rows; ++k)
                if (Black(panel, x, band + k))
                    b |= quint8(1 << k);
            out.append(char(b));
        }
    }
    return out;
}

qsizetype Unpack(QImage& img, QByteArrayView data)
{
    const int w = img.width(), h = img.height();
    qsizetype used = 0;
    for (int band = 0; band < h; band += 8) {
        const int rows = std::min(8, h - band);
        for (int x = 0; x < w; ++x) {
            // Data that ends early counts as zero bytes, which whiten the rest of the picture.
            const quint8 b = used < data.size() ? quint8(data[used++]) : 0;
            for (int k = 0; k < rows; ++k)
                SetPixel(img, x, band + k, (b >> k) & 1);
        }
    }
    return used;
}

void DrawPixelText(QImage& img, const QFont& font, int x, int y, const QString& line)
{
    const TPanelFont& pf = *TPanelFont::Of(font);
    const int cw = pf.CellWidth(), ch = pf.CellHeight();
    for (char32_t c : line.toUcs4()) {
        const quint8* rows = pf.Glyph(c);
        for (int j = 0; j < ch; ++j)
            for (int i = 0; i < cw; ++i)
                if (rows[j] & (0x80 >> i)) {
                    SetPixel(img, x + i, y + j, true);
                    // Bold repeats each dot one pixel to the right, possibly into the next cell;
                    // the advance stays one cell width.
                    if (font.bold())
                        SetPixel(img, x + i + 1, y + j, true);
                }
        if (font.underline())
            FillRect(img, x, y + ch - 1, cw, 1, true);
        if (font.strikeOut())
            FillRect(img, x, y + ch / 2, cw, 1, true);
        x += cw;
    }
}

namespace {

// Dash patterns of a one-pixel pen: lengths of on and off runs.
struct TDashPattern {
    int Count;
    int Runs[6];
};
// StyleOn indexes this by the distance from TPenStyle::Dash, so the rows must follow the order of
// that enum. Runs alternate, starting with on.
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
        // No radius left means nothing is inside; for the inner ellipse of a wide pen that makes
        // the whole shape rim.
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
    // Finds where the ray from the centre through the point meets the rim. With centre (2, 2) and
    // both radii 2, the point (5, 2) gives t = 2/3 and so (4, 2). The radii must not be zero.
    QPointF Toward(int x, int y) const
    {
        const double dx = x - Cx, dy = y - Cy;
        // The centre itself has no direction and would divide by zero; the rightmost rim point is
        // taken instead.
        if (dx == 0 && dy == 0)
            return OnRim(0);
        const double t = 1.0 / std::sqrt((dx / Rx) * (dx / Rx) + (dy / Ry) * (dy / Ry));
        return {Cx + t * dx, Cy + t * dy};
    }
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

void TCanvas::MoveTo(int x, int y)
{
    FX = x;
    FY = y;
    FStylePos = 0;
}

void TCanvas::LineTo(int x, int y)
{
    // A one-pixel pen leaves out the end pixel, which the next line starts with; a corner then
    // takes one dash step, not two.
    Line(FX, FY, x, y, Wide());
    FX = x;
    FY = y;
}

bool TCanvas::StyleOn()
{
    const int idx = int(PenStyle) - int(TPenStyle::Dash);
    if (Wide() || idx < 0 || idx >= int(std::size(DashPatterns)))
        return PenStyle != TPenStyle::Clear;
    const TDashPattern& p = DashPatterns[idx];
    int total = 0;
    for (int i = 0; i < p.Count; ++i)
        total += p.Runs[i];
    // Each call moves one pixel along the pattern. With Dash the period is 24: position 20 leaves
    // 2 after the first run of 18, which is in the second run, so the pen is off.
    int pos = FStylePos++ % total;
    for (int i = 0; i < p.Count; ++i) {
        if (pos < p.Runs[i])
            return i % 2 == 0;
        pos -= p.Runs[i];
    }
    return true;
}

void TCanvas::Stamp(int x, int y)
{
    if (!Wide()) {
        SetPixel(FImg, x, y, PenBlack);
        return;
    }
    // A square pen tip for widths 2 and 3, a round one beyond.
    const int lo = -(PenWidth / 2), hi = (PenWidth - 1) / 2;
    // Width 4 spans -2 to 1 around c = -0.5 with r2 = 4: the corner (-2, -2) is at 4.5 and drops
    // out, (-2, -1) at 2.5 stays.
    const double c = (lo + hi) / 2.0, r2 = (PenWidth / 2.0) * (PenWidth / 2.0);
    for (int j = lo; j <= hi; ++j)
        for (int i = lo; i <= hi; ++i)
            if (PenWidth < 4 || (i - c) * (i - c) + (j - c) * (j - c) <= r2)
                SetPixel(FImg, x + i, y + j, PenBlack);
}

void TCanvas::Line(int x0, int y0, int x1, int y1, bool withEnd)
{
    if (PenStyle == TPenStyle::Clear)
        return;
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (x0 == x1 && y0 == y1) {
            if (withEnd && StyleOn())
                Stamp(x0, y0);
            return;
        }
        if (StyleOn())
            Stamp(x0, y0);
        // Both tests use the same doubled error, so one step may move in x and y together. From
        // (0, 0) to (2, 1) the pixels are (0, 0), (1, 1), (2, 1).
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

void TCanvas::FillRect(int l, int t, int r, int b)
{
    Order(l, r);
    Order(t, b);
    if (!BrushClear)
        TMonoRef::FillRect(FImg, l, t, r - l, b - t, BrushBlack);
}

void TCanvas::Rectangle(int l, int t, int r, int b)
{
    Order(l, r);
    Order(t, b);
    if (r - l < 1 || b - t < 1)
        return;
    if (!BrushClear)
        TMonoRef::FillRect(FImg, l + 1, t + 1, r - l - 2, b - t - 2, BrushBlack);
    MoveTo(l, t);
    LineTo(r - 1, t);
    LineTo(r - 1, b - 1);
    LineTo(l, b - 1);
    LineTo(l, t);
    // In a 1 x 1 box the four sides have no length, and a one-pixel pen would set nothing without
    // this line and its end.
    if (r - l == 1 || b - t == 1) // a one-pixel box is all outline
        Line(l, t, r - 1, b - 1, true);
}

void TCanvas::Ellipse(int l, int t, int r, int b)
{
    Order(l, r);
    Order(t, b);
    const TEllipse e(l, t, r, b);
    const TEllipse inner(l, t, r, b, PenWidth - 1);
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
            if (!e.Inside(x, y))
                continue;
            // The rim is the pixels with a neighbour outside, widened inward for a wide pen to
            // whatever the inner ellipse leaves out. Dash styles play no part here.
            const bool rim = !e.Inside(x - 1, y) || !e.Inside(x + 1, y) || !e.Inside(x, y - 1)
                             || !e.Inside(x, y + 1) || (Wide() && !inner.Inside(x, y));
            // With a clear pen the rim stays unpainted, and the brush does not fill it either.
            if (rim && PenStyle != TPenStyle::Clear)
                SetPixel(FImg, x, y, PenBlack);
            else if (!rim && !BrushClear)
                SetPixel(FImg, x, y, BrushBlack);
        }
}

void TCanvas::Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4)
{
    Curve(TCurve::Arc, l, t, r, b, x3, y3, x4, y4);
}

void TCanvas::Chord(int l, int t, int r, int b, int x3, int y3, int x4, int y4)
{
    Curve(TCurve::Chord, l, t, r, b, x3, y3, x4, y4);
}

void TCanvas::Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4)
{
    Curve(TCurve::Pie, l, t, r, b, x3, y3, x4, y4);
}

// The two points only give directions from the centre; the arc runs counter-clockwise from the
// first to the second.
void TCanvas::Curve(TCurve kind, int l, int t, int r, int b, int x3, int y3, int x4, int y4)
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
    // Equal directions mean the whole ellipse, not an empty arc.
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
            // The same sign as midSide means inside. After a full turn both end points meet and
            // there is no chord to test against.
            return span >= TwoPi || cross(cx, cy) * midSide >= 0;
        case TCurve::Pie:
            return span >= TwoPi || onArcSide(e.Angle(cx, cy));
        case TCurve::Arc:
            break;
        }
        return false;
    };

    // The fill comes first, so that the outline goes over it. Rim pixels are filled too, so with a
    // clear pen a chord or pie reaches its edge, unlike Ellipse.
    if (kind != TCurve::Arc && !BrushClear)
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                if (inRegion(x, y))
                    SetPixel(FImg, x, y, BrushBlack);

    if (PenStyle == TPenStyle::Clear)
        return;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
            if (!e.Inside(x, y))
                continue;
            const bool rim = !e.Inside(x - 1, y) || !e.Inside(x + 1, y) || !e.Inside(x, y - 1)
                             || !e.Inside(x, y + 1) || (Wide() && !inner.Inside(x, y));
            if (rim && onArcSide(e.Angle(x + 0.5, y + 0.5)))
                SetPixel(FImg, x, y, PenBlack);
        }

    auto pixelOf = [&](const QPointF& p) {
        // Rim points can lie on the excluded right or bottom edge: with l = 0 and r = 4, x = 4 is
        // drawn at 3.
        return QPoint(std::clamp(int(std::floor(p.x())), l, r - 1), std::clamp(int(std::floor(p.y())), t, b - 1));
    };
    const QPoint s = pixelOf(p3), f = pixelOf(p4);
    // The straight edges start the dash pattern anew; a pie's second edge carries on from the
    // first.
    FStylePos = 0;
    if (kind == TCurve::Chord && span < TwoPi) {
        Line(f.x(), f.y(), s.x(), s.y(), true);
    } else if (kind == TCurve::Pie && span < TwoPi) {
        const QPoint c = pixelOf(QPointF(e.Cx, e.Cy));
        Line(f.x(), f.y(), c.x(), c.y(), true);
        Line(c.x(), c.y(), s.x(), s.y(), true);
    }
}

} // namespace TMonoRef

#include "KivObj/TMonoBmp.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {
const QList<QRgb> MonoColours{qRgb(255, 255, 255), qRgb(0, 0, 0)};

// Only exact black counts; a see-through pixel shows the white page beneath it.
bool IsBlack(QRgb c)
{
    return qAlpha(c) >= 128 && (c & 0xFFFFFF) == 0;
}

// Bits lo..hi-1 of a byte, counted from the left (bit 7 is 0).
uchar Mask(int lo, int hi)
{
    return uchar((0xFF >> lo) & (0xFF << (8 - hi)));
}

// The eight pixels of a row from bit p on (p may be below 0: the missing ones are white),
// reading no byte beyond last.
uchar Get8(const uchar* row, qsizetype p, qsizetype last)
{
    if (p < 0)
        return p <= -8 ? 0 : uchar(Get8(row, 0, last) >> -p);
    const qsizetype b = p >> 3;
    const int s = int(p & 7);
    const uchar hi = row[b];
    if (s == 0)
        return hi;
    const uchar lo = b + 1 <= last ? row[b + 1] : 0;
    return uchar((hi << s) | (lo >> (8 - s)));
}

enum class TRop { Copy, Or };

// n pixels of src from column sx onto dst from column x; the caller has clipped both.
void RowBits(uchar* dst, int x, const uchar* src, int sx, int n, TRop rop)
{
    if (n <= 0)
        return;
    const int d0 = x >> 3, d1 = (x + n - 1) >> 3;
    if (((x ^ sx) & 7) == 0) {
        // Same place within the bytes: whole bytes between two masked ends.
        const int off = (sx >> 3) - d0;  // the source byte of destination byte d is d + off
        auto put = [&](int d, uchar m) {
            const uchar v = src[d + off];
            dst[d] = rop == TRop::Copy ? uchar((dst[d] & ~m) | (v & m)) : uchar(dst[d] | (v & m));
        };
        const uchar first = Mask(x & 7, 8), lastMask = Mask(0, ((x + n - 1) & 7) + 1);
        if (d0 == d1)
            return put(d0, uchar(first & lastMask));
        put(d0, first);
        if (d1 > d0 + 1) {
            if (rop == TRop::Copy)
                std::memcpy(dst + d0 + 1, src + d0 + 1 + off, size_t(d1 - d0 - 1));
            else
                for (int d = d0 + 1; d < d1; ++d)
                    dst[d] |= src[d + off];
        }
        return put(d1, lastMask);
    }
    const qsizetype last = (qsizetype(sx) + n - 1) >> 3;
    for (int d = d0; d <= d1; ++d) {
        const int lo = std::max(x - d * 8, 0), hi = std::min(x + n - d * 8, 8);
        const uchar m = Mask(lo, hi);
        const uchar v = Get8(src, qsizetype(sx) + d * 8 - x, last);
        if (rop == TRop::Copy)
            dst[d] = uchar((dst[d] & ~m) | (v & m));
        else
            dst[d] = uchar(dst[d] | (v & m));
    }
}

// Sets pixels x0..x1-1 of a row.
void RowFill(uchar* row, int x0, int x1, bool black)
{
    if (x1 <= x0)
        return;
    const int b0 = x0 >> 3, b1 = (x1 - 1) >> 3;
    if (b0 == b1) {
        const uchar m = Mask(x0 & 7, ((x1 - 1) & 7) + 1);
        row[b0] = black ? uchar(row[b0] | m) : uchar(row[b0] & ~m);
        return;
    }
    const uchar first = Mask(x0 & 7, 8), lastMask = Mask(0, ((x1 - 1) & 7) + 1);
    row[b0] = black ? uchar(row[b0] | first) : uchar(row[b0] & ~first);
    if (b1 > b0 + 1)
        std::memset(row + b0 + 1, black ? 0xFF : 0, size_t(b1 - b0 - 1));
    row[b1] = black ? uchar(row[b1] | lastMask) : uchar(row[b1] & ~lastMask);
}

// Builds row out of dw pixels, pixel i taken from column xs[i] of src (-1: white).
void RowGather(uchar* out, int dw, const uchar* src, const int* xs)
{
    for (int b = 0; b * 8 < dw; ++b) {
        uchar v = 0;
        const int n = std::min(8, dw - b * 8);
        for (int k = 0; k < n; ++k) {
            const int sx = xs[b * 8 + k];
            if (sx >= 0 && ((src[sx >> 3] >> (7 - (sx & 7))) & 1))
                v |= uchar(0x80 >> k);
        }
        out[b] = v;
    }
}

// A byte of eight pixels widened k times (k 1-4): 8k bits, the leftmost in bit 8k - 1.
quint32 Widened(int k, uchar v)
{
    static const auto tables = [] {
        std::array<std::array<quint32, 256>, 5> t{};
        for (int f = 1; f <= 4; ++f)
            for (int b = 0; b < 256; ++b) {
                quint32 w = 0;
                for (int c = 0; c < 8; ++c)
                    if (b & (0x80 >> c))
                        w |= ((1u << f) - 1) << (8 * f - f * (c + 1));
                t[size_t(f)][size_t(b)] = w;
            }
        return t;
    }();
    return tables[size_t(k)][v];
}

// Row out of dw = k * sw pixels, each of the first sw pixels of src k times.
void RowWiden(uchar* out, int dw, const uchar* src, int sw, int k)
{
    const int rowBytes = (dw + 7) / 8;
    for (int b = 0; b * 8 < sw; ++b) {
        const quint32 w = Widened(k, src[b]);
        for (int i = 0; i < k && b * k + i < rowBytes; ++i)
            out[b * k + i] = uchar(w >> (8 * (k - 1 - i)));
    }
    if (dw & 7)  // pixels beyond the width stay white
        out[rowBytes - 1] &= uchar(0xFF << (8 - (dw & 7)));
}

// Column maps reused from call to call.
std::vector<int>& ColumnMap(int n)
{
    thread_local std::vector<int> map;
    map.resize(size_t(n));
    return map;
}
}

QImage TMonoBmp::Make(int w, int h)
{
    if (w <= 0 || h <= 0)
        return {};
    // Rows laid out as Qt lays out its own one-bit pictures, in a buffer that comes white
    // (zeroed) and is freed with the picture: a picture Qt allocates is first given a
    // colour table of its own and then has to be cleared row by row.
    const qsizetype bpl = (qsizetype(w) + 31) / 32 * 4;
    void* bits = std::calloc(size_t(bpl) * size_t(h), 1);
    if (!bits)
        return {};
    QImage img(static_cast<uchar*>(bits), w, h, bpl, QImage::Format_Mono, [](void* p) { std::free(p); }, bits);
    img.setColorTable(MonoColours);
    return img;
}

bool TMonoBmp::IsMono(const QImage& img)
{
    return img.format() == QImage::Format_Mono && img.colorTable() == MonoColours;
}

bool TMonoBmp::Black(const QImage& img, int x, int y)
{
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return false;
    return (img.constScanLine(y)[x >> 3] >> (7 - (x & 7))) & 1;
}

void TMonoBmp::SetPixel(QImage& img, int x, int y, bool black)
{
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return;
    uchar& b = img.scanLine(y)[x >> 3];
    const uchar bit = uchar(0x80 >> (x & 7));
    b = black ? uchar(b | bit) : uchar(b & ~bit);
}

void TMonoBmp::Fill(QImage& img, bool black)
{
    if (!IsEmpty(img))
        img.fill(black ? 1 : 0);
}

void TMonoBmp::FillRect(QImage& img, int x, int y, int w, int h, bool black)
{
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, img.width()), y1 = std::min(y + h, img.height());
    if (x1 <= x0 || y1 <= y0)
        return;
    uchar* bits = img.bits();
    const qsizetype bpl = img.bytesPerLine();
    if (const int b = x0 >> 3; b == (x1 - 1) >> 3) {
        // Within one byte of each row (frame sides, vertical lines): one mask for all rows.
        const uchar m = Mask(x0 & 7, ((x1 - 1) & 7) + 1);
        for (uchar* p = bits + y0 * bpl + b; p < bits + y1 * bpl; p += bpl)
            *p = black ? uchar(*p | m) : uchar(*p & ~m);
        return;
    }
    for (int j = y0; j < y1; ++j)
        RowFill(bits + j * bpl, x0, x1, black);
}

void TMonoBmp::FillRow(uchar* row, int x0, int x1, bool black)
{
    RowFill(row, x0, x1, black);
}

void TMonoBmp::OrBits(QImage& img, int x, int y, quint32 bits, int n)
{
    if (y < 0 || y >= img.height() || n <= 0)
        return;
    OrBits(img.scanLine(y), img.width(), x, bits, n);
}

void TMonoBmp::OrBits(uchar* row, int w, int x, quint32 bits, int n)
{
    if (n <= 0)
        return;
    if (x < 0) {
        if (-x >= n)
            return;
        bits <<= -x;
        n += x;
        x = 0;
    }
    n = std::min(n, w - x);
    if (n <= 0)
        return;
    bits &= ~0u << (32 - n);
    if (!bits)
        return;
    // The n bits placed from bit 63 - (x & 7) on, then or-ed into the bytes they reach.
    const quint64 v = quint64(bits) << (32 - (x & 7));
    uchar* at = row + (x >> 3);
    const int last = ((x & 7) + n - 1) >> 3;
    for (int i = 0; i <= last; ++i)
        at[i] |= uchar(v >> (56 - 8 * i));
}

void TMonoBmp::SetSize(QImage& img, int w, int h)
{
    if (w == img.width() && h == img.height())
        return;
    QImage n = Make(w, h);
    if (!n.isNull() && !img.isNull())
        Draw(n, 0, 0, img);
    img = n;
}

void TMonoBmp::Draw(QImage& dst, int x, int y, const QImage& src)
{
    CopyRect(dst, x, y, src, 0, 0, src.width(), src.height());
}

void TMonoBmp::CopyRect(QImage& dst, int x, int y, const QImage& src, int sx, int sy, int sw, int sh)
{
    const int i0 = std::max({0, -x, -sx}), i1 = std::min({sw, dst.width() - x, src.width() - sx});
    const int j0 = std::max({0, -y, -sy}), j1 = std::min({sh, dst.height() - y, src.height() - sy});
    if (i1 <= i0 || j1 <= j0)
        return;
    uchar* bits = dst.bits();
    const qsizetype bpl = dst.bytesPerLine();
    const int n = i1 - i0;
    if (IsMono(src)) {
        for (int j = j0; j < j1; ++j)
            RowBits(bits + (y + j) * bpl, x + i0, src.constScanLine(sy + j), sx + i0, n, TRop::Copy);
        return;
    }
    // Other pictures pixel by pixel; 32-bit ones straight from their rows.
    const QImage::Format f = src.format();
    const bool raw32 = f == QImage::Format_RGB32 || f == QImage::Format_ARGB32
                       || f == QImage::Format_ARGB32_Premultiplied;
    for (int j = j0; j < j1; ++j) {
        uchar* row = bits + (y + j) * bpl;
        const QRgb* line = raw32 ? reinterpret_cast<const QRgb*>(src.constScanLine(sy + j)) : nullptr;
        for (int i = i0; i < i1; ++i) {
            QRgb c;
            if (!raw32)
                c = src.pixel(sx + i, sy + j);
            else if (f == QImage::Format_RGB32)
                c = 0xFF000000 | line[sx + i];
            else
                c = line[sx + i];
            const int dx = x + i;
            const uchar bit = uchar(0x80 >> (dx & 7));
            row[dx >> 3] = IsBlack(c) ? uchar(row[dx >> 3] | bit) : uchar(row[dx >> 3] & ~bit);
        }
    }
}

void TMonoBmp::DrawAnd(QImage& dst, int x, int y, const QImage& src, int sw, int sh)
{
    const int i0 = std::max(0, -x), i1 = std::min({sw, src.width(), dst.width() - x});
    const int j0 = std::max(0, -y), j1 = std::min({sh, src.height(), dst.height() - y});
    if (i1 <= i0 || j1 <= j0)
        return;
    uchar* bits = dst.bits();
    const qsizetype bpl = dst.bytesPerLine();
    for (int j = j0; j < j1; ++j)
        RowBits(bits + (y + j) * bpl, x + i0, src.constScanLine(j), i0, i1 - i0, TRop::Or);
}

QImage TMonoBmp::Stretch(const QImage& src, int sw, int sh, int dw, int dh)
{
    QImage out = Make(dw, dh);
    if (out.isNull() || sw <= 0 || sh <= 0 || src.isNull())
        return out;
    // Whole factors up to 4 (dot sizes and zooms) widen bytes by table.
    const bool widen = dw % sw == 0 && dw / sw <= 4 && sw <= src.width() && IsMono(src);
    std::vector<int>& xs = ColumnMap(widen ? 0 : dw);
    if (!widen)
        for (int i = 0; i < dw; ++i) {
            const int sx = int(qint64(i) * sw / dw);
            xs[size_t(i)] = sx < src.width() ? sx : -1;
        }
    uchar* bits = out.bits();
    const qsizetype bpl = out.bytesPerLine();
    const qsizetype rowBytes = (dw + 7) / 8;
    int prev = -1;
    for (int j = 0; j < dh; ++j) {
        const int syy = int(qint64(j) * sh / dh);
        if (syy >= src.height())
            break;  // below the source: white, and so is every later row
        uchar* row = bits + j * bpl;
        if (syy == prev)
            std::memcpy(row, row - bpl, size_t(rowBytes));
        else if (widen)
            RowWiden(row, dw, src.constScanLine(syy), sw, dw / sw);
        else
            RowGather(row, dw, src.constScanLine(syy), xs.data());
        prev = syy;
    }
    return out;
}

void TMonoBmp::ToDots(QImage& img, int w, int h, int dotW, int dotH)
{
    img = Stretch(img, w, h, w * dotW, h * dotH);
}

void TMonoBmp::ToPanel(QImage& img, int dotW, int dotH)
{
    SetSize(img, img.width() / std::max(dotW, 1), img.height() / std::max(dotH, 1));
}

QImage TMonoBmp::SampleCells(const QImage& img, int dotW, int dotH)
{
    dotW = std::max(dotW, 1);
    dotH = std::max(dotH, 1);
    QImage out = Make(img.width() / dotW, img.height() / dotH);
    if (out.isNull())
        return out;
    const int w = out.width();
    uchar* bits = out.bits();
    const qsizetype bpl = out.bytesPerLine();
    if (dotW == 1) {
        for (int j = 0; j < out.height(); ++j)
            RowBits(bits + j * bpl, 0, img.constScanLine(j * dotH), 0, w, TRop::Copy);
        return out;
    }
    std::vector<int>& xs = ColumnMap(w);
    for (int i = 0; i < w; ++i)
        xs[size_t(i)] = i * dotW;
    for (int j = 0; j < out.height(); ++j)
        RowGather(bits + j * bpl, w, img.constScanLine(j * dotH), xs.data());
    return out;
}

QImage TMonoBmp::FromImage(const QImage& img)
{
    if (IsMono(img))
        return img;
    QImage out = Make(img.width(), img.height());
    CopyRect(out, 0, 0, img, 0, 0, img.width(), img.height());
    return out;
}

namespace {
constexpr QRgb ShownWhite = 0xFFFFFFFFu, ShownBlack = 0xFF000000u;

// For each byte value, its eight pixels K times over, made on first use.
template <int K>
const QRgb* WideBytes()
{
    static const auto table = [] {
        std::vector<QRgb> t(size_t(256 * 8 * K));
        for (int b = 0; b < 256; ++b)
            for (int bit = 0; bit < 8; ++bit)
                std::fill_n(t.begin() + (b * 8 + bit) * K, K, (b & (0x80 >> bit)) ? ShownBlack : ShownWhite);
        return t;
    }();
    return table.data();
}

// n whole bytes of a row, each 8 * K pixels: a copy of a fixed size the compiler inlines.
template <int K>
QRgb* WidenBytes(QRgb* out, const uchar* row, int n)
{
    constexpr size_t Run = 8 * K;
    const QRgb* table = WideBytes<K>();
    for (int b = 0; b < n; ++b, out += Run)
        std::memcpy(out, table + row[b] * Run, Run * sizeof(QRgb));
    return out;
}

// The same under AND: each pixel of the widened byte and-ed into an opaque one (black
// makes black, white leaves it); a white byte is passed over.
template <int K>
QRgb* AndBytes(QRgb* out, const uchar* row, int n)
{
    constexpr size_t Run = 8 * K;
    const QRgb* table = WideBytes<K>();
    for (int b = 0; b < n; ++b, out += Run)
        if (const uchar v = row[b]) {
            const QRgb* m = table + v * Run;
            for (size_t i = 0; i < Run; ++i)
                out[i] &= m[i];
        }
    return out;
}

bool BitSet(const uchar* row, int x)
{
    return row[x >> 3] & (0x80 >> (x & 7));
}
}

void TMonoBmp::RowToRgb(QRgb* out, const uchar* row, int w, int k)
{
    RowToRgb(out, row, 0, w * k, k);
}

namespace {
// Calls f with k (1-4) as a constant.
template <class F>
QRgb* WithK(int k, F f)
{
    switch (k) {
    case 1: return f(std::integral_constant<int, 1>());
    case 2: return f(std::integral_constant<int, 2>());
    case 3: return f(std::integral_constant<int, 3>());
    default: return f(std::integral_constant<int, 4>());
    }
}

// Columns from .. from + count - 1 of a row widened k times: up to a whole byte of the row,
// then whole bytes, then the rest; the parts of a byte as part(out, byte, first, n) puts
// them (k 1-4), else pixel by pixel.
template <class TPixels, class TBytes, class TPart>
void WidenRun(QRgb* out, const uchar* row, int from, int count, int k, TPixels pixels, TBytes bytes, TPart part)
{
    int c = from;
    const int end = from + count;
    auto single = [&](int stop) {
        while (c < stop) {
            const int x = c / k, next = std::min(stop, (x + 1) * k);
            out = pixels(out, next - c, BitSet(row, x));
            c = next;
        }
    };
    if (k < 1 || k > 4)
        return single(end);
    const int run = 8 * k;
    auto piece = [&](int stop) {
        if (c < stop) {
            out = part(out, row[c / run], c % run, stop - c);
            c = stop;
        }
    };
    piece(std::min(end, (c + run - 1) / run * run));
    if (const int n = (end - c) / run; n > 0) {
        out = bytes(out, row + c / run, n);
        c += n * run;
    }
    piece(end);
}
}

void TMonoBmp::RowToRgb(QRgb* out, const uchar* row, int from, int count, int k)
{
    WidenRun(
        out, row, from, count, k,
        [](QRgb* o, int n, bool black) { return std::fill_n(o, n, black ? ShownBlack : ShownWhite); },
        [k](QRgb* o, const uchar* bytes, int n) { return WithK(k, [&](auto K) { return WidenBytes<K>(o, bytes, n); }); },
        [k](QRgb* o, uchar v, int first, int n) {
            return WithK(k, [&](auto K) { return std::copy_n(WideBytes<K>() + v * 8 * K + first, n, o); });
        });
}

void TMonoBmp::RowAndRgb(QRgb* out, const uchar* row, int from, int count, int k)
{
    // As the painter's AND raster operation on opaque pixels: black ones make black, white
    // ones leave the pixel.
    WidenRun(
        out, row, from, count, k,
        [](QRgb* o, int n, bool black) { return black ? std::fill_n(o, n, ShownBlack) : o + n; },
        [k](QRgb* o, const uchar* bytes, int n) { return WithK(k, [&](auto K) { return AndBytes<K>(o, bytes, n); }); },
        [k](QRgb* o, uchar v, int first, int n) {
            return WithK(k, [&](auto K) {
                const QRgb* m = WideBytes<K>() + v * 8 * K + first;
                for (int i = 0; i < n; ++i)
                    o[i] &= m[i];
                return o + n;
            });
        });
}

void TMonoBmp::ClearPastRows(QImage& img)
{
    const int w = img.width(), h = img.height(), used = (w + 7) / 8;
    if (w <= 0 || h <= 0)
        return;
    const qsizetype bpl = img.bytesPerLine();
    const uchar keep = w % 8 ? uchar(0xFF << (8 - w % 8)) : uchar(0xFF);
    const uchar* bits = img.constBits();  // read without detaching; the first dirty row detaches
    uchar* out = nullptr;
    for (int y = 0; y < h; ++y) {
        const uchar* row = bits + y * bpl;
        bool dirty = (row[used - 1] & ~keep) != 0;
        for (qsizetype i = used; i < bpl && !dirty; ++i)
            dirty = row[i] != 0;
        if (!dirty)
            continue;
        if (!out) {
            out = img.bits();
            bits = out;
        }
        uchar* r = out + y * bpl;
        r[used - 1] &= keep;
        std::fill(r + used, r + bpl, uchar(0));
    }
}

void TMonoBmp::Scratch(QImage& img, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    if (img.width() < w || img.height() < h || !IsMono(img)) {
        // Grown in steps, so that a run of slightly larger pictures does not make it anew
        // each time.
        img = Make(std::max({w, img.width(), 64}), std::max({h, img.height(), 16}));
        return;
    }
    uchar* bits = img.bits();
    const qsizetype bpl = img.bytesPerLine();
    const size_t rowBytes = size_t((w + 7) / 8);
    for (int j = 0; j < h; ++j)
        std::memset(bits + j * bpl, 0, rowBytes);
}

namespace {
// n rows of 32-bit pixels from first, each the one-bit row line of w pixels widened K times:
// each byte's widened pixels go into every row at once.
template <int K>
void WidenWhole(uchar* first, qsizetype bpl, int n, const uchar* line, int w)
{
    constexpr int Run = 8 * K;
    const QRgb* table = WideBytes<K>();
    const int bytes = w >> 3, rest = (w & 7) * K;
    auto* out = reinterpret_cast<QRgb*>(first);
    const qsizetype step = bpl / qsizetype(sizeof(QRgb));
    if (n == 2) {
        // Two rows a source row, as at zoom 2: both written in one pass.
        QRgb* __restrict top = out;
        QRgb* __restrict below = out + step;
        for (int b = 0; b < bytes; ++b, top += Run, below += Run) {
            const QRgb* __restrict t = table + line[b] * Run;
            std::memcpy(top, t, Run * sizeof(QRgb));
            std::memcpy(below, t, Run * sizeof(QRgb));
        }
        out = top;
    } else {
        for (int b = 0; b < bytes; ++b, out += Run) {
            const QRgb* t = table + line[b] * Run;
            for (int i = 0; i < n; ++i)
                std::memcpy(out + i * step, t, Run * sizeof(QRgb));
        }
    }
    if (rest > 0) {
        const QRgb* t = table + line[bytes] * Run;
        for (int i = 0; i < n; ++i)
            std::copy(t, t + rest, out + i * step);
    }
}
}

void TMonoBmp::DrawWidened(QImage& dst, int x, int y, const QImage& src, int kx, int ky, bool andMode,
                           const QRect& clip)
{
    const QRect at(x, y, src.width() * kx, src.height() * ky);
    const QRect part = clip & at & dst.rect();
    if (part.isEmpty() || kx < 1 || ky < 1)
        return;
    uchar* bits = const_cast<uchar*>(dst.constBits());
    const qsizetype bpl = dst.bytesPerLine();
    const uchar* rows = src.constBits();
    const qsizetype srcBpl = src.bytesPerLine();
    const int from = part.left() - at.left(), count = part.width();
    const size_t rowBytes = size_t(count) * sizeof(QRgb);
    uchar* first = bits + part.top() * bpl + part.left() * qsizetype(sizeof(QRgb));
    // Each row of src once, put into the n rows of dst that show it.
    auto each = [&](auto put) {
        for (int j = part.top(); j <= part.bottom();) {
            const int sy = (j - at.top()) / ky;
            const int n = std::min(part.bottom() + 1, at.top() + (sy + 1) * ky) - j;
            put(first, rows + sy * srcBpl, n);
            first += n * bpl;
            j += n;
        }
    };
    if (andMode) {
        each([&](uchar* out, const uchar* line, int n) {
            for (int i = 0; i < n; ++i)
                RowAndRgb(reinterpret_cast<QRgb*>(out + i * bpl), line, from, count, kx);
        });
    } else if (from == 0 && count == at.width() && kx <= 4) {
        // Whole rows, as most objects show: no run of a part of a byte to find.
        WithK(kx, [&](auto K) {
            each([&](uchar* out, const uchar* line, int n) { WidenWhole<K>(out, bpl, n, line, src.width()); });
            return static_cast<QRgb*>(nullptr);
        });
    } else {
        each([&](uchar* out, const uchar* line, int n) {
            RowToRgb(reinterpret_cast<QRgb*>(out), line, from, count, kx);
            for (int i = 1; i < n; ++i)
                std::memcpy(out + i * bpl, out, rowBytes);
        });
    }
}

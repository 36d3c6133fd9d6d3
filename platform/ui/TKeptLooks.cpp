#include "platform/ui/TKeptLooks.h"

#include "platform/ui/RectClips.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// All the pictures kept together stay under this; past it they are made anew as asked.
constexpr qsizetype MaxBytes = 8 << 20;
// Drawings farther into their device than this, or partly before it, are not kept.
constexpr int MaxPlace = 8192;
// Looks seen once that are remembered, and the bytes of what they gave.
constexpr qsizetype MaxSeen = 4096;
constexpr qsizetype MaxSeenBytes = 1 << 20;
// A picture in more pieces than this is copied whole.
constexpr size_t MaxPieces = 48;

using TSpans = std::vector<std::pair<int, int>>;

// Whether the sixteen pixels from p are all clear.
bool Clear16(const QRgb* p)
{
#if defined(__SSE2__)
    const auto* v = reinterpret_cast<const __m128i*>(p);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
                                     _mm_or_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3)));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xffff;
#else
    QRgb any = 0;
    for (int i = 0; i < 16; ++i)
        any |= p[i];
    return !any;
#endif
}

// Whether none of the sixteen pixels from p is clear.
bool Drawn16(const QRgb* p)
{
#if defined(__SSE2__)
    const auto* v = reinterpret_cast<const __m128i*>(p);
    const __m128i zero = _mm_setzero_si128();
    const __m128i clear = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi32(_mm_loadu_si128(v), zero), _mm_cmpeq_epi32(_mm_loadu_si128(v + 1), zero)),
        _mm_or_si128(_mm_cmpeq_epi32(_mm_loadu_si128(v + 2), zero), _mm_cmpeq_epi32(_mm_loadu_si128(v + 3), zero)));
    return _mm_movemask_epi8(clear) == 0;
#else
    for (int i = 0; i < 16; ++i)
        if (!p[i])
            return false;
    return true;
#endif
}

// The runs of pixels of row y between left and right that are not clear, into spans.
void Spans(const QImage& image, int y, int left, int right, TSpans& spans)
{
    spans.clear();
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = left; x < right;) {
        // Clear pixels sixteen at a time: a frame's inside is long runs of them.
        while (x + 16 <= right && Clear16(line + x))
            x += 16;
        while (x < right && !line[x])
            ++x;
        if (x == right)
            break;
        const int from = x;
        while (x + 16 <= right && Drawn16(line + x))
            x += 16;
        while (x < right && line[x])
            ++x;
        spans.emplace_back(from, x);
    }
}

// Whether every pixel of image (premultiplied) is opaque.
bool AllOpaque(const QImage& image)
{
    const int width = image.width(), height = image.height();
    QRgb all = 0xff000000u;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
#if defined(__SSE2__)
        // Sixteen pixels at a time: every piece of a look is tested as it is kept.
        if (width >= 16) {
            __m128i lanes = _mm_set1_epi32(-1);
            for (; x + 16 <= width; x += 16) {
                const auto* v = reinterpret_cast<const __m128i*>(line + x);
                const __m128i front = _mm_and_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1));
                const __m128i back = _mm_and_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3));
                lanes = _mm_and_si128(lanes, _mm_and_si128(front, back));
            }
            lanes = _mm_and_si128(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(1, 0, 3, 2)));
            lanes = _mm_and_si128(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(2, 3, 0, 1)));
            all &= QRgb(_mm_cvtsi128_si32(lanes));
        }
#endif
        for (; x < width; ++x)
            all &= line[x];
    }
    return qAlpha(all) == 255;
}

// An inside of one colour at least this large is kept apart: a smaller one saves less
// blending than drawing its piece's sides as three more pictures costs.
constexpr int MinEven = 64 * 64;

// The largest rectangle of r about its middle where every pixel of image is the middle's
// translucent one (a frame's inside); empty where it is small.
QRect Even(const QImage& image, const QRect& r)
{
    if (r.width() * r.height() < MinEven)
        return {};
    const QPoint mid = r.center();
    const auto at = [&image](int x, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; };
    const QRgb colour = at(mid.x(), mid.y());
    // An opaque piece is copied row by row as it stands.
    if (qAlpha(colour) == 255)
        return {};
    int left = mid.x(), right = mid.x(), top = mid.y(), bottom = mid.y();
    while (left > r.left() && at(left - 1, mid.y()) == colour)
        --left;
    while (right < r.right() && at(right + 1, mid.y()) == colour)
        ++right;
    const auto even = [&](int y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        return std::all_of(line + left, line + right + 1, [colour](QRgb c) { return c == colour; });
    };
    while (top > r.top() && even(top - 1))
        --top;
    while (bottom < r.bottom() && even(bottom + 1))
        ++bottom;
    const QRect inside(QPoint(left, top), QPoint(right, bottom));
    return inside.width() * inside.height() >= MinEven ? inside : QRect();
}

// An opaque premultiplied picture as the same bytes without alpha: drawn over anything it
// gives the same pixels, copied row by row instead of blended pixel by pixel.
QImage Opaque(QImage image)
{
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

}

TKeptLooks::TKey& TKeptLooks::TKey::operator<<(const QString& s)
{
    *this << s.size();
    Add(reinterpret_cast<const char*>(s.constData()), s.size() * qsizetype(sizeof(QChar)));
    return *this;
}

void TKeptLooks::TKey::AddPast(const char* data, qsizetype n)
{
    if (FSize <= Room)
        FMore = QByteArray(FRoom.data(), FSize);
    FMore.append(data, n);
    FSize += n;
}

TKeptLooks::TKey& TKeptLooks::TKey::operator<<(const QFont& font)
{
    // A font's key is written out anew at each asking, and looks are drawn with a few fonts
    // (the painter's and the widget's at each drawing): theirs are kept. Painting is done on
    // one thread.
    static std::vector<std::pair<QFont, QString>> known;
    for (const auto& [f, key] : known)
        if (f == font)
            return *this << key;
    if (known.size() >= 8)
        known.erase(known.begin());
    known.emplace_back(font, font.key());
    return *this << known.back().second;
}

TKeptLooks::TKey& TKeptLooks::TKey::operator<<(const QRect& r)
{
    return *this << r.x() << r.y() << r.width() << r.height();
}

bool TKeptLooks::Keepable(const QPainter& painter, bool opaqueToo)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return false;
    const auto* target = static_cast<const QImage*>(engine->paintDevice());
    const QTransform t = painter.deviceTransform();
    const bool format = target->format() == QImage::Format_ARGB32_Premultiplied
                        || (opaqueToo && target->format() == QImage::Format_RGB32);
    return format && target->devicePixelRatio() == 1.0
           && t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy())
           && painter.opacity() == 1.0 && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

void TKeptLooks::AddPainter(TKey& key, const QPainter& painter)
{
    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    key << painter.font() << qint64(pen.color().rgba64()) << qint64(pen.widthF() * 64) << pen.style()
        << pen.isCosmetic() << qint64(brush.color().rgba64()) << brush.style() << qint64(painter.renderHints().toInt())
        << painter.layoutDirection();
}

void TKeptLooks::Scratch(QSize spans, QSize device)
{
    if (FScratch.width() >= spans.width() && FScratch.height() >= spans.height())
        return;
    const QSize size = spans.expandedTo(FScratch.size()).expandedTo(device).boundedTo(QSize(MaxPlace, MaxPlace));
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(size.height());
    // Clear memory, its pages mapped at once: drawings land all over it, and a page touched
    // first by a drawing costs a fault of its own.
    void* data = std::calloc(bytes, 1);
    if (!data)
        throw std::bad_alloc();
#if defined(Q_OS_LINUX)
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
#if defined(MADV_POPULATE_WRITE)
    const quintptr from = (quintptr(data) + page - 1) & ~(page - 1), to = (quintptr(data) + bytes) & ~(page - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#endif
#else
    const quintptr page = 4096;
#endif
    // And each page written once from here: under a hypervisor that keeps its own copy of the
    // page tables, the first touch of a mapped page still costs an exit, and a window frame's
    // edge drawn on a fresh picture touches a page a row (1-3 ms for one page window).
    for (quintptr at = quintptr(data); at < quintptr(data) + bytes; at += page)
        *reinterpret_cast<volatile char*>(at) = 0;
    FScratch = QImage(static_cast<uchar*>(data), size.width(), size.height(), bytesPerLine,
                      QImage::Format_ARGB32_Premultiplied, [](void* info) { std::free(info); }, data);
}

QImage TKeptLooks::Given(const QPainter& painter, const QRect& rect, const QRect& place)
{
    const QPaintEngine* engine = painter.paintEngine();
    const auto* target = static_cast<const QImage*>(engine->paintDevice());
    if (!target->rect().contains(place))
        return {};
    // All of it drawn: neither the paint's region nor the painter's clip left a part out.
    const QRegion reach = engine->systemClip();
    if (!reach.isEmpty() && !(QRegion(place) - reach).isEmpty())
        return {};
    if (painter.hasClipping() && !(QRegion(rect) - painter.clipRegion()).isEmpty())
        return {};
    QImage given = target->copy(place);
    return AllOpaque(given) ? given : QImage();
}

TKeptLooks::TKept TKeptLooks::Make(const QPainter& painter, const QRect& rect, bool whole,
                                   const std::function<void(QPainter&)>& draw, const QImage& seen)
{
    const QTransform moved = painter.deviceTransform();
    const QRect place = moved.mapRect(rect);
    // Drawn at the very place of the device it is drawn at otherwise: a gradient's colours
    // and a glyph's edges are worked out from device places, and come out a shade apart
    // elsewhere. The picture spans the device from its corner to the drawing; one is kept
    // for all drawings, clear but where a drawing is being kept. The device is the image
    // painted into (a widget's painter gives the widget as its device).
    const auto* target = static_cast<const QImage*>(painter.paintEngine()->paintDevice());
    Scratch(QSize(place.right() + 1, place.bottom() + 1), target->size());
    const auto drawOn = [&] {
        QPainter p(&FScratch);
        p.setRenderHints(QPainter::RenderHints::fromInt(~0), false);
        p.setRenderHints(painter.renderHints(), true);
        p.setTransform(moved);
        p.setClipRect(rect);
        p.setFont(painter.font());
        p.setPen(painter.pen());
        p.setBrush(painter.brush());
        p.setLayoutDirection(painter.layoutDirection());
        p.setBrushOrigin(painter.brushOrigin());
        draw(p);
    };
    const auto fill = [&](const QRect& r, QRgb ground) {
        // Clear or opaque white: one byte over and over, which memset writes many pixels at
        // a time.
        const bool oneByte = ground == 0 || ground == 0xffffffffu;
        if (r.width() <= 0)
            return;
        // The rows through one pointer: asking the picture for each row checks at each
        // whether it is shared, and a frame's side is a piece hundreds of rows high.
        uchar* const bits = FScratch.bits();
        const qsizetype line = FScratch.bytesPerLine();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QRgb* const row = reinterpret_cast<QRgb*>(bits + y * line) + r.left();
            if (oneByte)
                std::memset(row, int(ground & 0xff), size_t(r.width()) * sizeof(QRgb));
            else
                std::fill_n(row, r.width(), ground);
        }
    };
    drawOn();
    TKept kept;
    if (whole) {
        // Kept only if it covers its place alike on clear and on an opaque ground (what it
        // gave where it lay the first time, else white): then on anything.
        const QImage first = FScratch.copy(place);
        const auto differs = [&first](const QImage& other, QPoint at) {
            for (int y = 0; y < first.height(); ++y) {
                const auto* a = reinterpret_cast<const QRgb*>(first.constScanLine(y));
                const auto* b = reinterpret_cast<const QRgb*>(other.constScanLine(at.y() + y)) + at.x();
                for (int x = 0; x < first.width(); ++x)
                    if (a[x] != b[x] || qAlpha(a[x]) != 255)
                        return true;
            }
            return false;
        };
        if (seen.size() != place.size() || seen.format() != first.format() || differs(seen, QPoint())) {
            fill(place, 0xffffffff);
            drawOn();
            kept.Direct = differs(FScratch, place.topLeft());
        }
        fill(place, 0);
        if (kept.Direct)
            return kept;
        // Covered whole, and so opaque: one piece, copied as it stands.
        kept.Pieces.push_back({QPoint(), Opaque(first), first.size()});
        kept.Bytes = first.sizeInBytes();
        return kept;
    }
    // In pieces of what is not clear: bands of rows alike, a piece for each run of a band.
    std::vector<QRect> pieces;
    TSpans band, row;
    int bandTop = place.top();
    const auto close = [&](int bottom) {
        for (const auto& [from, to] : band)
            pieces.emplace_back(from, bandTop, to - from, bottom - bandTop);
    };
    // A row the same as the one above has its runs, already in band: a window frame's sides
    // are hundreds of rows alike, each clear but at its edges.
    const size_t rowBytes = size_t(place.width()) * sizeof(QRgb);
    const uchar* above = nullptr;
    for (int y = place.top(); y <= place.bottom(); ++y) {
        const uchar* const line = FScratch.constScanLine(y) + qsizetype(place.left()) * qsizetype(sizeof(QRgb));
        if (above && std::memcmp(line, above, rowBytes) == 0) {
            above = line;
            continue;
        }
        above = line;
        Spans(FScratch, y, place.left(), place.right() + 1, row);
        if (row != band) {
            close(y);
            std::swap(band, row);
            bandTop = y;
        }
    }
    close(place.bottom() + 1);
    if (pieces.size() > MaxPieces)
        pieces.assign(1, place);
    // A piece's inside of one colour (a frame's translucent inside) is kept as that colour,
    // its sides around it as pictures: laid over a ground that repeats, it is worked out
    // once for each run of the ground, not blended pixel by pixel, and takes no memory.
    for (size_t i = 0, n = pieces.size(); i < n; ++i) {
        const QRect r = pieces[i];
        const QRect inside = Even(FScratch, r);
        if (inside.isEmpty())
            continue;
        kept.Pieces.push_back({inside.topLeft() - place.topLeft(), QImage(), inside.size(),
                               reinterpret_cast<const QRgb*>(FScratch.constScanLine(inside.top()))[inside.left()]});
        fill(inside, 0);
        pieces[i] = QRect(r.left(), r.top(), r.width(), inside.top() - r.top());
        pieces.emplace_back(r.left(), inside.bottom() + 1, r.width(), r.bottom() - inside.bottom());
        pieces.emplace_back(r.left(), inside.top(), inside.left() - r.left(), inside.height());
        pieces.emplace_back(inside.right() + 1, inside.top(), r.right() - inside.right(), inside.height());
    }
    for (const QRect& r : pieces) {
        if (r.isEmpty())
            continue;
        QImage piece = FScratch.copy(r);
        if (AllOpaque(piece))
            piece = Opaque(std::move(piece));
        kept.Pieces.push_back({r.topLeft() - place.topLeft(), std::move(piece), r.size()});
        kept.Bytes += kept.Pieces.back().Image.sizeInBytes();
        fill(r, 0);
    }
    return kept;
}

QRect TKeptLooks::Drawn(const TKept& kept)
{
    QRect drawn;
    for (const TPiece& piece : kept.Pieces)
        drawn |= QRect(piece.At, piece.Size);
    return drawn;
}

const TKeptLooks::TOnPlain* TKeptLooks::FoundOnPlain(const TKept& kept, QRgb ground, QImage::Format format)
{
    for (const TOnPlain& on : kept.OnPlain)
        if (on.Ground == ground && on.Format == format)
            return &on;
    return nullptr;
}

const TKeptLooks::TOnPlain& TKeptLooks::OnPlain(TKept& kept, QRgb ground, QImage::Format format, const QRect& part)
{
    // Laid by the very routines that lay them on the device: blending is pixel by pixel.
    QImage laid(part.size(), format);
    laid.fill(ground);
    {
        QPainter p(&laid);
        TRectClips clips(p);
        for (const TPiece& piece : kept.Pieces)
            if (piece.Image.isNull())
                clips.Fill(piece.At - part.topLeft(), piece.Size, piece.Colour);
            else
                clips.Draw(piece.At - part.topLeft(), piece.Image);
    }
    return KeepOnPlain(kept, ground, laid, laid.rect());
}

const TKeptLooks::TOnPlain& TKeptLooks::KeepOnPlain(TKept& kept, QRgb ground, const QImage& laid, const QRect& at)
{
    const QSize size = at.size();
    TOnPlain on{ground, laid.format(), QImage(), std::vector<int>(size_t(size.height()))};
    const size_t bytes = size_t(size.width()) * 4;
    const qsizetype line = laid.bytesPerLine();
    const uchar* const first = laid.constBits() + at.top() * line + qsizetype(at.left()) * 4;
    std::vector<int> differ;
    for (int y = 0; y < size.height(); ++y) {
        if (y == 0 || std::memcmp(first + y * line, first + (y - 1) * line, bytes) != 0)
            differ.push_back(y);
        on.RowOf[size_t(y)] = int(differ.size()) - 1;
    }
    on.Rows = QImage(size.width(), int(differ.size()), laid.format());
    for (size_t i = 0; i < differ.size(); ++i)
        std::memcpy(on.Rows.scanLine(int(i)), first + differ[i] * line, bytes);
    // A look lies on a few grounds: a dialog's, a box's inside within another box.
    constexpr size_t MostGrounds = 4;
    if (kept.OnPlain.size() >= MostGrounds) {
        kept.Bytes -= kept.OnPlain.front().Rows.sizeInBytes();
        FBytes -= kept.OnPlain.front().Rows.sizeInBytes();
        kept.OnPlain.erase(kept.OnPlain.begin());
    }
    kept.Bytes += on.Rows.sizeInBytes();
    FBytes += on.Rows.sizeInBytes();
    kept.OnPlain.push_back(std::move(on));
    return kept.OnPlain.back();
}

void TKeptLooks::Draw(QPainter& painter, const QRect& rect, const TKey& key, const std::function<void(QPainter&)>& draw,
                      bool whole, bool anyColumn, bool plain)
{
    const QTransform moved = painter.deviceTransform();
    // The picture spans the device from its corner to the drawing.
    const QRect place = moved.mapRect(rect);
    if (place.isEmpty() || place.left() < 0 || place.top() < 0 || place.right() >= MaxPlace
        || place.bottom() >= MaxPlace) {
        draw(painter);
        return;
    }
    TKey look = key;
    AddPainter(look, painter);
    const QPoint origin = painter.brushOrigin();
    look << rect << anyColumn << (anyColumn ? qint64(0) : qint64(moved.dx())) << qint64(moved.dy()) << origin.x()
         << origin.y();
    auto it = FKept.find(look.View());
    if (it == FKept.end()) {
        // A look to be kept whole is drawn once more to find out whether it can be: it is
        // kept when it comes a second time (the node of a page chosen for the first time
        // often comes once), found out from what it gave where it lay the first time. Another
        // costs about its drawing to keep, and is kept at once.
        const auto seen = whole ? FSeen.constFind(look.View()) : FSeen.cend();
        if (whole && seen == FSeen.cend()) {
            if (FSeen.size() >= MaxSeen || FSeenBytes >= MaxSeenBytes) {
                FSeen.clear();
                FSeenBytes = 0;
            }
            draw(painter);
            const QImage given = Given(painter, rect, place);
            FSeenBytes += given.sizeInBytes();
            FSeen.insert(look.Bytes(), given);
            return;
        }
        QImage given;
        if (seen != FSeen.cend()) {
            given = *seen;
            FSeenBytes -= given.sizeInBytes();
            FSeen.erase(seen);
        }
        TKept kept = Make(painter, rect, whole, draw, given);
        if (FBytes + kept.Bytes > MaxBytes) {
            FKept.clear();
            FBytes = 0;
        }
        FBytes += kept.Bytes;
        it = FKept.insert(look.Bytes(), std::move(kept));
    }
    if (it->Direct) {
        draw(painter);
    } else if (plain) {
        // Only where its pieces lie: the drawing leaves the rest of its place as it was (a
        // group box's title's band above its frame).
        const QRect part = Drawn(*it);
        if (part.isEmpty())
            return;
        TRectClips clips(painter);
        const QPoint at = rect.topLeft() + part.topLeft();
        if (const std::optional<QRgb> ground = clips.Plain(at, part.size())) {
            const QImage& device = *clips.Device();
            if (const TOnPlain* on = FoundOnPlain(*it, *ground, device.format())) {
                clips.CopyRows(at, on->Rows, on->RowOf);
                return;
            }
            // The first time on the ground, drawn as before: where the paint reaches all of
            // it, the device then holds the look as it lies on the ground.
            if (clips.Reaches(at, part.size())) {
                for (const TPiece& piece : it->Pieces)
                    if (piece.Image.isNull())
                        clips.Fill(rect.topLeft() + piece.At, piece.Size, piece.Colour);
                    else
                        clips.Draw(rect.topLeft() + piece.At, piece.Image);
                KeepOnPlain(*it, *ground, device, QRect(place.topLeft() + part.topLeft(), part.size()));
                return;
            }
            const TOnPlain& on = OnPlain(*it, *ground, device.format(), part);
            clips.CopyRows(at, on.Rows, on.RowOf);
            return;
        }
    }
    TRectClips clips(painter);
    for (const TPiece& piece : it->Pieces)
        if (piece.Image.isNull())
            clips.Fill(rect.topLeft() + piece.At, piece.Size, piece.Colour);
        else
            clips.Draw(rect.topLeft() + piece.At, piece.Image);
}

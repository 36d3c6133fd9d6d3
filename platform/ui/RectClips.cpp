#include "platform/ui/RectClips.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool EveryPixelOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0xff)
                return false;
    }
    return true;
}

namespace {
// colour laid over ground, both premultiplied, as the raster engine blends a picture: each
// channel of the ground scaled by what the colour lets through, rounded as it rounds.
QRgb Over(QRgb colour, QRgb ground)
{
    const uint through = 255 - qAlpha(colour);
    QRgb shown = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint t = ((ground >> shift) & 0xff) * through;
        shown |= (((t + (t >> 8) + 0x80) >> 8) & 0xff) << shift;
    }
    return colour + shown;
}

// Calls f for each rectangle of reach within onDevice; a reach of one rectangle makes no region.
template <typename F>
void EachReached(const QRegion& reach, const QRect& onDevice, F&& f)
{
    if (reach.rectCount() == 1) {
        if (const QRect r = reach.boundingRect() & onDevice; !r.isEmpty())
            f(r);
    } else {
        for (const QRect& r : reach & onDevice)
            f(r);
    }
}

// shown laid over the pixels from line on that are ground, up to end or the first that is
// not: where that one lies.
QRgb* Cover(QRgb* line, QRgb* const end, QRgb ground, QRgb shown)
{
#if defined(__SSE2__)
    const __m128i under = _mm_set1_epi32(int(ground)), over = _mm_set1_epi32(int(shown));
    while (end - line >= 8) {
        auto* v = reinterpret_cast<__m128i*>(line);
        const __m128i same =
            _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(v), under), _mm_cmpeq_epi32(_mm_loadu_si128(v + 1), under));
        if (_mm_movemask_epi8(same) != 0xffff)
            break;
        _mm_storeu_si128(v, over);
        _mm_storeu_si128(v + 1, over);
        line += 8;
    }
#endif
    while (line < end && *line == ground)
        *line++ = shown;
    return line;
}
}

TRectClips::TRectClips(QPainter& painter) : FPainter(painter)
{
    const QTransform t = painter.deviceTransform();
    // Turned or scaled, rectangles of the device are no rectangles of the painter.
    if (t.type() > QTransform::TxTranslate || t.dx() != int(t.dx()) || t.dy() != int(t.dy()))
        return;
    FShift = QPoint(int(t.dx()), int(t.dy()));
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return;
    FWholePixels = true;
    FRegion = engine->systemClip();
    const bool system = !FRegion.isEmpty();
    if (painter.hasClipping()) {
        // A clip of the painter's own that is no rectangle may be a path: left to the engine.
        const QRegion own = painter.clipRegion().translated(FShift);
        if (own.rectCount() != 1)
            return;
        FRegion = FRegion.isEmpty() ? own : FRegion & own;
    }
    // Blended at a partial opacity, a picture drawn in parts comes out a shade apart.
    FSplit = FRegion.rectCount() > 1 && painter.opacity() == 1.0;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image || painter.opacity() != 1.0
        || (painter.compositionMode() != QPainter::CompositionMode_SourceOver
            && painter.compositionMode() != QPainter::CompositionMode_Source))
        return;
    auto* image = static_cast<QImage*>(device);
    if ((image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        || image->devicePixelRatio() != 1.0)
        return;
    FDevice = image;
    FReach = system || painter.hasClipping() ? FRegion & image->rect() : QRegion(image->rect());
}

TRectClips::~TRectClips()
{
    if (FSaved)
        FPainter.restore();
}

bool TRectClips::Draw(const QPoint& at, const QImage& image, const QRect& source)
{
    const QRect from = source.isNull() ? image.rect() : source & image.rect();
    if (FDevice && image.format() == QImage::Format_RGB32 && image.devicePixelRatio() == 1.0
        && (source.isNull() || from == source) && image.constBits() != FDevice->constBits()) {
        // The picture's pixel (x, y) lands on the device's (x, y) + shift.
        const QPoint shift = at + FShift - from.topLeft();
        const QRect onDevice = from.translated(shift);
        const qsizetype toLine = FDevice->bytesPerLine(), fromLine = image.bytesPerLine();
        const auto copy = [&](const QRect& r) {
            const size_t bytes = size_t(r.width()) * 4;
            auto* dst = const_cast<uchar*>(FDevice->constBits()) + r.top() * toLine + qsizetype(r.left()) * 4;
            const uchar* src =
                image.constBits() + (r.top() - shift.y()) * fromLine + qsizetype(r.left() - shift.x()) * 4;
            for (int y = r.top(); y <= r.bottom(); ++y, dst += toLine, src += fromLine)
                std::memcpy(dst, src, bytes);
        };
        EachReached(FReach, onDevice, copy);
        return true;
    }
    // Smoothing changes no pixel of a picture placed by whole pixels at its own size, but
    // it turns the raster engine from its row by row blending to its general route.
    const bool unsmooth = FWholePixels && image.devicePixelRatio() == 1.0
                          && FPainter.testRenderHint(QPainter::SmoothPixmapTransform);
    const auto draw = [&] {
        if (unsmooth)
            FPainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        if (source.isNull())
            FPainter.drawImage(at, image);
        else
            FPainter.drawImage(at, image, source);
        if (unsmooth)
            FPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    };
    // A part reaching past the picture is placed by the painter's own rule.
    if (!FSplit || (!source.isNull() && from != source)) {
        draw();
        return false;
    }
    const QRegion parts = FRegion & QRect(at + FShift, from.size());
    if (parts.isEmpty())
        return false;
    if (!FSaved) {
        FPainter.save();
        FSaved = true;
    }
    for (const QRect& r : parts) {
        FPainter.setClipRect(r.translated(-FShift), Qt::ReplaceClip);
        draw();
    }
    return false;
}

void TRectClips::Fill(const QPoint& at, QSize size, QRgb colour)
{
    const QRect onDevice(at + FShift, size);
    if (!FDevice || FPainter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(colour);
        Draw(at, picture);
        return;
    }
    const qsizetype toLine = FDevice->bytesPerLine();
    auto* bits = const_cast<uchar*>(FDevice->constBits());
    const auto fill = [&](const QRect& r) {
        QRgb ground = 0, shown = Over(colour, ground);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + y * toLine) + r.left();
            QRgb* const end = line + r.width();
            while (line < end) {
                if (*line != ground) {
                    ground = *line;
                    shown = Over(colour, ground);
                }
                line = Cover(line, end, ground, shown);
            }
        }
    };
    EachReached(FReach, onDevice, fill);
}

std::optional<QRgb> TRectClips::Plain(const QPoint& at, QSize size) const
{
    if (!FDevice || FPainter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    // A row of the colour to compare rows with, kept between calls: painting is done on one
    // thread, and the colour is mostly a dialog's ground.
    static std::vector<QRgb> line;
    const qsizetype toLine = FDevice->bytesPerLine();
    const uchar* const bits = FDevice->constBits();
    std::optional<QRgb> ground;
    bool plain = true;
    EachReached(FReach, QRect(at + FShift, size), [&](const QRect& r) {
        if (!plain)
            return;
        const uchar* row = bits + r.top() * toLine + qsizetype(r.left()) * 4;
        if (!ground)
            ground = *reinterpret_cast<const QRgb*>(row);
        if (line.size() < size_t(r.width()) || line.front() != *ground)
            line.assign(std::max(line.size(), size_t(r.width())), *ground);
        const size_t bytes = size_t(r.width()) * 4;
        for (int y = r.top(); plain && y <= r.bottom(); ++y, row += toLine)
            plain = std::memcmp(row, line.data(), bytes) == 0;
    });
    return plain ? ground : std::nullopt;
}

bool TRectClips::Reaches(const QPoint& at, QSize size) const
{
    const QRect onDevice(at + FShift, size);
    return FDevice && (FReach.rectCount() == 1 ? FReach.boundingRect().contains(onDevice)
                                              : (QRegion(onDevice) - FReach).isEmpty());
}

void TRectClips::CopyRows(const QPoint& at, const QImage& rows, const std::vector<int>& rowOf)
{
    if (!FDevice)
        return;
    const QRect onDevice(at + FShift, QSize(rows.width(), int(rowOf.size())));
    const qsizetype toLine = FDevice->bytesPerLine(), fromLine = rows.bytesPerLine();
    auto* const bits = const_cast<uchar*>(FDevice->constBits());
    const uchar* const from = rows.constBits();
    EachReached(FReach, onDevice, [&](const QRect& r) {
        const size_t bytes = size_t(r.width()) * 4;
        const qsizetype left = qsizetype(r.left() - onDevice.left()) * 4;
        uchar* to = bits + r.top() * toLine + qsizetype(r.left()) * 4;
        for (int y = r.top(); y <= r.bottom(); ++y, to += toLine)
            std::memcpy(to, from + rowOf[size_t(y - onDevice.top())] * fromLine + left, bytes);
    });
}

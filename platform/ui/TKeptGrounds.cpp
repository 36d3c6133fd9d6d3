#include "platform/ui/TKeptGrounds.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <cstring>

namespace {

// All the pixels kept together stay under this; past it they are drawn and kept anew. Every
// kind's setting dialog opened in turn keeps about 8 MB: room for them all, or a round of
// them draws everything anew.
constexpr qsizetype MaxBytes = 16 << 20;
// Pixels around a drawing's rect looked at for a drawing that reaches beyond it.
constexpr int Around = 6;

// Whether the pixels of device at place are those of pixels.
bool Same(const QImage& device, const QRect& place, const QImage& pixels)
{
    const size_t bytes = size_t(place.width()) * 4;
    const qsizetype deviceLine = device.bytesPerLine(), line = pixels.bytesPerLine();
    const uchar* at = device.constBits() + place.top() * deviceLine + qsizetype(place.left()) * 4;
    const uchar* from = pixels.constBits();
    for (int y = 0; y < place.height(); ++y, at += deviceLine, from += line)
        if (std::memcmp(at, from, bytes) != 0)
            return false;
    return true;
}

// Whether before and after (two copies of the device at around) differ anywhere but at place.
bool ChangedBeyond(const QImage& before, const QImage& after, const QRect& around, const QRect& place)
{
    const QRect inside = place.translated(-around.topLeft());
    const auto differ = [&](int y, int from, int to) {
        return to > from
               && std::memcmp(before.constScanLine(y) + qsizetype(from) * 4, after.constScanLine(y) + qsizetype(from) * 4,
                              size_t(to - from) * 4)
                      != 0;
    };
    for (int y = 0; y < before.height(); ++y) {
        const bool across = y >= inside.top() && y <= inside.bottom();
        if (across ? differ(y, 0, inside.left()) || differ(y, inside.right() + 1, before.width())
                   : differ(y, 0, before.width()))
            return true;
    }
    return false;
}
}

void TKeptGrounds::Draw(QPainter& painter, const QRect& rect, const TKeptLooks::TKey& key,
                        const std::function<void(QPainter&)>& draw)
{
    // Within a drawing being kept (a button's face and text within the button): kept with it.
    if (FMaking || !TKeptLooks::Keepable(painter, true)) {
        draw(painter);
        return;
    }
    QPaintEngine* engine = painter.paintEngine();
    const auto* device = static_cast<const QImage*>(engine->paintDevice());
    const QTransform moved = painter.deviceTransform();
    const QRect place = moved.mapRect(rect);
    // Where the paint may draw (the paint's region and the painter's clip), on the device.
    QRegion reach = engine->systemClip();
    if (reach.isEmpty())
        reach = device->rect();
    if (painter.hasClipping())
        reach &= painter.clipRegion().translated(int(moved.dx()), int(moved.dy()));
    // Mostly the paint reaches one rectangle: worked out without making regions.
    const bool one = reach.rectCount() == 1;
    if (place.isEmpty() || !device->rect().contains(place)
        || !(one ? reach.boundingRect().contains(place) : (QRegion(place) - reach).isEmpty())) {
        draw(painter);
        return;
    }
    const QRect around = place.adjusted(-Around, -Around, Around, Around) & device->rect();
    // The pixels the drawing may reach there: they are those it was kept over, so a drawing
    // that left them as they were leaves them so again.
    const QRegion reached = one ? QRegion() : reach & around;
    const QRect seen = one ? reach.boundingRect() & around : reached.boundingRect();
    TKeptLooks::TKey look = key;
    TKeptLooks::AddPainter(look, painter);
    const QPoint origin = painter.brushOrigin();
    look << place << qint64(device->format()) << origin.x() << origin.y();
    if (one)
        look << seen;
    for (const QRect& r : reached)
        look << r;
    const QRect inside = place.translated(-seen.topLeft());
    if (const auto it = FKept.constFind(look.View()); it != FKept.cend()) {
        if (it->Direct) {
            draw(painter);
            return;
        }
        if (Same(*device, seen, it->Under)) {
            // Into the device's own pixels: the painter draws there, so they are not shared.
            const qsizetype toLine = device->bytesPerLine(), fromLine = it->Shown.bytesPerLine();
            auto* to = const_cast<uchar*>(device->constBits()) + place.top() * toLine + qsizetype(place.left()) * 4;
            const uchar* from = it->Shown.constBits();
            const size_t bytes = size_t(place.width()) * 4;
            for (int y = 0; y < place.height(); ++y, to += toLine, from += fromLine)
                std::memcpy(to, from, bytes);
            return;
        }
    }
    const QImage before = device->copy(seen);
    FMaking = true;
    draw(painter);
    FMaking = false;
    const QImage after = device->copy(seen);
    TKept kept;
    kept.Direct = ChangedBeyond(before, after, seen, place);
    if (!kept.Direct) {
        kept.Under = before;
        kept.Shown = after.copy(inside);
    }
    const qsizetype bytes = kept.Under.sizeInBytes() + kept.Shown.sizeInBytes() + look.Size();
    if (const auto old = FKept.constFind(look.View()); old != FKept.cend()) {
        FBytes -= old->Under.sizeInBytes() + old->Shown.sizeInBytes() + look.Size();
        FKept.erase(old);
    }
    if (FBytes + bytes > MaxBytes) {
        FKept.clear();
        FBytes = 0;
    }
    FBytes += bytes;
    FKept.insert(look.Bytes(), std::move(kept));
}

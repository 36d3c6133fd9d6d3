#include "platform/ui/RectClips.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

TRectClips::TRectClips(QPainter& painter) : FPainter(painter)
{
    const QTransform t = painter.deviceTransform();
    // Turned or scaled, rectangles of the device are no rectangles of the painter.
    if (t.type() > QTransform::TxTranslate || t.dx() != int(t.dx()) || t.dy() != int(t.dy()))
        return;
    FShift = QPoint(int(t.dx()), int(t.dy()));
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return;
    FRegion = engine->systemClip();
    if (painter.hasClipping()) {
        // A clip of the painter's own that is no rectangle may be a path: left to the engine.
        const QRegion own = painter.clipRegion().translated(FShift);
        if (own.rectCount() != 1)
            return;
        FRegion = FRegion.isEmpty() ? own : FRegion & own;
    }
    FSplit = FRegion.rectCount() > 1;
}

TRectClips::~TRectClips()
{
    if (FSaved)
        FPainter.restore();
}

void TRectClips::Draw(const QPoint& at, const QImage& image, const QRect& source)
{
    const auto draw = [&] {
        if (source.isNull())
            FPainter.drawImage(at, image);
        else
            FPainter.drawImage(at, image, source);
    };
    if (!FSplit) {
        draw();
        return;
    }
    const QRect from = source.isNull() ? image.rect() : source & image.rect();
    const QRegion parts = FRegion & QRect(at + FShift, from.size());
    if (parts.isEmpty())
        return;
    if (!FSaved) {
        FPainter.save();
        FSaved = true;
    }
    for (const QRect& r : parts) {
        FPainter.setClipRect(r.translated(-FShift), Qt::ReplaceClip);
        draw();
    }
}

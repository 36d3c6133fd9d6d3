#pragma once
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QtGui/qrgb.h>

#include <optional>
#include <vector>

class QImage;
class QPainter;

// Pictures drawn on a painter one rectangle of its clip at a time. Under a clip of many
// rectangles (a paint event's region), or with smoothing on (a group box paints so), the
// raster engine blends a picture taller than about a hundred rows span by span and hands
// the spans to the global thread pool: thread switches that cost more than the copy
// itself. Under one rectangle and without smoothing it blends row by row on this thread.
// The pixels are the same: a picture placed by whole pixels is drawn without smoothing.
// An opaque picture (RGB32) that lands by whole pixels on a picture of 32-bit pixels
// without opacity or another composition is the same bytes there: its rows are copied
// into the device at once, under each rectangle of the clip, without a clip or a drawing
// set up for each.
// Whether every pixel of a picture is opaque (such a picture may be kept as RGB32).
bool EveryPixelOpaque(const QImage& image);

class TRectClips {
public:
    explicit TRectClips(QPainter& painter);
    ~TRectClips();
    TRectClips(const TRectClips&) = delete;
    TRectClips& operator=(const TRectClips&) = delete;

    // As painter.drawImage(at, image, source); a null source is the whole picture. True
    // where its rows were copied into the device.
    bool Draw(const QPoint& at, const QImage& image, const QRect& source = QRect());
    // As Draw of a picture of size whose every pixel is colour (premultiplied). The pixel it
    // gives is worked out once for each run of alike pixels beneath, not blended pixel by
    // pixel: over a dialog's plain ground it costs a look at each pixel and a store.
    void Fill(const QPoint& at, QSize size, QRgb colour);
    // The colour of every pixel beneath a picture of size at at that the painter reaches,
    // where they are all of one and the painter blends into the device's own pixels; none
    // otherwise, or where it reaches none.
    std::optional<QRgb> Plain(const QPoint& at, QSize size) const;
    // Whether the painter blends into the device's own pixels and reaches every pixel of a
    // picture of size at at.
    bool Reaches(const QPoint& at, QSize size) const;
    // The device the painter blends into, for Plain's colour.
    const QImage* Device() const { return FDevice; }
    // Row y of a picture at at, where the painter reaches, copied from row rowOf[y] of rows
    // (of the device's format, as wide as the picture): a picture whose rows repeat.
    void CopyRows(const QPoint& at, const QImage& rows, const std::vector<int>& rowOf);

private:
    QPainter& FPainter;
    QRegion FRegion;  // the clip, on the device
    QPoint FShift;    // from the painter's places to the device's
    bool FSplit = false;
    bool FSaved = false;
    bool FWholePixels = false;  // moved by whole pixels on the raster engine
    // The device whose rows an opaque picture is copied into, and where the painter may
    // draw on it.
    QImage* FDevice = nullptr;
    QRegion FReach;
};

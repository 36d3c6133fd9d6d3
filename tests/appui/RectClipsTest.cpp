// Pictures drawn one rectangle of the clip at a time: the pixels of a plain drawing, and
// none of the thread switches the raster engine's span blending costs under a clip of many
// rectangles.
#include "platform/ui/RectClips.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <gtest/gtest.h>

#include <functional>

#include <sys/resource.h>

namespace {

// Times this thread waited (for the thread pool's helpers, among others).
long Waits()
{
    rusage use{};
    getrusage(RUSAGE_THREAD, &use);
    return use.ru_nvcsw;
}

QImage Picture(QImage::Format format, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qPremultiply(qRgba(x * 7, y * 3, (x ^ y) & 255,
                                                    format == QImage::Format_RGB32 ? 255 : (x * y) & 255)));
    if (format == QImage::Format_RGB32)
        image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

}

TEST(RectClips, APictureUnderEveryClipGivesThePlainDrawingsPixelsWithoutWaiting)
{
    // A paint event's region: many rectangles, as windows over windows leave it.
    const QRegion system = QRegion(0, 0, 700, 250) + QRegion(0, 250, 300, 300) + QRegion(450, 300, 200, 400);
    struct TCase {
        const char* Name;
        QImage::Format Format;
        QRect Source;  // null: the whole picture
        std::function<void(QPainter&)> Clip;
        bool Own;       // a clip of the painter's own
        bool Waitless;
    };
    const TCase cases[] = {
        {"opaque, region only", QImage::Format_RGB32, {}, [](QPainter&) {}, false, true},
        {"translucent, region only", QImage::Format_ARGB32_Premultiplied, {}, [](QPainter&) {}, false, true},
        {"a part of the picture", QImage::Format_ARGB32_Premultiplied, QRect(20, 30, 200, 300), [](QPainter&) {},
         false, true},
        {"the painter's own rectangle", QImage::Format_ARGB32_Premultiplied, {},
         [](QPainter& p) { p.setClipRect(QRect(10, 100, 500, 500)); }, true, true},
        {"the painter's own region", QImage::Format_RGB32, {},
         [](QPainter& p) { p.setClipRegion(QRegion(0, 0, 90, 600) + QRegion(200, 0, 90, 600)); }, true, false},
        {"the painter's own path", QImage::Format_ARGB32_Premultiplied, {},
         [](QPainter& p) {
             QPainterPath round;
             round.addEllipse(QRectF(30, 30, 400, 500));
             p.setClipPath(round);
         },
         true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage picture = Picture(c.Format, QSize(400, 600));
        QImage plain(900, 800, QImage::Format_ARGB32_Premultiplied);
        plain.fill(qRgb(200, 120, 40));
        QImage split = plain;
        const auto draw = [&](QImage& on, bool byRects) {
            on.paintEngine()->setSystemClip(system);
            QPainter p(&on);
            p.translate(13, 17);
            c.Clip(p);
            const long before = Waits();
            if (byRects) {
                TRectClips(p).Draw(QPoint(5, 9), picture, c.Source);
                // The painter's clip is its own again.
                EXPECT_EQ(p.hasClipping(), c.Own);
            } else if (c.Source.isNull()) {
                p.drawImage(QPoint(5, 9), picture);
            } else {
                p.drawImage(QPoint(5, 9), picture, c.Source);
            }
            return Waits() - before;
        };
        draw(plain, false);
        const long waits = draw(split, true);
        EXPECT_EQ(split, plain);
        if (c.Waitless) {
            EXPECT_EQ(waits, 0);
        }
    }
}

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
    // ru_nvcsw runs up from the thread's start, so a single reading says nothing; callers take one
    // before and one after a drawing and use the difference. RUSAGE_THREAD leaves out the switches
    // of other threads and ties this helper to Linux.
    rusage use{};
    getrusage(RUSAGE_THREAD, &use);
    return use.ru_nvcsw;
}

// A test pattern in which neighbouring pixels differ, so a row or column copied to the wrong place
// shows up in the comparison. The result is opaque for Format_RGB32 and of varying alpha
// otherwise.
QImage Picture(QImage::Format format, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // qRgba keeps the low eight bits of each channel, so the ramps wrap. Pixel (40, 10) gets red
    // 280 & 255 = 24, green 30, blue 40 ^ 10 = 34 and, in a translucent picture, alpha 400 & 255 =
    // 144. Row 0 and column 0 have alpha 0 there, so fully clear pixels are covered too.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qPremultiply(qRgba(x * 7, y * 3, (x ^ y) & 255,
                                                    format == QImage::Format_RGB32 ? 255 : (x * y) & 255)));
    // This relabels the pixels without converting them. It holds because alpha was 255 throughout:
    // premultiplying then changes nothing, and the top byte is already what RGB32 expects.
    if (format == QImage::Format_RGB32)
        image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

}

// Each case is drawn twice on equal grounds, once by QPainter::drawImage and once through
// TRectClips. The two images must agree, and for the Waitless cases the second drawing must not
// have made the thread wait.
TEST(RectClips, APictureUnderEveryClipGivesThePlainDrawingsPixelsWithoutWaiting)
{
    // A paint event's region: many rectangles, as windows over windows leave it.
    const QRegion system = QRegion(0, 0, 700, 250) + QRegion(0, 250, 300, 300) + QRegion(450, 300, 200, 400);
    struct TCase {
        const char* Name;
        QImage::Format Format;
        QRect Source;  // null: the whole picture
        // Runs after the painter has been translated by (13, 17), so its rectangles are in moved
        // coordinates: QRect(10, 100, 500, 500) begins at device pixel (23, 117). Some cases set a
        // render hint here as well.
        std::function<void(QPainter&)> Clip;
        bool Own;       // a clip of the painter's own
        // False for the painter's own region and path, where the pixels are still compared but the
        // number of waits is left open.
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
        // A group box paints with smoothing on: a picture placed by whole pixels is not
        // smoothed, and goes row by row.
        {"smoothing, region only", QImage::Format_ARGB32_Premultiplied, {},
         [](QPainter& p) { p.setRenderHint(QPainter::SmoothPixmapTransform); }, false, true},
        {"smoothing, the painter's own rectangle", QImage::Format_ARGB32_Premultiplied, {},
         [](QPainter& p) {
             p.setRenderHint(QPainter::SmoothPixmapTransform);
             p.setClipRect(QRect(10, 100, 500, 500));
         },
         true, true},
        {"the painter's own path", QImage::Format_ARGB32_Premultiplied, {},
         [](QPainter& p) {
             // An ellipse cannot be expressed as one rectangle, so this case covers a clip that
             // does not follow pixel rows and columns.
             QPainterPath round;
             round.addEllipse(QRectF(30, 30, 400, 500));
             p.setClipPath(round);
         },
         true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Drawn at (5, 9) under the translation, the whole picture covers device pixels (18, 26)
        // to (417, 625). It therefore crosses the first two rectangles of the region and stays
        // left of the third, which starts at x = 450.
        const QImage picture = Picture(c.Format, QSize(400, 600));
        QImage plain(900, 800, QImage::Format_ARGB32_Premultiplied);
        plain.fill(qRgb(200, 120, 40));
        // Taken before anything is drawn, so both drawings start from the same ground.
        QImage split = plain;
        const auto draw = [&](QImage& on, bool byRects) {
            // The system clip is in device pixels: the translation below does not move it, unlike
            // a clip set on the painter.
            on.paintEngine()->setSystemClip(system);
            QPainter p(&on);
            p.translate(13, 17);
            c.Clip(p);
            // Read after the painter is open and its clip set, so the cost of that preparation is
            // not counted as waiting.
            const long before = Waits();
            // Taken after the case's own settings, since a smoothing hint set there has to survive
            // the drawing.
            const QPainter::RenderHints hints = p.renderHints();
            if (byRects) {
                // The temporary TRectClips is gone at the end of this statement, so the checks
                // that follow see the state it leaves to the painter's next user.
                TRectClips(p).Draw(QPoint(5, 9), picture, c.Source);
                // The painter's clip and hints are its own again.
                EXPECT_EQ(p.hasClipping(), c.Own);
                EXPECT_EQ(p.renderHints(), hints);
            } else if (c.Source.isNull()) {
                p.drawImage(QPoint(5, 9), picture);
            } else {
                p.drawImage(QPoint(5, 9), picture, c.Source);
            }
            return Waits() - before;
        };
        // The count of the plain drawing is dropped: it serves as the pixel reference and may wait
        // as often as it likes.
        draw(plain, false);
        const long waits = draw(split, true);
        // The whole images are compared, ground included, so a pixel painted outside the clip
        // fails just as a wrong one inside it does.
        EXPECT_EQ(split, plain);
        if (c.Waitless) {
            EXPECT_EQ(waits, 0);
        }
    }
}

// Every way a picture comes to the device: where its rows are copied into the device at
// once, the pixels are those the painter's drawing gives; elsewhere the painter draws it.
TEST(RectClips, AnOpaquePictureCopiedRowByRowShowsAsExpectedOnEveryRoute)
{
    // At (5, 9) under the translation the 260 by 200 picture covers device pixels (18, 26) to
    // (277, 225), across the first three rectangles. The strip at y = 260 is reached by the scaled
    // case, which doubles the picture's size.
    const QRegion many = QRegion(0, 0, 300, 40) + QRegion(0, 40, 90, 200) + QRegion(150, 60, 120, 30)
                         + QRegion(20, 260, 280, 30);
    struct TCase {
        const char* Name;
        QImage::Format Picture, Device;
        QRegion System;  // none: no paint region
        QPoint At;
        QRect Source;  // null: the whole picture
        std::function<void(QPainter&)> Set;
        // What Draw must return: true where the rows are copied straight into the device, false
        // where the drawing is left to the painter.
        bool Copied;
    };
    const auto none = [](QPainter&) {};
    const auto rgb = QImage::Format_RGB32, argb = QImage::Format_ARGB32_Premultiplied;
    // The rows expecting false each change one thing about the first row, which pins down what
    // rules copying out. An empty result still counts as copied: the rectangle out of the region
    // starts at (113, 117), beyond the 40 by 40 region, so nothing is painted. At (-40, -25) the
    // picture starts at (-27, -8), and 27 columns and 8 rows must be cut off.
    const TCase cases[] = {
        {"a region of many rectangles", rgb, argb, many, QPoint(5, 9), {}, none, true},
        {"onto an opaque device", rgb, rgb, many, QPoint(5, 9), {}, none, true},
        {"one rectangle", rgb, argb, QRegion(30, 20, 100, 70), QPoint(5, 9), {}, none, true},
        {"no region", rgb, argb, {}, QPoint(5, 9), {}, none, true},
        {"a part of the picture", rgb, argb, many, QPoint(5, 9), QRect(20, 10, 150, 90), none, true},
        {"partly off the device", rgb, argb, many, QPoint(-40, -25), {}, none, true},
        {"the painter's own rectangle", rgb, argb, many, QPoint(5, 9), {},
         [](QPainter& p) { p.setClipRect(QRect(10, 30, 200, 100)); }, true},
        {"its own rectangle without a region", rgb, argb, {}, QPoint(5, 9), {},
         [](QPainter& p) { p.setClipRect(QRect(10, 30, 200, 100)); }, true},
        {"its own rectangle out of the region", rgb, argb, QRegion(0, 0, 40, 40), QPoint(5, 9), {},
         [](QPainter& p) { p.setClipRect(QRect(100, 100, 50, 50)); }, true},
        {"its own rectangle turned off", rgb, argb, many, QPoint(5, 9), {},
         [](QPainter& p) {
             // The rectangle is set and then switched off; if it were still obeyed, the picture
             // would be confined to 50 by 50 pixels.
             p.setClipRect(QRect(100, 100, 50, 50));
             p.setClipping(false);
         },
         true},
        {"copied over", rgb, argb, many, QPoint(5, 9), {},
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Source); }, true},
        {"translucent", argb, argb, many, QPoint(5, 9), {}, none, false},
        {"half opacity", rgb, argb, many, QPoint(5, 9), {}, [](QPainter& p) { p.setOpacity(0.5); }, false},
        {"another composition", rgb, argb, many, QPoint(5, 9), {},
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }, false},
        {"scaled", rgb, argb, many, QPoint(5, 9), {}, [](QPainter& p) { p.scale(2, 2); }, false},
        {"moved by half a pixel", rgb, argb, many, QPoint(5, 9), {}, [](QPainter& p) { p.translate(0.5, 0); },
         false},
        {"the painter's own region", rgb, argb, many, QPoint(5, 9), {},
         [](QPainter& p) { p.setClipRegion(QRegion(0, 0, 40, 200) + QRegion(100, 0, 40, 200)); }, false},
        {"a part reaching past the picture", rgb, argb, many, QPoint(5, 9), QRect(-10, 10, 150, 90), none, false},
        {"onto 16-bit pixels", rgb, QImage::Format_RGB16, many, QPoint(5, 9), {}, none, false},
        {"onto pixels not premultiplied", rgb, QImage::Format_ARGB32, many, QPoint(5, 9), {}, none, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage picture = Picture(c.Picture, QSize(260, 200));
        QImage plain(320, 300, c.Device);
        plain.fill(qRgba(200, 120, 40, 180));
        QImage copied = plain;
        // Set by the TRectClips drawing alone; the plain drawing leaves it as it is.
        bool copiedRows = false;
        const auto draw = [&](QImage& on, bool byRects) {
            if (!c.System.isEmpty())
                on.paintEngine()->setSystemClip(c.System);
            QPainter p(&on);
            p.translate(13, 17);
            c.Set(p);
            if (byRects)
                copiedRows = TRectClips(p).Draw(c.At, picture, c.Source);
            else if (c.Source.isNull())
                p.drawImage(c.At, picture);
            else
                p.drawImage(c.At, picture, c.Source);
        };
        draw(plain, false);
        draw(copied, true);
        // The route and the pixels are checked separately, because a picture handed to the painter
        // by mistake would still look right.
        EXPECT_EQ(copiedRows, c.Copied);
        EXPECT_EQ(copied, plain);
    }
}

// A picture of one colour laid over every kind of ground, on every route: the pixels of the
// painter's drawing of such a picture, where the colour is worked out once for each run of
// the ground and where the painter draws it.
TEST(RectClips, AColourLaidOverShowsAsThePictureOfItWouldOnEveryRoute)
{
    const QRegion many = QRegion(0, 0, 300, 40) + QRegion(0, 40, 90, 200) + QRegion(150, 60, 120, 30)
                         + QRegion(20, 260, 280, 30);
    struct TGround {
        const char* Name;
        // Receives an image of the final size and format whose pixels are not yet initialised, so
        // it has to set them all.
        std::function<void(QImage&)> Make;
    };
    const TGround grounds[] = {
        {"one colour", [](QImage& g) { g.fill(qRgb(239, 239, 239)); }},
        {"every colour", [](QImage& g) { g = Picture(QImage::Format_RGB32, g.size()).convertToFormat(g.format()); }},
        {"bands of colours",
         [](QImage& g) {
             // Bands 37 pixels wide: columns 0 to 36 are coloured, 37 to 73 grey, and so on. The
             // coloured bands' blue goes 90, 91, 92 from row to row, so a result worked out for
             // one row is wrong for the next.
             for (int y = 0; y < g.height(); ++y)
                 for (int x = 0; x < g.width(); ++x)
                     g.setPixel(x, y, x / 37 % 2 ? qRgb(239, 239, 239) : qRgb(10, 200, 90 + y % 3));
         }},
        {"one colour, a few apart",
         [](QImage& g) {
             g.fill(qRgb(239, 239, 239));
             // Forty single pixels scattered by wrapping: on the 320 by 300 ground i = 1 lands on
             // (37, 23) and i = 10 on (50, 230). Each breaks a long run of equal ground.
             for (int i = 0; i < 40; ++i)
                 g.setPixel(i * 37 % g.width(), i * 23 % g.height(), qRgb(i, 255 - i, 7 * i));
         }},
        {"translucent", [](QImage& g) { g.fill(qRgba(30, 60, 90, 120)); }},
    };
    struct TRoute {
        const char* Name;
        QRegion System;  // none: no paint region
        QPoint At;
        std::function<void(QPainter&)> Set;
    };
    const auto none = [](QPainter&) {};
    // Fill's route is not asked for here, unlike Draw's above; whichever way it takes, the pixels
    // have to match.
    const TRoute routes[] = {
        {"a region of many rectangles", many, QPoint(5, 9), none},
        {"one rectangle", QRegion(30, 20, 100, 70), QPoint(5, 9), none},
        {"no region, partly off the device", {}, QPoint(-40, -25), none},
        {"the painter's own rectangle", many, QPoint(5, 9), [](QPainter& p) { p.setClipRect(QRect(10, 30, 200, 100)); }},
        {"smoothing", many, QPoint(5, 9), [](QPainter& p) { p.setRenderHint(QPainter::SmoothPixmapTransform); }},
        {"the painter's own region", many, QPoint(5, 9),
         [](QPainter& p) { p.setClipRegion(QRegion(0, 0, 40, 200) + QRegion(100, 0, 40, 200)); }},
        {"half opacity", many, QPoint(5, 9), [](QPainter& p) { p.setOpacity(0.5); }},
        {"another composition", many, QPoint(5, 9),
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }},
        {"scaled", many, QPoint(5, 9), [](QPainter& p) { p.scale(2, 2); }},
    };
    // A frame's inside, nearly clear, half clear, opaque.
    const QRgb colours[] = {qPremultiply(qRgba(0, 0, 0, 8)), qPremultiply(qRgba(255, 255, 255, 3)),
                            qPremultiply(qRgba(20, 40, 250, 128)), qRgb(200, 30, 30)};
    // Shared by the reference picture and the Fill call, so both cover the same area.
    const QSize size(260, 200);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const TGround& g : grounds) {
            // RGB32 keeps no alpha, so this ground would be just another single opaque colour. The
            // std::string makes the comparison one of text, not of pointers.
            if (format == QImage::Format_RGB32 && g.Name == std::string("translucent"))
                continue;
            QImage ground(320, 300, format);
            g.Make(ground);
            for (const TRoute& r : routes)
                for (const QRgb colour : colours) {
                    // Names the combination in a failure; there are 324 of them, 144 on RGB32 and
                    // 180 on the premultiplied format.
                    SCOPED_TRACE(::testing::Message() << r.Name << ", " << g.Name << ", format " << format
                                                      << ", colour " << std::hex << colour);
                    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
                    // The colour is already premultiplied and is stored as it stands, the same
                    // value that Fill is given.
                    picture.fill(colour);
                    QImage plain = ground, filled = ground;
                    const auto draw = [&](QImage& on, bool fill) {
                        if (!r.System.isEmpty())
                            on.paintEngine()->setSystemClip(r.System);
                        QPainter p(&on);
                        p.translate(13, 17);
                        r.Set(p);
                        if (fill)
                            TRectClips(p).Fill(r.At, size, colour);
                        else
                            p.drawImage(r.At, picture);
                    };
                    draw(plain, false);
                    draw(filled, true);
                    // ASSERT ends the test at the first mismatch, so one fault does not report
                    // hundreds of combinations.
                    ASSERT_EQ(filled, plain);
                }
        }
}

// Kept paints are compared with and put back into the image a paint draws into row by row,
// stepping by the images' strides, and whether the paint's clip leaves the whole place is
// found from the rectangles as they are. Each gives what the route before it gave: each row
// asked of its image, and regions made and taken from one another.
#include "platform/ui/TKeptPaint.h"
#include "appui/RenderShot.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

// ---- The route before -------------------------------------------------------------------

bool OldCovers(const QRegion& clip, const QRect& rect)
{
    return (QRegion(rect) - clip).isEmpty();
}

template <class TEach>
void OldEachRect(const KeptPaint::TPlace& place, TEach&& each)
{
    if (place.Region.isEmpty()) {
        each(QRect(QPoint(0, 0), place.At.size()));
        return;
    }
    for (const QRect& r : place.Region)
        each(r.translated(-place.Part.topLeft()));
}

bool OldHolds(const KeptPaint::TPlace& place, const QImage& pixels)
{
    const QImage& store = *place.Store;
    if (pixels.format() != store.format() || pixels.size() != place.At.size())
        return false;
    const size_t depth = size_t(store.depth() / 8);
    bool same = true;
    OldEachRect(place, [&](const QRect& r) {
        const size_t bytes = size_t(r.width()) * depth;
        const size_t from = size_t(place.At.x() + r.x()) * depth;
        for (int y = r.top(); same && y <= r.bottom(); ++y)
            same = std::memcmp(store.constScanLine(place.At.y() + y) + from,
                               pixels.constScanLine(y) + size_t(r.x()) * depth, bytes)
                   == 0;
    });
    return same;
}

void OldPut(const KeptPaint::TPlace& place, const QImage& shown)
{
    const size_t depth = size_t(shown.depth() / 8);
    OldEachRect(place, [&](const QRect& r) {
        const size_t bytes = size_t(r.width()) * depth;
        const size_t from = size_t(place.At.x() + r.x()) * depth;
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(const_cast<uchar*>(place.Store->constScanLine(place.At.y() + y)) + from,
                        shown.constScanLine(y) + size_t(r.x()) * depth, bytes);
    });
}

// Byte for byte, the bytes beyond a row's pixels and the unused byte of RGB32 too.
bool SameBytes(const QImage& a, const QImage& b)
{
    return a.format() == b.format() && a.size() == b.size() && a.bytesPerLine() == b.bytesPerLine()
           && std::memcmp(a.constBits(), b.constBits(), size_t(a.sizeInBytes())) == 0;
}

// ---- Places in images -------------------------------------------------------------------

struct TPlaceCase {
    const char* What;
    QImage::Format Format;
    QRect At, Part;
    QRegion Region;  // in the widget, within Part; empty: Part whole
};

// A store of 128 x 64 in the format, its rows padded where its pixels do not fill them.
std::vector<TPlaceCase> PlaceCases()
{
    const QRect framed(5, 6, 50, 30);
    return {
        {"one rectangle at the corner", QImage::Format_ARGB32_Premultiplied, QRect(0, 0, 16, 8), QRect(0, 0, 16, 8), {}},
        {"one rectangle within", QImage::Format_ARGB32_Premultiplied, QRect(37, 21, 40, 17), QRect(3, 2, 40, 17), {}},
        {"a frame around a child", QImage::Format_ARGB32_Premultiplied, QRect(37, 21, 50, 30), framed,
         QRegion(framed) - QRegion(framed.adjusted(3, 4, -3, -4))},
        {"at the far corner, 32 bits", QImage::Format_RGB32, QRect(100, 40, 28, 24), QRect(0, 0, 28, 24), {}},
        {"two rectangles apart, 24 bits at an odd column", QImage::Format_RGB888, QRect(13, 9, 33, 20),
         QRect(0, 0, 33, 20), QRegion(QRect(0, 0, 10, 5)) + QRegion(QRect(20, 12, 13, 8))},
        {"a column of one pixel, 8 bits", QImage::Format_Grayscale8, QRect(77, 3, 1, 41), QRect(9, 9, 1, 41), {}},
        {"a frame, 8 bits, rows padded", QImage::Format_Grayscale8, QRect(11, 30, 21, 13), QRect(0, 0, 21, 13),
         QRegion(QRect(0, 0, 21, 13)) - QRegion(QRect(2, 2, 17, 9))},
    };
}

QImage Store(QImage::Format format, quint32 seed)
{
    return Noise(QSize(128, 64), seed).convertToFormat(format);
}

// A byte of the picture changed where it lies in the place's rectangles (or not).
struct TChange {
    const char* What;
    std::function<QPoint(const TPlaceCase&)> Pixel;  // in the picture; none: no change
    bool Holds;
};

}

TEST(KeptPaintRows, PutWritesWhatTheRouteBeforeWroteAndNothingBeyond)
{
    for (const TPlaceCase& c : PlaceCases()) {
        SCOPED_TRACE(c.What);
        const QImage store = Store(c.Format, 7);
        const QImage shown = Noise(c.At.size(), 99).convertToFormat(c.Format);
        QImage now = store.copy(), before = store.copy();
        QWidget unused;
        KeptPaint::Put(unused, KeptPaint::TPlace{&now, c.At, c.Part, true, c.Region}, shown);
        OldPut(KeptPaint::TPlace{&before, c.At, c.Part, true, c.Region}, shown);
        EXPECT_FALSE(SameBytes(before, store));
        EXPECT_TRUE(SameBytes(now, before));
    }
}

TEST(KeptPaintRows, HoldsAnswersAsTheRouteBeforeForEachChangedByte)
{
    // The first pixel of the place's first rectangle, the last of its last, and one of the
    // place outside its rectangles (a frame's inside, the room between two rectangles).
    const auto first = [](const TPlaceCase& c) {
        return c.Region.isEmpty() ? QPoint(0, 0) : c.Region.begin()->topLeft() - c.Part.topLeft();
    };
    const auto last = [](const TPlaceCase& c) {
        return c.Region.isEmpty() ? QPoint(c.At.width() - 1, c.At.height() - 1)
                                  : (c.Region.end() - 1)->bottomRight() - c.Part.topLeft();
    };
    const auto outside = [](const TPlaceCase& c) {
        const QRegion gaps = QRegion(c.Part) - c.Region;
        return gaps.isEmpty() || c.Region.isEmpty() ? QPoint(-1, -1) : gaps.begin()->topLeft() - c.Part.topLeft();
    };
    const TChange changes[] = {
        {"the same pixels", nullptr, true},
        {"the first pixel", first, false},
        {"the last pixel", last, false},
        {"a pixel beside the rectangles", outside, true},
    };
    for (const TPlaceCase& c : PlaceCases())
        for (const TChange& change : changes) {
            SCOPED_TRACE(std::string(c.What) + ", " + change.What);
            const QImage store = Store(c.Format, 3);
            const KeptPaint::TPlace place{&store, c.At, c.Part, true, c.Region};
            QImage pixels = store.copy(c.At);
            if (change.Pixel) {
                const QPoint p = change.Pixel(c);
                if (p.x() < 0)
                    continue;
                pixels.scanLine(p.y())[size_t(p.x()) * size_t(pixels.depth() / 8)] ^= 0x5a;
            }
            EXPECT_EQ(KeptPaint::Holds(place, pixels), OldHolds(place, pixels));
            EXPECT_EQ(KeptPaint::Holds(place, pixels), change.Holds);
        }
}

TEST(KeptPaintRows, CoversAnswersAsARegionTakenFromTheClip)
{
    const QRect r(10, 20, 30, 12);
    struct TCase {
        const char* What;
        QRegion Clip;
        bool Covers;
    };
    const TCase cases[] = {
        {"no clip", QRegion(), false},
        {"the rectangle itself", QRegion(r), true},
        {"a larger rectangle", QRegion(r.adjusted(-5, -5, 5, 5)), true},
        {"two bands that meet", QRegion(QRect(10, 20, 30, 5)) + QRegion(QRect(0, 25, 60, 7)), true},
        {"side by side, with more beyond", QRegion(QRect(0, 0, 25, 40)) + QRegion(QRect(25, 18, 20, 20)), true},
        {"all but one pixel", QRegion(r) - QRegion(QRect(39, 31, 1, 1)), false},
        {"all but its first row", QRegion(r.adjusted(0, 1, 0, 0)), false},
        {"a frame around a hole", QRegion(r.adjusted(-2, -2, 2, 2)) - QRegion(QRect(20, 24, 3, 3)), false},
        {"beside it", QRegion(QRect(40, 20, 10, 12)), false},
        {"half over it, half beside", QRegion(QRect(25, 20, 40, 12)), false},
        {"many pieces that fill it",
         [&] {
             QRegion pieces;
             for (int x = r.left(); x <= r.right(); x += 3)
                 pieces += QRect(x, r.top() - (x % 2), 3, r.height() + 1 + (x % 5));
             return pieces;
         }(),
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(KeptPaint::Covers(c.Clip, r), OldCovers(c.Clip, r));
        EXPECT_EQ(KeptPaint::Covers(c.Clip, r), c.Covers);
    }
}

namespace {
// A widget that asks for its place at each paint and finds, from the same clip, whether the
// paint leaves all of it, as the route before did.
class TAsking final : public QWidget {
public:
    using QWidget::QWidget;
    int Asked = 0, Whole = 0, Agreed = 0;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        const std::optional<KeptPaint::TPlace> place = KeptPaint::PlaceOf(*this, *e, true);
        QPainter(this).fillRect(rect(), Qt::darkCyan);
        if (!place)
            return;
        ++Asked;
        const QRegion clip = place->Store->paintEngine()->systemClip();
        const QRegion painted = place->Region.isEmpty()
                                    ? QRegion(place->At)
                                    : place->Region.translated(place->At.topLeft() - place->Part.topLeft());
        const bool whole = clip.isEmpty() || (painted - clip).isEmpty();
        Whole += place->Whole;
        Agreed += place->Whole == whole;
    }
};
}

// Painted whole, in one rectangle and in regions of several, into a picture and through a
// painter clipped to a part of it: the place is found whole or not as before.
TEST(KeptPaintRows, APlaceIsWholeWhereTheRouteBeforeFoundIt)
{
    QWidget ground;
    ground.resize(160, 90);
    auto* w = new TAsking(&ground);
    w->setGeometry(20, 10, 100, 60);
    struct TRoute {
        const char* What;
        QRegion Part;     // of the widget (empty: all of it)
        QRect PainterClip;  // through a painter clipped so (null: into the picture)
    };
    const QRect all(0, 0, 100, 60);
    const TRoute routes[] = {
        {"whole", {}, {}},
        {"one rectangle", QRegion(QRect(10, 5, 30, 20)), {}},
        {"a frame", QRegion(all) - QRegion(all.adjusted(4, 4, -4, -4)), {}},
        {"two rectangles apart", QRegion(QRect(0, 0, 10, 10)) + QRegion(QRect(50, 30, 20, 20)), {}},
        {"whole, through a clipped painter", {}, QRect(30, 20, 60, 30)},
        {"a frame, through a clipped painter", QRegion(all) - QRegion(all.adjusted(4, 4, -4, -4)),
         QRect(0, 0, 140, 40)},
    };
    int whole = 0;
    for (const TRoute& route : routes) {
        SCOPED_TRACE(route.What);
        const int asked = w->Asked, agreed = w->Agreed;
        QImage image(ground.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        if (route.PainterClip.isNull()) {
            w->render(&image, w->pos(), route.Part.isEmpty() ? QRegion(all) : route.Part);
        } else {
            QPainter p(&image);
            p.setClipRect(route.PainterClip);
            w->render(&p, w->pos(), route.Part.isEmpty() ? QRegion(all) : route.Part);
        }
        EXPECT_GT(w->Asked, asked);
        EXPECT_EQ(w->Agreed - agreed, w->Asked - asked);
        whole = w->Whole;
    }
    // Both answers come up along the routes.
    EXPECT_GT(whole, 0);
    EXPECT_LT(whole, w->Asked);
}

// A look kept where it covers its place is found out at its second drawing from what its first
// drawing gave where it lay: drawings that cover their place, that do not, that lie behind
// what is there, and first drawings cut by a clip or by the paint's region give, at every
// drawing and on every ground, the pixels the drawing itself gives there.
#include "appui/RenderShot.h"
#include "platform/ui/TKeptLooks.h"

#include <QPaintEngine>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {

QImage SeenGround(QSize size, quint32 seed)
{
    if (seed != 0)
        return Noise(size, seed);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

int SeenDiffers(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

struct TSeenCase {
    const char* Name;
    std::function<void(QPainter&)> Draw;  // within QRect(0, 0, 90, 20)
    // How the first drawing is cut: none, by the painter's clip, by the paint's region.
    enum { Whole, Clipped, PaintRegion } First = Whole;
    quint32 FirstGround = 0;  // 0 white (a list's ground), else noise of that seed
    bool Kept = false;        // copied from a picture from the second drawing on
};

std::ostream& operator<<(std::ostream& os, const TSeenCase& c)
{
    return os << c.Name;
}

const QRect SeenRect(0, 0, 90, 20);

void Cover(QPainter& p)
{
    p.fillRect(SeenRect, QColor(48, 140, 198));
    p.setPen(Qt::white);
    p.drawText(SeenRect, Qt::AlignCenter, QStringLiteral("3:Page 3"));
}

class KeptLookSeen : public ::testing::TestWithParam<TSeenCase> {};

TEST_P(KeptLookSeen, DrawsAsTheDrawingItself)
{
    const TSeenCase& c = GetParam();
    TKeptLooks looks;
    TKeptLooks::TKey key;
    key << 7;
    int drawings = 0;
    const auto counted = [&](QPainter& p) {
        ++drawings;
        c.Draw(p);
    };
    const QPoint at(13, 6);
    for (int time = 0; time < 4; ++time) {
        const quint32 seed = time == 0 ? c.FirstGround : quint32(time * 77 + 5);
        QImage kept = SeenGround(QSize(120, 40), seed), own = kept;
        for (QImage* image : {&kept, &own}) {
            // The paint's region is the device's, set before painting starts.
            if (time == 0 && c.First == TSeenCase::PaintRegion)
                image->paintEngine()->setSystemClip(QRegion(QRect(at, QSize(90, 8))));
            {
                QPainter p(image);
                p.translate(at);
                if (time == 0 && c.First == TSeenCase::Clipped)
                    p.setClipRect(QRect(0, 0, 40, 20));
                if (image == &kept)
                    looks.Draw(p, SeenRect, key, counted, true);
                else
                    c.Draw(p);
            }
            image->paintEngine()->setSystemClip(QRegion());
        }
        EXPECT_EQ(SeenDiffers(kept, own), 0) << "drawing " << time;
    }
    EXPECT_EQ(looks.Count(), 1);
    if (c.Kept && c.First == TSeenCase::Whole)
        EXPECT_EQ(drawings, 2) << "drawn where it lay, then once on a clear picture";
    else if (c.Kept)
        EXPECT_EQ(drawings, 3) << "drawn where it lay, then on clear and on white";
    else
        EXPECT_EQ(drawings, 6) << "drawn each time, and twice to find out";
}

// A look kept in pieces copies a piece as an opaque picture only where every pixel of it is
// opaque: one translucent pixel, wherever it lies in its row, keeps the piece blended over
// whatever ground it is drawn on.
TEST(KeptLookPieces, OneTranslucentPixelKeepsThePieceBlended)
{
    for (int column : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 40, 89}) {
        TKeptLooks looks;
        TKeptLooks::TKey key;
        key << 9;
        const QRect pixel(column, 5, 1, 1);
        const auto draw = [&pixel](QPainter& p) {
            p.setClipRegion(QRegion(SeenRect) - pixel);
            p.fillRect(SeenRect, QColor(200, 30, 30));
            p.setClipping(false);
            p.fillRect(pixel, QColor(20, 40, 250, 100));
        };
        for (quint32 seed : {11u, 12u}) {
            QImage kept = SeenGround(QSize(120, 40), seed), own = kept;
            for (QImage* image : {&kept, &own}) {
                QPainter p(image);
                p.translate(13, 6);
                if (image == &kept)
                    looks.Draw(p, SeenRect, key, draw, false);
                else
                    draw(p);
            }
            EXPECT_EQ(SeenDiffers(kept, own), 0) << "column " << column << ", ground " << seed;
        }
        EXPECT_EQ(looks.Count(), 1) << "column " << column;
    }
}

// A look whose rows repeat (a window frame's sides: clear but at its two edges) is kept in
// pieces of the runs of each row: a row that differs from the one above in one pixel only,
// at either end of the look's place or within it, keeps its own runs, and a copy gives
// the drawing's pixels on any ground, wherever the look lies on the device.
TEST(KeptLookPieces, ARowUnlikeTheOneAboveInOnePixelKeepsItsRuns)
{
    const QRect frame(0, 0, 90, 30);
    for (int column : {0, 1, 2, 15, 16, 45, 74, 87, 88, 89}) {
        for (const QPoint at : {QPoint(0, 0), QPoint(13, 6), QPoint(27, 1)}) {
            TKeptLooks looks;
            TKeptLooks::TKey key;
            key << 11;
            const auto draw = [&](QPainter& p) {
                // Sides within the place, clear beside them: the odd pixel adds a run.
                p.fillRect(QRect(3, 0, 84, 2), QColor(60, 60, 60));
                p.fillRect(QRect(3, 2, 2, 26), QColor(60, 60, 60));
                p.fillRect(QRect(85, 2, 2, 26), QColor(60, 60, 60));
                p.fillRect(QRect(3, 28, 84, 2), QColor(60, 60, 60));
                p.fillRect(QRect(column, 17, 1, 1), QColor(200, 30, 30));
            };
            for (quint32 seed : {21u, 22u, 23u}) {
                QImage kept = SeenGround(QSize(140, 50), seed), own = kept;
                for (QImage* image : {&kept, &own}) {
                    QPainter p(image);
                    p.translate(at);
                    if (image == &kept)
                        looks.Draw(p, frame, key, draw, false);
                    else
                        draw(p);
                }
                EXPECT_EQ(SeenDiffers(kept, own), 0) << "column " << column << ", at " << at.x() << "," << at.y()
                                                      << ", ground " << seed;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Looks, KeptLookSeen,
    ::testing::Values(
        TSeenCase{"Covering", Cover, TSeenCase::Whole, 0, true},
        TSeenCase{"CoveringFirstOnNoise", Cover, TSeenCase::Whole, 99, true},
        TSeenCase{"CoveringFirstClipped", Cover, TSeenCase::Clipped, 0, true},
        TSeenCase{"CoveringFirstInAPaintRegion", Cover, TSeenCase::PaintRegion, 0, true},
        TSeenCase{"Translucent",
                  [](QPainter& p) { p.fillRect(SeenRect, QColor(20, 40, 250, 100)); }},
        TSeenCase{"CoveringPart",
                  [](QPainter& p) { p.fillRect(QRect(0, 0, 60, 20), QColor(200, 30, 30)); }},
        // Opaque on a clear picture, and nothing on an opaque ground.
        TSeenCase{"Behind",
                  [](QPainter& p) {
                      p.setCompositionMode(QPainter::CompositionMode_DestinationOver);
                      p.fillRect(SeenRect, QColor(200, 30, 30));
                  }},
        TSeenCase{"BehindFirstOnWhite",
                  [](QPainter& p) {
                      p.setCompositionMode(QPainter::CompositionMode_DestinationOver);
                      p.fillRect(SeenRect, Qt::black);
                  }}),
    [](const ::testing::TestParamInfo<TSeenCase>& info) { return std::string(info.param.Name); });

}
